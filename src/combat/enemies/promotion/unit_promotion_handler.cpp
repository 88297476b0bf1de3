/*
 * Keeps a promoted pack listed and subscribed from its construction until Destroy. The constructor
 * registers for room and game state messages and puts the handler into a shared list sorted by
 * index. Units then join through AddUnit, or wait in a queue that is promoted when the room turns
 * active; m_Promotion does the promoting and is handed this handler as the pack to add to. A
 * completed room or the start of a game state change ends the pack, through one of two clean-ups
 * that both finish in Destroy.
 */
#include "combat/enemies/promotion/unit_promotion_handler.h"

#include <algorithm>

#include "combat/abilities/affix_data.h"
#include "combat/enemies/promotion/promotion_data.h"
#include "combat/enemies/promotion/so_unit_promotion.h"
#include "combat/units/combat_unit.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/scene/scene_object.h"
#include "run/ui/battle_hud_health_controller.h"
#include "run/ui/campaign_sub_menu.h"

namespace {

/// The pack's health controller: the campaign panel's, which knows what units spawn; without a panel, one that
/// counts only the pack's own units.
Ref<BattleHudHealthController> MakeHealthController() {
    if (const Ref<CampaignSubMenu> panel = CampaignSubMenu::Instance()) return panel->CreateHealthController();
    Core::DebugUtil::LogOnce("[UnitPromotionHandler] No campaign panel: packs count no units that they will spawn");
    return New<BattleHudHealthController>(nullptr, nullptr);
}

} // namespace

// The list holds a reference to each handler in it, so a pack needs no other owner until Destroy
// takes it out. TakeFreeIndex depends on the ascending order.
std::vector<Ref<UnitPromotionHandler>>& UnitPromotionHandler::InstanceList() {
    static std::vector<Ref<UnitPromotionHandler>> instances;
    return instances;
}

UnitPromotionHandler::UnitPromotionHandler(const Ref<PromotionConfigData>& data, const Ref<SOUnitPromotion>& promotion,
                                           std::vector<Ref<AffixData>> affixes, std::string_view unitName)
    : m_UnitName(engine::ToUpper(unitName)), m_Promotion(promotion), m_Data(data), m_AffixDatas(std::move(affixes)) {
    m_HealthController = MakeHealthController();
    m_HealthController->SetPromotion(this);
    // Destroy must undo both registrations with the same object and method bound.
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &UnitPromotionHandler::OnRoomStateChanged));
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeStart,
                                     Bind(this, &UnitPromotionHandler::OnStateChangeStart));
    TakeFreeIndex();
    Log("Has been created!");
}

// Walks the sorted list for as long as the indices run 0, 1, 2 without a gap, then inserts at the
// place where it stopped, which keeps the order. With 0, 1 and 3 live, the candidate reaches 2,
// differs from 3, and the new handler goes in before 3 with index 2.
void UnitPromotionHandler::TakeFreeIndex() {
    std::vector<Ref<UnitPromotionHandler>>& instances = InstanceList();
    int candidate = 0;
    auto position = instances.begin();
    while (position != instances.end() && (*position)->m_InstanceIndex == candidate) {
        candidate = (*position)->m_InstanceIndex + 1;
        ++position;
    }
    m_InstanceIndex = candidate;
    instances.insert(position, Ref<UnitPromotionHandler>(this));
}

std::string UnitPromotionHandler::GetName(const std::string& unitName) const {
    // Joined and queued units are tested separately, so the name reads right before the room turns
    // active, when the units may still be queued.
    const bool plural = m_UnitCount > 1 || m_UnitQueue.size() > 1;
    if (unitName.empty()) return plural ? m_Data->LocPluralName() : m_Data->LocName();
    return plural ? Concat(unitName, " ", m_Data->LocPluralName()) : Concat(m_Data->LocName(), " ", unitName);
}

void UnitPromotionHandler::SetHUDBar(const Ref<BattleHudBar>& bar, bool closeBarWithController) {
    m_HealthController->SetHUDBar(bar, closeBarWithController);
}

void UnitPromotionHandler::ClearHUDBar() {
    m_HealthController->SetHUDBar(nullptr, false);
}

