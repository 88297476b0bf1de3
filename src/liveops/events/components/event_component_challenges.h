#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "account/account_message.h"
#include "core/states/game_state_message.h"
#include "core/time/updatable.h"
#include "data/tables/collection_table.h"
#include "liveops/challenges/base_challenge_data.h"
#include "liveops/challenges/challenge_index.h"
#include "liveops/challenges/challenge_info.h"
#include "liveops/challenges/challenge_progress.h"
#include "liveops/challenges/challenge_toast_data.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_controller_base.h"
#include "liveops/events/event_commands.h"

class BattleContext;
class AccountPropertyData;
class ItemDispenserData;
class EventChallengeData;
class EventComponentChallengesController;
struct ChallengeFacts;

/// One step of an event's challenges: its challenges open this many seconds after the event's start.
class EventChallengesScheduleData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(EventChallengesScheduleData);

public:
    const std::string& CollectionID() const override { return m_SetID; }
    float StartTime() const { return m_StartTime; }
    std::string LocalizedName() const;
    /// The challenges whose schedule is this one; none when there are none.
    std::vector<Ref<EventChallengeData>> GetChallengesCollection() const;

private:
    std::string m_SetID;
    float m_StartTime = 0;
    std::string m_LocalizedName;
};

class EventChallengesScheduleDB
    : public DataBaseWithCollectionAndDictionaryBin<EventChallengesScheduleDB, EventChallengesScheduleData> {};

/// One challenge of an event: the property it watches, how an update changes it, its target and reward.
class EventChallengeData : public BaseChallengeData, public virtual IDataCollectionItem {
    QUOR_TYPE(EventChallengeData);

public:
    const std::string& CollectionID() const override { return m_ScheduleID; }
    const std::string& ScheduleID() const { return m_ScheduleID; }
    const std::string& PlayerProperty() const { return m_PlayerProperty; }
    const Ref<AccountPropertyData>& Property() const { return PropertyNamed(m_PlayerProperty); }
    PropertyProgress OnPropertyProgress() const { return m_OnPropertyProgress; }
    int32_t TargetValue() const { return m_TargetValue; }
    int32_t InitialValue() const { return m_InitialValue; }
    const std::string& RewardDispenserID() const { return m_RewardDispenserID; }
    Ref<ItemDispenserData> Dispenser() const;
    const std::string& DescriptionLoc() const { return m_DescriptionLoc; }
    const std::string& OriginLoc() const { return m_OriginLoc; }
    const std::string& ToastLoc() const { return m_ToastLoc; }

private:
    std::string m_ScheduleID;
    std::string m_PlayerProperty;
    PropertyProgress m_OnPropertyProgress = PropertyProgress::Add;
    int32_t m_TargetValue = 2147483647;
    int32_t m_InitialValue = 0;
    std::string m_RewardDispenserID;
    std::string m_DescriptionLoc;
    std::string m_OriginLoc;
    std::string m_ToastLoc;
};

class EventChallengeDB : public DataBaseWithCollectionAndDictionaryBin<EventChallengeDB, EventChallengeData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// The challenges component's row: the schedules of its challenges and how its popup shows them.
class EventComponentChallengesData : public EventComponentData {
    QUOR_TYPE(EventComponentChallengesData);

public:
    const std::string& SetID() const { return m_SetID; }
    bool ShowUnlockedProgress() const { return m_ShowUnlockedProgress; }
    bool HideChallenges() const { return m_HideChallenges; }
    /// The set's schedules, in order.
    std::vector<Ref<EventChallengesScheduleData>> GetChallengeSchedulesCollection() const;
    Ref<EventChallengesScheduleData> GetFirstChallengeScheduleData() const;
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;

private:
    std::string m_SetID;
    bool m_ShowUnlockedProgress = true;
    bool m_HideChallenges = false;
};

/// A challenge of a challenges row with the dispenser that pays it; without the dispenser, only the error.
struct ComponentChallengeDispenser {
    Ref<EventComponentChallengesData> Component;
    Ref<EventChallengeData> Challenge;
    Ref<ItemDispenserData> Dispenser;
    std::string Error;
};

class EventComponentChallengesDB
    : public EventComponentDBBase<EventComponentChallengesDB, EventComponentChallengesData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    /// Every challenge of every schedule of every row, in order; for the tools that build the tables.
    static std::vector<ComponentChallengeDispenser> GetComponentChallengeDispenserTuples();
};

