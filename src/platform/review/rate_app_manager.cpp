/*
 * Turns certain account, battle and outfit messages into requests for the store's review prompt. A
 * handler picks a condition type, DoProcess checks the limits and the country and starts one
 * waiting routine, and that routine ends by queueing a popup whose callback is CallShowRateUs. The
 * progress is kept in PlayerPrefs and StoredDate entries, so OnTransitionFinished can pick up a
 * prompt that an earlier run left waiting. OpenRatingPopup has to run for each showing, because it
 * raises the count and clears the waiting flag that the other paths test.
 */
#include "platform/review/rate_app_manager.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "app/config/endpoint_manager.h"
#include "app/states/game_state_manager.h"
#include "core/build_config.h"
#include "core/player_prefs.h"
#include "core/services/director_marks.h"
#include "core/stored_date.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "hub/main_hub_menu.h"
#include "items/inventory_transaction.h"
#include "meta/gear/gear_data.h"
#include "meta/outfits/outfit_instance.h"
#include "platform/device/device_util.h"
#include "platform/review/rating_tables.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/queue_callback_popup.h"

namespace Log = engine::Log;

// A moment can come in a battle while its prompt shows only in the main menu, so the waiting
// routine depends on the director lasting across game states.
QUOR_REGISTER(RateAppManager) {
    type.Mark(GameStateDirectorCreate{GameState::All}).Mark(GameStateDirectorPersist{GameState::All});
}

// These names are also stored: WaitForQuietMoment writes one with EnumName and
// OnTransitionFinished parses it back. After a renaming, a prompt stored under the old name no
// longer parses and is not resumed.
QUOR_ENUM(RateAppManager::CheckConditionType, None, UpgradeGearToEpicOrMore, CollectEpicGear, OpenCrateWeeklyDash,
          ChapterComplete_2, ChapterComplete_3, FirstEventComplete, FirstOutfitUnlocked);

namespace {

// Compared with the stored count of showings: 0, 1 and 2 let a moment through, 3 refuses it, and
// nothing in this class lowers the count again. OpenRatingPopup raises it without testing it.
constexpr int MaxPrompts = 3;

void Increment(std::string_view key) {
    PlayerPrefs::SetInt(key, engine::WrapAdd(PlayerPrefs::GetInt(key), 1));
}

bool IsCoolingDown(std::string_view key, std::string_view name, int days) {
    const double passed = StoredDate::TimeSince(key).TotalDays();
    // A date that was never stored means no cool-down, whatever time was computed for it. With 31
    // days, 30.9 passed days still hold the prompt back and 31.0 do not.
    if (StoredDate::IsNever(key) || passed >= days) return false;
    Log::Info(
        Format("[RateApp] CheckConditions : It's not ready to display because of {0} ({1} / {2})", name, passed, days));
    return true;
}

// The index counts from zero, so 1 is the second campaign. An index past the end of the table or a
// campaign without a chapter gives false.
bool IsChapterOfCampaign(int index, std::string_view chapterID) {
    const Ref<ChapterData> chapter =
        index < CampaignDB::GetCount() ? CampaignDB::GetAtIndex(index)->Chapter() : nullptr;
    return chapter && chapter->ID() == chapterID;
}

/// Whether some item of the change is gear of one of the rarities; `gains` looks only at items that grew.
bool ChangesGearOf(const Inventory& delta, bool gains, std::initializer_list<std::string_view> rarities) {
    for (const auto& [id, count] : delta) {
        Ref<GearData> gear;
        // A fusion that uses up two Rare pieces for one Epic matches through the Epic's +1. An
        // Epic with -1 is skipped when only gains count, and matches otherwise. Items that are not
        // gear, or have no rarity, are passed over.
        if (count == 0 || (gains && count < 0) || !GearDB::TryGet(id, gear) || !gear->Rarity()) continue;
        if (std::ranges::find(rarities, gear->Rarity()->ID()) != rarities.end()) return true;
    }
    return false;
}

/// The recurring moments, by the name of the change's context.
RateAppManager::CheckConditionType RecurringMoment(std::string_view context, const Inventory& delta) {
    using enum RateAppManager::CheckConditionType;
    if (context == "GearFusion")
        return ChangesGearOf(delta, true, {"Epic", "Legendary"}) ? UpgradeGearToEpicOrMore : None;
    constexpr std::array<std::string_view, 6> collecting{"ZoneEventMilestone", "StorePurchaseIAP", "StorePurchase",
                                                         "StorePurchaseFree",  "Calendar",         "MailReward"};
    if (std::ranges::find(collecting, context) != collecting.end())
        return ChangesGearOf(delta, false, {"Epic"}) ? CollectEpicGear : None;
    return context == "OneClickExchange" ? OpenCrateWeeklyDash : None;
}

} // namespace

