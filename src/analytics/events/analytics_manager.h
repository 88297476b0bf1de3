#pragma once

#include <string>
#include <string_view>

#include "analytics/model/analytic_value.h"
#include "core/messaging/message_subscriptions.h"
#include "core/services/director.h"
#include "engine/base/date_time.h"
#include "engine/base/main_thread_log_listener.h"
#include "run/battle_message.h"

class AccountBattleState;
class BattleContext;
class BattleResult;
class GameMenu;
class IAnalyticsGameMenu;
class IMilestoneController;
class LoginResponse;
class SystemMenuBase;

namespace Analytics::Core {
class AnalyticEvent;
}

/// Turns what happens in the game into analytics events, and keeps the properties that all of them carry up to date.
/// Each family of events has a source file of its own, with its handlers and a `Subscribe` function.
class AnalyticsManager : public IDirector {
public:
    static Ref<AnalyticsManager> Instance() { return Director::GetOrCreate<AnalyticsManager>(); }
    /// The manager if it exists and is initialised, or else an empty reference.
    static Ref<AnalyticsManager> IfInitialized();

    /// These write only while the option `LogsAnalytics` is on.
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);

    /// The currencies that several events report. It needs the account.
    static void AddInventoryProperties(AnalyticAttributes& attributes);
    /// The outfits, the gear of each slot and the talents held, each as a capped text.
    static void AddInventoryCappedProperties(AnalyticAttributes& attributes);
    static void AddTalents(AnalyticAttributes& attributes);
    /// The points of a milestone track after a claim, and the milestone that the claim reached, if any.
    static void AddMilestoneControllerAttributes(AnalyticAttributes& attributes,
                                                 const IMilestoneController* milestoneController,
                                                 int32_t awardedPoints);

    void Initialize();
    bool IsInitialized() const;
    void SendEvent(const std::string& eventName, AnalyticAttributes attributes = {});
    void SendEvent(Analytics::Core::AnalyticEvent& analytic);
    void ForcePushQueuedEvents();
    void UpdateCustomProperties();

    /// Starts the interval of this name, or starts it again.
    void BeginTimedEvent(const std::string& eventName);
    /// Ends it and gives its whole milliseconds; 0 when none was running.
    int32_t EndTimedEvent(const std::string& eventName);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void AddCustomProperties();
    void InitController();

    void SubscribeAccountEvents();
    void OnAccountLogin(const LoginResponse& login);

    void SubscribeFeatureEvents();
    void SubscribeResourceEvents();
    /// Reports the loot of the result's rooms room by room, each room's transactions under that room's context.
    static void CreateBattleTransaction(BattleResult& result, const std::string& uuid, const std::string& chapterID);

    void SubscribeBattleEvents();
    void OnBattleStart(BattleContext& context);
    void OnChapterStarted(BattleContext& context);
    void OnEventStarted(BattleContext& context);
    void OnBattleComplete(const AccountBattleState& state);
    void OnChapterEnded(const AccountBattleState& state);
    void OnEventEnded(const AccountBattleState& state);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void ReportRoomState(const BattleMessage::RoomStateChangedData& data, const Ref<BattleContext>& context);
    /// Reports the current room of a run that ended before its last room as ended.
    void SendRoomEndedEvent(const Ref<BattleContext>& context);
    void OnPuzzleAttempted(const NullMessageData&);
    void OnPuzzleExpired(const NullMessageData&);
    void OnRoomEvent(const BattleMessage::RoomEventData& data);
    void SubscribeLiveopsEvents();
    void SubscribeDashEvents();
    void SubscribeMailEvents();
    void SubscribeStoreEvents();
    void SubscribeTutorialEvents();

    void SubscribeMenuEvents();
    void OnMenuOpened(GameMenu& gameMenu);
    void OnMenuClosed(GameMenu& gameMenu);
    void OnSystemMenuOpened(SystemMenuBase& systemMenu);
    void OnSystemMenuClosed(SystemMenuBase& systemMenu);
    void SendMenuOpenedEvent(IAnalyticsGameMenu& menu);
    void SendMenuClosedEvent(IAnalyticsGameMenu& menu);

    void SubscribeSystemEvents();
    void OnExceptionReported(engine::LogLevel level, std::string_view logString);

    MessageSubscriptions m_Subscriptions;
    engine::MainThreadLogListener m_LogListener;
    /// The context of the reported menu that was opened last, until any of them closes.
    std::string m_CurrentPopupContextUUID;
    /// The openings reported and not yet closed: a menu that comes back on top routes another opening, which is not
    /// one.
    OrderedSet<std::string> m_DisplayedMenuUUIDs;
    OrderedMap<std::string, TimeSpan> m_TimedEvents;
    // Elapsed battle milliseconds, and bytes in use, at the starts of the run and of its room.
    int64_t m_ChapterStartTime = 0;
    int64_t m_EventStartTime = 0;
    int64_t m_RoomStartTime = 0;
    int64_t m_RoomStartMemory = 0;
    /// Between the room's last state before `Active` or `Teardown` and the next.
    bool m_PuzzleAttemptedBeforeExpiry = false;
    bool m_PuzzleExpired = false;
    /// The title player ID of the last login, where it differs from the user ID.
    std::string m_UID;
};