/// The challenges component's server state.
struct EventComponentChallengesServerState : public IEventComponentServerState {
    OrderedMap<std::string, int32_t> current_progress;
    OrderedMap<std::string, bool> current_claimed;
};

/// One challenge of an event as the device counts it: never lowered, never past its target.
class EventChallengeInfo final : public IChallengeInfo {
public:
    /// The owner answers whether the challenge's schedule is open.
    EventChallengeInfo(const Ref<EventChallengeData>& row, std::string featureID,
                       const Ref<EventComponentChallengesController>& owner);

    std::string ID() const override { return m_ID; }
    int Target() const override { return m_Target; }
    int Progress() const override { return m_Progress; }
    bool Claimed() const override { return m_Claimed; }
    std::string FeatureId() const override { return m_FeatureId; }
    int Delta() const { return m_DeltaSinceUpdate; }
    const Ref<EventChallengeData>& Data() const { return m_Data; }

    bool IsClaimable() const override;
    bool IsInProgress() const { return !m_Claimed && m_Progress < m_Target; }
    /// True when the progress changed.
    bool SetProgress(int32_t value, bool ignoreLimits);
    void SetClaimed(bool value);
    void ServerWasUpdated() { m_DeltaSinceUpdate = 0; }
    /// The server holds this value now: what the challenge gained beyond it is still to be confirmed.
    void ServerConfirmed(int32_t value) { m_DeltaSinceUpdate = std::max(m_Progress - value, 0); }
    void UpdateBreadcrumb() const;
    /// Where the challenge's entry lies in its owner's unconfirmed progress.
    ChallengeKey& DirtyKey() { return m_DirtyKey; }

private:
    Ref<EventChallengeData> m_Data;
    std::string m_ID;
    ChallengeKey m_DirtyKey;
    int32_t m_Progress = 0;
    int32_t m_Target = 0;
    int32_t m_DeltaSinceUpdate = 0;
    bool m_Claimed = false;
    Weak<EventComponentChallengesController> m_Owner;
    std::string m_FeatureId;
};

/// The battle summary's toast of an event challenge that moved since the server last confirmed it: titled by the
/// row's `OriginLoc`, told by its `ToastLoc` with the target as its one argument.
class EventChallengeToastData : public ChallengeToastData {
public:
    EventChallengeToastData(const EventChallengeData& row, const EventChallengeInfo& info, float priority);

    std::string LocalizedToast() const override;
};

