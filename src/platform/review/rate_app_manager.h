#pragma once

#include "account/account_message.h"
#include "core/messaging/message_subscriptions.h"
#include "core/services/director.h"
#include "core/states/game_state_message.h"
#include "engine/scene/routine.h"
#include "network/rpc/message.h"

class AccountBattleState;
class OutfitInstance;

/// Watches for a moment when the player is likely to be pleased, and then asks for the store's review prompt once the
/// hub is quiet. A prompt that is still waiting outlasts the run.
class RateAppManager : public IDirector {
public:
    enum class CheckConditionType {
        None,
        UpgradeGearToEpicOrMore,
        CollectEpicGear,
        OpenCrateWeeklyDash,
        ChapterComplete_2,
        ChapterComplete_3,
        FirstEventComplete,
        FirstOutfitUnlocked,
    };

    /// Both in days.
    static constexpr int ReDisplayDelayAfterLastTry = 31;
    static constexpr int CoolDownDay = 7;

    static constexpr const char* CountDisplayKey = "RatingApp_CountDisplay";
    static constexpr const char* CountRejectKey = "RatingApp_CountReject";
    static constexpr const char* LastTryTsKey = "RatingApp_LastTryTs";
    static constexpr const char* LastShowTsKey = "RatingApp_LastShowTs";
    static constexpr const char* LastSessionStartedKey = "RatingApp_LastSessionStartedTs";
    static constexpr const char* LastRecurringTriggerTsKey = "RatingApp_LastRecurringTriggerTs";
    static constexpr const char* LastChapter2CompleteTsKey = "RatingApp_LastChapter2CompleteTs";
    static constexpr const char* LastChapter3CompleteTsKey = "RatingApp_LastChapter3CompleteTs";
    static constexpr const char* LastFirstEventCompleteTsKey = "RatingApp_LastFirstEventCompleteTs";
    static constexpr const char* LastFirstOutfitUnlockedTsKey = "RatingApp_LastFirstOutfitUnlockedTs";
    static constexpr const char* IsQueuingKey = "RatingApp_IsQueuing";
    static constexpr const char* LastQueuingConditionTypeKey = "RatingApp_LastQueuingConditionType";

    /// Whether the limit and the cool-downs allow a prompt for such a moment.
    static bool CheckConditions(CheckConditionType type);
    /// Whether the tables allow one in the device's country.
    static bool IsRatingEnabled();

    /// A moment that comes while another waits is lost.
    void DoProcess(CheckConditionType type);
    /// Counts a prompt as shown, and ends its waiting.
    void OpenRatingPopup();
    void OnAcceptClicked();
    void OnCancelClicked();

    void OnCreate() override;
    void OnDestroy() override;

private:
    static constexpr int64_t waitForSec = 300;
    static constexpr float displayDelay = 1;

    static bool IsAfterSession();
    static bool IsInMainMenu();

    void OnSessionStarted(const RPC::Message::SessionStart& data);
    void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction);
    void OnChapterComplete(const AccountMessage::ChapterComplete& data);
    void OnBattleComplete(const AccountBattleState& battle);
    void OnOutfitUnlocked(const Ref<OutfitInstance>& outfit);
    void OnTransitionFinished(const GameStateMessage::StateChange& change);
    /// For a moment that counts once for each account. False when it has been before.
    bool ProcessOnce(std::string_view key, CheckConditionType type);

    Routine WaitForQuietMoment(CheckConditionType type);
    void StopWaiting();
    void DisplayRatePopup();
    void CallShowRateUs();

    std::optional<RoutineHandle> m_WaitRoutine;
    MessageSubscriptions m_Subscriptions;
};