void UnitPromotionHandler::AddUnit(const Ref<CombatUnit>& unit, bool healthIsAlreadyAdded) {
    m_HealthController->AddUnit(unit, healthIsAlreadyAdded);
    // Nothing in this class lowers the count: it tells how many units joined with their health not
    // yet added, not how many still live.
    if (!healthIsAlreadyAdded) ++m_UnitCount;
    Log(Concat("AddUnit() with unit: ", unit ? unit->GetSceneObject()->Name() : std::string("null")));
}

void UnitPromotionHandler::AddUnitsToQueue(const std::vector<Ref<CombatUnit>>& units) {
    m_UnitQueue.insert(m_UnitQueue.end(), units.begin(), units.end());
    Log(Format("AddUnitsToQueue() Unit queue now has {0} units", m_UnitQueue.size()));
}

void UnitPromotionHandler::ClearQueue() {
    // The queue is emptied before the first promotion, so units queued while the loop runs go into
    // a fresh queue and cannot disturb the iteration. They wait for the next ClearQueue.
    const std::vector<Ref<CombatUnit>> queued = std::move(m_UnitQueue);
    m_UnitQueue.clear();
    for (const Ref<CombatUnit>& unit : queued) m_Promotion->PromoteAndAddTo(this, unit, m_AffixDatas, false);
}

void UnitPromotionHandler::PromoteAndAddUnit(const Ref<CombatUnit>& unit) {
    m_Promotion->PromoteAndAddTo(this, unit, GetChildAffixData(), true);
    Log(Concat("PromoteAndAddUnit() with unit: ", unit ? unit->GetSceneObject()->Name() : std::string("null")));
}

// Gives one entry for each affix of the pack, in the same order.
std::vector<Ref<AffixData>> UnitPromotionHandler::GetChildAffixData() const {
    std::vector<Ref<AffixData>> children;
    for (const Ref<AffixData>& affix : m_AffixDatas) children.push_back(affix->ChildAffix());
    return children;
}

void UnitPromotionHandler::Cleanup() {
    if (m_IsDestroyed) return;
    Log(Concat(AssetName(), " Cleanup()"));
    m_HealthController->Cleanup();
    Destroy();
}

void UnitPromotionHandler::CleanupInstant() {
    if (m_IsDestroyed) return;
    Log(Concat(AssetName(), " CleanupInstant()"));
    m_HealthController->CleanupInstant();
    Destroy();
}

void UnitPromotionHandler::Destroy() {
    // The flag is set before anything is undone, so a second or nested call returns here.
    if (std::exchange(m_IsDestroyed, true)) return;
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &UnitPromotionHandler::OnRoomStateChanged));
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeStart,
                                       Bind(this, &UnitPromotionHandler::OnStateChangeStart));
    std::vector<Ref<UnitPromotionHandler>>& instances = InstanceList();
    // The list may hold the last reference. This one keeps the handler alive until the erase is
    // done; callers must not touch members after Destroy unless they hold their own.
    const Ref<UnitPromotionHandler> self(this);
    std::erase(instances, self);
}

void UnitPromotionHandler::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (data.State == RoomStates::Active) ClearQueue();
    if (data.State == RoomStates::Complete) Cleanup();
}

void UnitPromotionHandler::OnStateChangeStart(const GameStateMessage::StateChange&) {
    CleanupInstant();
}

std::string UnitPromotionHandler::AssetName() const {
    return m_Promotion ? m_Promotion->Name() : std::string("null");
}

std::string UnitPromotionHandler::Prefix() const {
    return Concat(Core::DebugUtil::ColorString(Color{0, 0.65f, 0, 1}, "[UnitPromotionHandler]"), "[", GetName(), "]");
}

void UnitPromotionHandler::Log(std::string_view message) const {
    // The option gates the prefix and the write, but callers have already built the message text
    // by then.
    if (QuorDebugOptions::LogsPromotions.IsSet()) Core::DebugUtil::Log(Prefix(), " ", message);
}

void UnitPromotionHandler::LogError(std::string_view message) const {
    Core::DebugUtil::Error(Prefix(), " ", message);
}

void UnitPromotionHandler::DevException(std::string_view message) const {
    Core::DebugUtil::DevException(Concat(Prefix(), " ", message));
}
