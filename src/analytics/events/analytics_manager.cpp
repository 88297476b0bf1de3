/*
 * Gathers what the subscribed handlers report into events and hands them to AnalyticsDirector,
 * which does the sending. OnCreate subscribes the handlers; they build an attribute map, in part
 * with the static Add helpers here, and end in SendEvent. That call refreshes the shared
 * properties, writes the event's name and a new UUID into them and dispatches. Timed events stand
 * apart: beginning one stores a start time under its name, and ending it turns that into
 * milliseconds.
 */
#include "analytics/events/analytics_manager.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "analytics/dispatch/analytics_director.h"
#include "analytics/model/analytic_event.h"
#include "analytics/model/analytics_log.h"
#include "analytics/model/analytics_util.h"
#include "core/options/quor_debug_options.h"
#include "core/time/chrono.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "meta/gear/gear_data.h"

QUOR_REGISTER(AnalyticsManager) {
    type.Mark(PersistentDirector{});
}

namespace {

using MasterHarnvik::Analytics::AnalyticsDirector;

constexpr std::string_view Tag = "[Analytics Manager] ";

// Puts a line break before each attribute, so the text can follow a heading directly; an empty map
// gives an empty text.
std::string Describe(const AnalyticAttributes& attributes) {
    std::string text;
    for (const auto& [key, value] : attributes) text += Concat("\n", key, ": ", value);
    return text;
}

// Handed to the director as a function, so the option is read at each call and not fixed when the
// controllers are initialised.
bool CanLogControllers() {
    return QuorDebugOptions::LogAnalyticControllers.IsSet();
}

} // namespace

Ref<AnalyticsManager> AnalyticsManager::IfInitialized() {
    const auto manager = Director::Get<AnalyticsManager>();
    return manager && manager->IsInitialized() ? manager : nullptr;
}

void AnalyticsManager::Log(std::string_view text) {
    WriteAnalyticsLog(engine::LogLevel::Info, Tag, text);
}

void AnalyticsManager::LogWarning(std::string_view text) {
    WriteAnalyticsLog(engine::LogLevel::Warning, Tag, text);
}

void AnalyticsManager::AddInventoryProperties(AnalyticAttributes& attributes) {
    constexpr std::pair<const char*, const char*> keys[] = {
        {"i32__inv_energy", "Cur_Energy"},
        {"i32__inv_hc", "Cur_Hard"},
        {"i32__inv_sc", "Cur_Soft"},
        {"i32__inv_cur_talent", "Cur_Talent"},
        {"i32__inv_material_toon", "Material_Toon"},
        {"i32__inv_revive_tokens", "Cur_Revive"},
        {"i32__inv_revive_ad", "AdKey_Revive"},
        {"i32__player_xp", "Cur_XP"},
    };
    const auto inventory = QuorAccount::Inventory();
    for (const auto& [attribute, key] : keys) attributes[attribute] = inventory->GetKeyQuantity(key);
}

void AnalyticsManager::AddInventoryCappedProperties(AnalyticAttributes& attributes) {
    // The attribute names don't all match the slots: `mask` reports Relic, `supplykit` Backpack
    // and `ammo` Ring.
    constexpr std::pair<const char*, GearSlot> slots[] = {
        {"s__inv_gear_mask", GearSlot::Relic},         {"s__inv_gear_weapon", GearSlot::Weapon},
        {"s__inv_gear_supplykit", GearSlot::Backpack}, {"s__inv_gear_ammo", GearSlot::Ring},
        {"s__inv_gear_amulet", GearSlot::Amulet},      {"s__inv_gear_bracelet", GearSlot::Bracelet},
    };
    AnalyticsUtil::AddCharCappedProperty(AnalyticsUtil::GetInventoryStringForOutfit(), "s__inv_outfit", attributes,
                                         true);
    for (const auto& [key, slot] : slots)
        AnalyticsUtil::AddCharCappedProperty(AnalyticsUtil::GetInventoryStringForSlot(slot), key, attributes, true);
    AddTalents(attributes);
}

void AnalyticsManager::AddTalents(AnalyticAttributes& attributes) {
    AnalyticsUtil::AddCharCappedProperty(AnalyticsUtil::GetTalents(), "s__inv_talents", attributes, true);
}

void AnalyticsManager::OnCreate() {
    SubscribeAccountEvents();
    SubscribeFeatureEvents();
    SubscribeMenuEvents();
    SubscribeSystemEvents();
    SubscribeResourceEvents();
    SubscribeLiveopsEvents();
    SubscribeDashEvents();
    SubscribeMailEvents();
    SubscribeStoreEvents();
    SubscribeTutorialEvents();
    SubscribeBattleEvents();
}

void AnalyticsManager::OnDestroy() {
    // Handlers are bound to this object, so their subscriptions have to end before it does.
    m_Subscriptions.Clear();
    m_LogListener.Stop();
}

void AnalyticsManager::Initialize() {
    AddCustomProperties();
    InitController();
}

void AnalyticsManager::InitController() {
    AnalyticsDirector::Instance()->InitControllers(&CanLogControllers);
}

// The manager keeps no flag of its own; the director's state decides.
bool AnalyticsManager::IsInitialized() const {
    return AnalyticsDirector::Instance()->IsInitialized();
}

void AnalyticsManager::SendEvent(const std::string& eventName, AnalyticAttributes attributes) {
    UpdateCustomProperties();
    const auto dispatcher = AnalyticsDirector::Instance();
    // GameProperties belongs to the director and outlives this call. The last event's name and
    // UUID stay in it until they are replaced here, which has to happen before Send.
    dispatcher->GameProperties["s__Name"] = eventName;
    dispatcher->GameProperties["s__UUID"] = AnalyticsUtil::NewUUID();
    // Both switches are tested before the text is built, since building it walks both attribute
    // maps.
    if (QuorDebugOptions::LogsAnalytics.IsSet() && engine::Log::IsEnabled())
        Log(Concat("Sending event ", eventName, Describe(attributes), "\n", Describe(dispatcher->GameProperties)));
    dispatcher->Send(eventName, attributes, true);
}

void AnalyticsManager::SendEvent(Analytics::Core::AnalyticEvent& analytic) {
    SendEvent(analytic.Name(), analytic.GetProperties());
}

void AnalyticsManager::ForcePushQueuedEvents() {
    Log("Flushing Events");
    AnalyticsDirector::Instance()->ForceSend();
}

void AnalyticsManager::BeginTimedEvent(const std::string& eventName) {
    m_TimedEvents[eventName] = Chrono::UtcTimeSinceStart();
}

int32_t AnalyticsManager::EndTimedEvent(const std::string& eventName) {
    const TimeSpan* start = FindValue(m_TimedEvents, eventName);
    if (!start) return 0;
    const TimeSpan elapsed = Chrono::UtcTimeSinceStart() - *start;
    // Erased only after the subtraction, because `start` points into the map. Begun at 2.0 s and
    // ended at 3.5 s, an event gives 1500; ending it again gives 0.
    m_TimedEvents.erase(eventName);
    return engine::ToInt(elapsed.TotalMilliseconds());
}