/// Counts an event's challenges while it is in Main or Post, sends the progress that the server has not confirmed
/// once a second outside battles, and claims rewards. A failed send is tried again after 1, 2, 4... up to 60 seconds;
/// a reply confirms only the values it was sent, so a value raised meanwhile goes with the next send.
class EventComponentChallengesController
    : public EventComponentController<EventComponentChallengesController, EventComponentChallengesData,
                                      EventComponentChallengesServerState>,
      public ILateUpdatable {
public:
    using ProgressMap = OrderedMap<std::string, int32_t>;

    bool IsScheduleActive(const EventChallengesScheduleData& schedule) const;
    float TimeUntilScheduleTime(const EventChallengesScheduleData& schedule) const;
    bool IsChallengeActive(const EventChallengeData& challenge) const;
    bool TryGetFirstInactiveSchedule(Ref<EventChallengesScheduleData>& schedule) const;
    bool TryGetLastActiveSchedule(Ref<EventChallengesScheduleData>& schedule) const;
    bool TryGetChallengeScheduleData(std::string_view scheduleID, Ref<EventChallengesScheduleData>& schedule) const;
    int IndexOf(std::string_view scheduleID) const;
    Ref<EventChallengeData> GetChallenge(std::string_view challengeID) const;
    bool TryGetChallengeInfo(std::string_view challengeID, Ref<EventChallengeInfo>& info) const;
    std::vector<Ref<EventChallengeData>> GetAllChallenges() const;
    std::vector<Ref<EventChallengeData>> GetNonClaimedChallenges() const;
    std::vector<Ref<EventChallengeData>> GetInProgressChallenges() const;
    const Ref<EventChallengesScheduleData>& NextSchedule() const { return m_NextSchedule; }
    bool CanProgressChallenges() const;
    bool HasDirtyChallengeProgress() const { return !m_DirtyChallengeProgress.empty(); }
    const ProgressMap& DirtyChallengeProgress() const { return m_DirtyChallengeProgress; }
    bool IsWaitingForServer() const { return m_IsWaitingForServer; }
    bool TryModifyChallengeProgress(const Ref<EventChallengeInfo>& info, int32_t delta, bool ignoreLimits);
    bool TrySetChallengeProgress(const Ref<EventChallengeInfo>& info, int32_t value, bool ignoreLimits);
    void ChallengeClaimRequest(const Ref<EventChallengeData>& challenge);
    bool ShouldShowProgression() const;
    bool ShouldHideChallenges() const;
    /// Sends the unconfirmed progress now, if there is any.
    void SendProgress();
    void _CheatSetTimeSinceActiveOffset(int32_t seconds) { m_CheatTimeSinceActiveOffset = seconds; }
    int32_t _CheatTimeSinceActiveOffset() const { return m_CheatTimeSinceActiveOffset; }

    void OnLateUpdate(double deltaTime) override;
    double DeltaTime() const override { return 1.0; }

protected:
    void OnInitialize(const Ref<EventComponentChallengesServerState>& state) override;
    void OnUpdateFromServer(const Ref<EventComponentChallengesServerState>& state) override;
    void OnDestroy() override;

private:
    float ElapsedSinceStart() const;
    void ApplyServerState(const EventComponentChallengesServerState& state);
    void ApplyProgress(const ProgressMap& progress);
    /// Takes the higher of each value that the last run banked for the event and the unconfirmed one, and shows it.
    void MergeRunProgress(std::string_view context);
    void OnBattleStart(const Ref<BattleContext>& context);
    void ProgressChallenge(const Ref<EventChallengeInfo>& info, const Ref<AccountPropertyData>& property,
                           const Ref<IAccountPropertyContext>& context);
    /// Counts the update for the challenge, and tells nobody: true when its progress moved.
    bool CountChallenge(EventChallengeInfo& info, const ChallengeFacts& facts);
    /// The rest of `CountChallenge`, for an update whose conditions were met with `amount`.
    bool CountMet(EventChallengeInfo& info, BaseChallengeData::PropertyProgress mode, int32_t amount);
    /// Lays out `m_Index` and `m_Slots` for the challenges of `m_ChallengeInfo`.
    void LayOutIndex();
    bool InternalTrySetChallengeProgress(const Ref<EventChallengeInfo>& info, int32_t value, bool ignoreLimits);
    /// Sets the progress and keeps it to send, and tells nobody: true when it moved.
    bool SetCountedProgress(EventChallengeInfo& info, int32_t value, bool ignoreLimits);
    /// In a battle, routes the unconfirmed progress; and logs it.
    void TellProgressChanged();
    void OnPropertyUpdated(const Ref<AccountMessage::PropertyUpdate>& update);
    void OnStateChangeFinish(const Ref<GameStateMessage::StateChange>& change);
    bool OnUpdateReply(const ProgressMap& sent);
    void OnUpdateFailed();
    bool OnClaimReply(const std::string& challengeID, const Ref<EventComponentChallengeClaimResponse>& response);
    void WriteProgressLog(std::string_view context) const;

    OrderedMap<std::string, Ref<EventChallengeInfo>> m_ChallengeInfo;
    /// The challenges of `m_ChallengeInfo` by property, each naming its slot of `m_Slots`, which holds the records in
    /// the same order. Laid out again when the records change, or the tables were loaded again.
    ChallengeIndex m_Index;
    std::vector<EventChallengeInfo*> m_Slots;
    ProgressMap m_DirtyChallengeProgress;
    /// Taken anew whenever an entry of `m_DirtyChallengeProgress` goes; see `ChallengeKey`.
    uint64_t m_DirtyLayout = ChallengeKey::NewLayout();
    /// Seconds since start-up before which nothing is sent: the next second, or the end of a failure's back-off.
    double m_NextUpdateTime = 1.0;
    double m_RetryDelay = 0;
    bool m_IsWaitingForServer = false;
    int32_t m_CheatTimeSinceActiveOffset = 0;
    Ref<EventChallengesScheduleData> m_NextSchedule;
};