void RateAppManager::OnCreate() {
    using Self = RateAppManager;
    Log::Info(Format("[RateAppManager] OnCreate : {0}", EnumName(GameStateManager::GetGameState())));
    // The handlers are bound to this object, so they must be gone before it is; OnDestroy clears
    // them all together.
    m_Subscriptions.Add<RPC::Message>(RPC::Message::Type::SessionStarted, Bind(this, &Self::OnSessionStarted));
    m_Subscriptions.Add<AccountMessage>(AccountMessage::Type::InventoryUpdated, Bind(this, &Self::OnInventoryUpdated),
                                        AccountMessage::CompletePriority::Last);
    m_Subscriptions.Add<AccountMessage>(AccountMessage::Type::ChapterComplete, Bind(this, &Self::OnChapterComplete));
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::BattleComplete, Bind(this, &Self::OnBattleComplete),
                                       BattleMessage::CompletePriority::Last);
    m_Subscriptions.Add<OutfitMessage>(OutfitMessage::Type::Unlock, Bind(this, &Self::OnOutfitUnlocked));
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                          Bind(this, &Self::OnTransitionFinished));
}

void RateAppManager::OnDestroy() {
    m_Subscriptions.Clear();
    // Stops the routine, which would otherwise go on to call members of this object. The stored
    // waiting flag stays set, so the prompt itself is not given up.
    StopWaiting();
}

void RateAppManager::OnSessionStarted(const RPC::Message::SessionStart&) {
    // IsAfterSession reads this stamp anew at each test, so a session that starts during the wait
    // begins the five minutes again.
    StoredDate::SetToNow(LastSessionStartedKey);
}

void RateAppManager::OnInventoryUpdated(const Ref<InventoryTransaction>& transaction) {
    const Ref<IResourceAnalyticsContext> context = transaction->GetAnalyticsContext();
    if (!context) return;
    Log::Info(Concat("[RateApp] OnInventoryUpdated : ID(", context->ID(), ") / SourceName(", context->Context(), ")"));
    const CheckConditionType type = RecurringMoment(context->Context(), transaction->Delta);
    if (type == CheckConditionType::None) return;
    // Stamped for each recurring moment, including those that DoProcess then turns down.
    StoredDate::SetToNow(LastRecurringTriggerTsKey);
    DoProcess(type);
}

void RateAppManager::OnChapterComplete(const AccountMessage::ChapterComplete& data) {
    const auto log = [](const auto&... pieces) { Log::Info(Concat("[RateApp] OnChapterComplete : ", pieces...)); };
    log("Chapter(", data.Chapter, ")");
    const bool isSecond = IsChapterOfCampaign(1, data.Chapter);
    if (!isSecond && !IsChapterOfCampaign(2, data.Chapter)) {
        log("It's not the target Chapter(", data.Chapter, ")");
        return;
    }
    // Each chapter has its own key, so finishing the second does not use up the third. The result
    // tells whether the completion was new, not whether a prompt came of it.
    const bool isNew = isSecond ? ProcessOnce(LastChapter2CompleteTsKey, CheckConditionType::ChapterComplete_2)
                                : ProcessOnce(LastChapter3CompleteTsKey, CheckConditionType::ChapterComplete_3);
    if (!isNew) log("The chapter(", data.Chapter, ") was Already completed");
}

void RateAppManager::OnBattleComplete(const AccountBattleState& battle) {
    // Only the battle type is looked at, so an event battle counts however it ended.
    if (battle.m_Context && battle.m_Context->GetBattleType() == BattleContext::BattleType::Event)
        ProcessOnce(LastFirstEventCompleteTsKey, CheckConditionType::FirstEventComplete);
}

