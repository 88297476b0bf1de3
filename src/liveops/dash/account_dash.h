#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "account/account_message.h"
#include "account/account_substate.h"
#include "core/time/updatable.h"
#include "liveops/challenges/challenge_index.h"
#include "liveops/challenges/challenge_progress.h"
#include "liveops/dash/dash_info.h"
#include "network/rpc/error.h"
#include "run/battle_message.h"

class AccountBattleState;
class AccountPropertyData;
class ItemDispenserData;
class ItemDispenserResult;
class IResourceAnalyticsContext;
class IResourceAnalyticsSpecialContext;
class Breadcrumb;
class DailyRewardResult;
class DashChallengeData;
class InventoryTransaction;
class PurchasePreviousWeeklyDashRewardContext;
class WeeklyRewardResult;
class ClearWeekResult;
struct FeatureMessageData;
struct DashRewardResponse;
struct UpdateDailyDashResponse;

/// The dash's record on the device. Every member stays on the device.
class AccountDashDirectorData : public DiskDirectorData {
    QUOR_TYPE(AccountDashDirectorData);

public:
    void AddDelta(const std::string& key, int32_t value) { IncrementDelta(key, value); }
    void IncrementDelta(const std::string& key, int32_t addDelta);
    bool TryGetDelta(std::string_view key, int32_t& delta) const;
    const ChallengeDeltas& GetDeltas() const { return m_Deltas; }
    void ClearDeltas() { m_Deltas.clear(); }

    /// The challenges' pending progress, and the updates sent and not confirmed, by batch ID.
    ChallengeDeltas m_Deltas;
    OrderedMap<std::string, ChallengeDeltas> m_Unconfirmed;
    int32_t CurrentDay = -1;
    int32_t CurrentWeek = -1;
    /// Points gained since the weekly widget last showed them.
    int32_t NewDashPoints = 0;
};

enum class WeeklyDashState {
    PreviousAvailable = 0,
    CurrentInProgress = 1,
    CurrentReadyToClaim = 2,
    CurrentClaimed = 3
};

/// The daily and weekly dash, which the server owns: each day's challenge group, every challenge's progress, target
/// and claim, the current and the previous week, and the rewards. The substate holds the last dash info the server
/// sent, counts progress from account properties as pending deltas, sends them when a battle completes, refreshes at
/// the ends of days and weeks, tells the rest of the game of new days and weeks, and keeps the dash's markers.
///
/// Pending deltas and the sent, unconfirmed update live in the record, so a kill loses no count; an update goes with a
/// batch ID, and one whose reply never came is sent again under its ID, which the server applies once. A failed fetch
/// of the info is tried again after 2, 4, 8... up to 60 seconds.
class AccountDash : public QuorAccountSubstate<AccountDashDirectorData>,
                    public IUpdatable,
                    public IChallengeProgressOwner {
    QUOR_TYPE(AccountDash);

public:
    using ClaimDailyRewardDelegate = Delegate<void(const Ref<DailyRewardResult>&)>;
    using ClaimWeeklyRewardDelegate = Delegate<void(const Ref<WeeklyRewardResult>&)>;
    using ClearPreviousWeekDelegate = Delegate<void(const Ref<ClearWeekResult>&)>;

    static constexpr const char* DailyDashBreadcrumb = "DailyDashBreadcrumb";
    static constexpr const char* WeeklyDashBreadcrumb = "WeeklyDashBreadcrumb";
    static constexpr const char* DashUnlockedBreadcrumbID = "WEEKLY_DASH_BREADCRUMB_ID";
    static constexpr int64_t FirstRetrySeconds = 2;
    static constexpr int64_t LastRetrySeconds = 60;

    DiskDirectorType Type() const override { return DiskDirectorType::ClientServer; }
    bool LoadFromDiskBeforeServer() const override { return true; }

    bool HasInfo() const { return static_cast<bool>(m_Info); }
    /// Whether the dash has its info and owes the server nothing: no update waits to leave or for its reply. What the
    /// hub counts waits for the end of the next battle, and is not owed before then.
    bool IsProgressSettled() const;
    const Ref<DashInfo>& Info() const { return m_Info; }
    static bool IsFeatureUnlocked();
    int32_t GetCurrentDay() const;
    std::vector<Ref<DashChallengeData>> GetActiveDailyChallenges() const;
    /// The same into `challenges`, which it clears first.
    void GetActiveDailyChallenges(std::vector<Ref<DashChallengeData>>& challenges) const;
    int GetActiveDailyChallengeCount() const;
    Ref<DashChallengeData> GetActiveDailyChallengeByIndex(int index) const;
    static int GetDailyIndex(const DashChallengeData& challenge);
    bool TryGetDailyProgressInfo(const DashChallengeData& challenge,
                                 Ref<DashInfo::DailyInfo::ProgressInfo>& info) const;
    bool TryGetDailyProgress(const DashChallengeData& challenge, float& progress) const;
    bool TryGetDailyTarget(const DashChallengeData& challenge, float& target) const;
    bool IsDailyRewardClaimed(const DashChallengeData& challenge) const;
    bool CanClaimDailyReward(const DashChallengeData& challenge) const;
    /// A day's challenge without a record is a developer error.
    bool AreAllDailyRewardsCollected() const;
    float GetDailyTimeRemaining() const;
    bool TryGetDelta(const DashChallengeData& challenge, int32_t& delta) const;
    /// Each active challenge with a pending delta.
    std::vector<std::pair<Ref<DashChallengeData>, int32_t>> GetDeltas() const;
    bool TryGetNewDashPoints(int32_t& newDashPoints) const;
    void SetNewDashPointsSeen();
    void SetBreadcrumbNewState(bool state);

    bool TryGetWeeklyProgressInfo(Ref<DashInfo::WeeklyInfo>& week) const;
    bool TryGetPreviousWeeklyInfo(Ref<DashInfo::WeeklyInfo>& week) const;
    static int32_t GetCurrentWeeklyProgress();
    int32_t GetCurrentWeeklyTarget() const;
    float GetCurrentWeeklyNormalizedProgress() const;
    bool IsCurrentWeeklyRewardClaimed() const;
    bool CanClaimCurrentWeeklyReward() const;
    static int32_t GetPreviousWeeklyProgress();
    int32_t GetPreviousWeeklyTarget() const;
    float GetPreviousWeeklyNormalizedProgress() const;
    bool CanClaimPreviousWeeklyReward() const;
    bool CanClearPreviousWeek() const { return CanClaimPreviousWeeklyReward(); }
    bool IsPreviousWeeklyRewardAvailable() const;
    /// Hard currency for the points that the previous week lacks.
    int32_t GetPreviousWeeklyPurchaseCost() const;
    float GetCurrentWeeklyTimeRemaining() const;
    float GetPreviousWeeklyTimeRemaining() const;
    WeeklyDashState GetWeeklyDashState() const;

    /// Asks the server for the dash, unless that is under way.
    void GetInfo();
    void ClaimDailyReward(const Ref<DashChallengeData>& challenge, ClaimDailyRewardDelegate onComplete);
    void ClaimCurrentWeeklyReward(ClaimWeeklyRewardDelegate onComplete);
    void PurchasePreviousWeeklyReward(ClaimWeeklyRewardDelegate onComplete,
                                      const Ref<PurchasePreviousWeeklyDashRewardContext>& context);
    void ClearPreviousWeek(ClearPreviousWeekDelegate onComplete);

    void HandleNewInfo(const Ref<DashInfo>& info);
    void UpdateAvailableBreadcrumbs();

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(double deltaTime) override;
    double DeltaTime() const override { return 1; }

    Ref<IChallengeInfo> FindChallengeInfo(std::string_view key) const override { return nullptr; }
    void SendChallengeUpdate(const ChallengeDeltas& deltas, const std::string& batch) override;
    void RouteProgressChanged(const ChallengeDeltas& deltas) override {}
    void OnProgressRecordChanged() override;

protected:
    void OnInitializeFromDisk(bool firstInit) override;
    void OnInitializeFromServer(const LoginResponse& login) override;
    void OnPostInitializeFromServer(const LoginResponse& login) override;
    void OnUpdateFromServer(const LoginResponse& login) override;
    void OnPreWriteToDisk() override;

private:
    struct PendingDaily {
        Ref<DashChallengeData> Challenge;
        ClaimDailyRewardDelegate Callback;
    };

    static bool MayHaveDash();
    bool IsRefreshDue() const;
    void RestoreProgress();
    /// Day messages, then the markers of the day.
    void HandleNewDay(const DashInfo& info, bool newWeek);
    void HandleNewWeek(const DashInfo& info);
    void RemovePreviousDayBreadcrumbs(const DashInfo& info) const;
    static Ref<Breadcrumb> GetBreadcrumb(const std::string& id);
    /// Routes the reward as a transaction of the dispenser with that special context, and gives the dispenser's result.
    static Ref<ItemDispenserResult> ApplyRewards(const Ref<ItemDispenserData>& dispenser,
                                                 const DashRewardResponse& response,
                                                 Ref<IResourceAnalyticsSpecialContext> context,
                                                 const Ref<IResourceAnalyticsContext>& sourceOverride,
                                                 Ref<InventoryTransaction>& transaction);
    static Ref<ItemDispenserData> WeeklyDispenser();
    float Ratio(int32_t progress, int32_t target) const;

    bool OnGetInfo(const Ref<DashRewardResponse>& response);
    void OnGetInfoError(RPC::ErrorType error, int code);
    /// Sends an unconfirmed batch again, and with `withPending` what a finished run left unsent. Allocates nothing
    /// when nothing is to go, as in every hub frame.
    void SendLeftovers(bool withPending);
    bool OnUpdate(const Ref<UpdateDailyDashResponse>& response, const std::string& batch);
    void OnUpdateError(RPC::ErrorType error, int code, const std::string& batch);
    bool OnClaimDaily(const Ref<DashRewardResponse>& response);
    void OnClaimDailyError(RPC::ErrorType error, int code);
    bool OnClaimWeekly(const Ref<DashRewardResponse>& response);
    void OnClaimWeeklyError(RPC::ErrorType error, int code);
    bool OnPurchase(const Ref<DashRewardResponse>& response);
    void OnPurchaseError(RPC::ErrorType error, int code);
    bool OnClear(const Ref<DashRewardResponse>& response);
    void OnClearError(RPC::ErrorType error, int code);

    void OnPropertyUpdated(const Ref<AccountMessage::PropertyUpdate>& update);
    /// Lays out `m_Index` for the rows of `m_Counted`.
    void LayOutIndex();
    void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void OnBattleComplete(const AccountBattleState& state);
    void OnChangeFeatureStatus(const Ref<FeatureMessageData>& data);

    Ref<DashInfo> m_Info;
    Ref<ChallengeProgress> m_Progress;
    /// The day's challenges as the last update found them, and the key of each: kept between hits, so that a hit
    /// builds no list and hashes no key.
    std::vector<Ref<DashChallengeData>> m_Counted;
    std::vector<ChallengeKey> m_CountedKeys;
    /// `m_Counted` by property, each entry naming its place there; laid out for the rows of `m_IndexedRows`.
    ChallengeIndex m_Index;
    std::vector<const DashChallengeData*> m_IndexedRows;
    bool m_GettingInfo = false;
    /// What was pending when the info came is to go, as soon as the feature is open and a session active: the feature
    /// may open only after the info, as the hub's services start.
    bool m_LeftoversOwed = false;
    std::optional<PendingDaily> m_PendingDaily;
    ClaimWeeklyRewardDelegate m_PendingWeekly;
    bool m_ClaimingWeekly = false;
    ClaimWeeklyRewardDelegate m_PendingPurchase;
    Ref<PurchasePreviousWeeklyDashRewardContext> m_PurchaseContext;
    bool m_Purchasing = false;
    ClearPreviousWeekDelegate m_PendingClear;
    bool m_Clearing = false;
    int64_t m_NextFetchTime = 0;
    int64_t m_RetryAt = 0;
    int64_t m_RetryDelay = FirstRetrySeconds;
};