void RateAppManager::OnOutfitUnlocked(const Ref<OutfitInstance>&) {
    ProcessOnce(LastFirstOutfitUnlockedTsKey, CheckConditionType::FirstOutfitUnlocked);
}

void RateAppManager::OnTransitionFinished(const GameStateMessage::StateChange& change) {
    // The tables are asked last, since not every state has them.
    if (change.State != GameState::MainMenu || PlayerPrefs::GetInt(IsQueuingKey) <= 0) return;
    auto type = CheckConditionType::None;
    if (!TryParseEnum(PlayerPrefs::GetString(LastQueuingConditionTypeKey), type) || type == CheckConditionType::None)
        return;
    // A refusal here leaves the flag set, so the question comes up again at the next arrival in
    // the main menu.
    if (!IsRatingEnabled()) return;
    // The routine of this run may still be waiting for the same prompt; left running, it would
    // queue a second popup.
    StopWaiting();
    DisplayRatePopup();
}

bool RateAppManager::ProcessOnce(std::string_view key, CheckConditionType type) {
    if (!StoredDate::IsNever(key)) return false;
    // The date is stored before the checks, so the moment is spent even when a cool-down, the
    // limit or the country refuses the prompt.
    StoredDate::SetToNow(key);
    DoProcess(type);
    return true;
}

void RateAppManager::DoProcess(CheckConditionType type) {
    // The handle is both the guard against a second routine and the means to stop the first. It is
    // empty again once DisplayRatePopup or StopWaiting has run.
    if (CheckConditions(type) && IsRatingEnabled() && !m_WaitRoutine)
        m_WaitRoutine = GameStateManager::Create()->StartRoutine(WaitForQuietMoment(type));
}

// Two dates count here. LastTry moves when the store is asked, LastShow at each showing, so a
// RateMyAppPopup that is dismissed moves only LastShow.
bool RateAppManager::CheckConditions(CheckConditionType type) {
    const int shown = PlayerPrefs::GetInt(CountDisplayKey);
    if (shown >= MaxPrompts) return false;
    if (IsCoolingDown(LastTryTsKey, "ReDisplayDelayAfterLastTry", ReDisplayDelayAfterLastTry)) return false;
    switch (type) {
        case CheckConditionType::UpgradeGearToEpicOrMore:
        case CheckConditionType::CollectEpicGear:
        case CheckConditionType::OpenCrateWeeklyDash:
            // Recurring moments meet this extra wait only before the last prompt, at a count of 2.
            // If the second showing was a popup dismissed 3 days ago, LastTry may let the moment
            // pass, but 3 is below 7 and it is refused. After a showing through CallShowRateUs,
            // the 31 days above already cover these 7.
            return shown != MaxPrompts - 1 || !IsCoolingDown(LastShowTsKey, "CoolDownDay", CoolDownDay);
        case CheckConditionType::ChapterComplete_2:
        case CheckConditionType::ChapterComplete_3:
        // These moments serve only for a first try: once the store has been asked, they never lead
        // to a prompt again, however long ago that was.
        case CheckConditionType::FirstEventComplete: return StoredDate::IsNever(LastTryTsKey);
        // FirstOutfitUnlocked ends here, held back by nothing but the count and the days since the
        // last try.
        default: return true;
    }
}

bool RateAppManager::IsRatingEnabled() {
    const std::string code = Core::BuildConfig::Current().IsEditor ? "AU" : DeviceUtil::GetCountryCode();
    // An unknown country refuses even when the row for all countries is switched on, because that
    // row is read only afterwards.
    if (code.empty()) {
        Log::Info("[RateAppManager] Failed to find country code. Ratings will not be shown.");
        return false;
    }
    Log::Info("[RateAppManager] Checking if ratings enabled for all countries.");
    Ref<RateMyAppCountryData> row;
    if (RateMyAppCountryDB::TryGet(RateMyAppCountryDB::kGlobalID, row) && row->IsEnabled()) {
        Log::Info("[RateAppManager] Ratings enabled for all countries.");
        return true;
    }
    Log::Info("[RateAppManager] Checking if ratings enabled for country code " + code);
    // A country without a row counts as switched off.
    if (!RateMyAppCountryDB::TryGet(code, row)) return false;
    const bool enabled = row->IsEnabled();
    Log::Info(Concat("[RateAppManager] Ratings ", enabled ? "" : "NOT ", "enabled for country code ", code));
    return enabled;
}

bool RateAppManager::IsAfterSession() {
    // Strictly more than 300 seconds, so at exactly 300 the wait goes on.
    return StoredDate::TimeSince(LastSessionStartedKey).TotalSeconds() > waitForSec;
}

// Any menu above the hub keeps this false, so the prompt waits until it is closed. The Exists test
// comes first because Instance is used unchecked after it.
bool RateAppManager::IsInMainMenu() {
    return GameStateManager::GetGameState() == GameState::MainMenu && MenuManager::Exists() &&
           Is<MainHubMenu>(MenuManager::Instance()->TopMenu());
}

Routine RateAppManager::WaitForQuietMoment(CheckConditionType type) {
    // Both entries are written before the first wait, so that a run ending during any of the waits
    // leaves enough behind to resume the prompt.
    PlayerPrefs::SetInt(IsQueuingKey, 1);
    PlayerPrefs::SetString(LastQueuingConditionTypeKey, EnumName(type));
    co_await WaitUntil(IsAfterSession);
    co_await WaitUntil(IsInMainMenu);
    // The hub is not tested again after this second; from here on the popup queue decides when the
    // prompt comes.
    co_await WaitSeconds(displayDelay);
    DisplayRatePopup();
}

void RateAppManager::StopWaiting() {
    // The field is emptied along with the stop, so DoProcess can start a new routine. With nothing
    // waiting, this does nothing.
    if (const auto routine = std::exchange(m_WaitRoutine, std::nullopt)) routine->Stop();
}

void RateAppManager::DisplayRatePopup() {
    // Only lets go of the handle, without a stop, since the waiting routine itself calls this as
    // its last step.
    m_WaitRoutine.reset();
    // A login may have begun during the delay. The stored flag brings the prompt back after it.
    if (!MenuManager::Exists()) return;
    // The flag stays set while the popup is queued and is cleared only when its callback runs. A
    // second moment may queue another callback meanwhile; whichever comes first clears the flag
    // and the other returns early.
    MenuManager::Instance()->EnqueueMenu<QueueCallbackPopup>(
        MenuManager::QueuePriority::Low,
        New<QueueCallbackPopupData>(Bind(this, &RateAppManager::CallShowRateUs), true));
}

void RateAppManager::CallShowRateUs() {
    // Another prompt that was queued before this one has served the moment.
    if (PlayerPrefs::GetInt(IsQueuingKey) <= 0) return;
    Log::Info("[RateAppManager] attempting to open device rating interface.");
    // The store never tells what the player did, so asking it is both a showing and a try.
    OpenRatingPopup();
    StoredDate::SetToNow(LastTryTsKey);
    DeviceUtil::ShowRateUs();
}

void RateAppManager::OpenRatingPopup() {
    StopWaiting();
    StoredDate::SetToNow(LastShowTsKey);
    Increment(CountDisplayKey);
    // Clearing the flag also disarms a callback that is already queued, as happens when
    // RateMyAppPopup opens before it.
    PlayerPrefs::SetInt(IsQueuingKey, 0);
    PlayerPrefs::SetString(LastQueuingConditionTypeKey, EnumName(CheckConditionType::None));
}

void RateAppManager::OnAcceptClicked() {
    // Without an endpoint the store is not asked and no try is stored, so the 31 days do not
    // begin. The showing was already counted when the popup opened.
    if (!EndpointManager::Instance()->CurrentEndpoint()) {
        Log::Info("[RateApp] OnAcceptClicked : EndpointManager.Instance.CurrentEndpoint is null");
        return;
    }
    Log::Info(Format("[RateApp] OnAcceptClicked : LastTryTs({0})", StoredDate::Get(LastTryTsKey)));
    DeviceUtil::ShowRateUs();
    StoredDate::SetToNow(LastTryTsKey);
}

void RateAppManager::OnCancelClicked() {
    Log::Info("[RateApp] OnCancelClicked");
    Increment(CountRejectKey);
}
