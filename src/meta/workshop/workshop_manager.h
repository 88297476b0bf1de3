#pragma once

#include <optional>

#include "core/services/director.h"
#include "core/time/updatable.h"
#include "core/util/timers.h"
#include "network/rpc/error.h"

class Breadcrumb;
struct FeatureMessageData;
struct WorkshopClaimResponse;
struct WorkshopGearProbability;
struct WorkshopInfo;
struct WorkshopResponse;
class WorkshopMenu;

/// The hub's workshop, which the server runs: it fetches the workshop's state whenever the hub is entered, counts
/// down to the end of the current cycle, collects what was produced and holds the odds of each gear type. It exists
/// in the hub only, and checks once a second.
///
/// When a cycle ends while the menu is shown, the menu's completion sequence runs once for that countdown and then
/// asks for the new state. A reply whose cycle has still ended, or a failed fetch, is tried again after 2, 4, 8...
/// up to 60 seconds, rather than at every update.
class WorkshopManager : public IDirector, public IUpdatable {
    QUOR_TYPE(WorkshopManager);

public:
    static constexpr const char* WorkshopMenuBreadcrumbID = "WorkshopBreadcrumb";
    static constexpr const char* WORKSHOP_UUID = "WorkshopUUID";
    static constexpr int64_t FirstRetrySeconds = 2;
    static constexpr int64_t LastRetrySeconds = 60;

    static Ref<WorkshopManager> Instance() { return Director::GetOrCreate<WorkshopManager>(); }
    static bool IsFeatureUnlocked();

    const Ref<::WorkshopInfo>& WorkshopInfo() const { return m_WorkshopInfo; }
    void GetServerInfo();
    void GetGearProbability();
    void CheckForStaleProbabilityInfo();
    void ClaimRewards();
    /// The analytics identifier of the menu's openings since the last collection.
    static std::string GetUUID();
    /// Negative once the cycle has ended; 0 without info.
    int64_t GetSecondsUntilCycleEnd() const;
    /// 0 without info, and for a level that the table lacks.
    float GetCycleTime() const;
    /// 0 while the cycle time is unknown, so never a value that is not finite.
    float GetCurrentCycleProgressPercent() const;
    /// The slot name of the group's common gear.
    std::optional<std::string> GetRewardType() const;
    void UpdateBreadcrumbs();
    /// "WorkshopBreadcrumb", filed under the hub's workshop tag.
    static Ref<Breadcrumb> GetBreadcrumb();
    static void UpdateDidSeeWorkshopLogin(int oldCycle, int newCycle);

    void SetCycleCheat(int cycle);
    void SetRewardIDCheat(const std::string& rewardID, int rewardAmount);

    /// `current_cycle` in sets of six, counted from 1; -1 without info.
    static int SetOf(const ::WorkshopInfo* info);
    /// The cycle's place in its set, 1 to 6; -1 without info.
    static int CycleOf(const ::WorkshopInfo* info);

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(double deltaTime) override;
    double DeltaTime() const override { return 1; }

private:
    bool OnGetWorkshopInfoComplete(const Ref<WorkshopResponse>& response);
    bool OnWorkshopProbabilityComplete(const Ref<WorkshopGearProbability>& response);
    bool OnClaimWorkshopRewardsComplete(const Ref<WorkshopClaimResponse>& response);
    bool OnSetCycleCheatComplete(const Ref<WorkshopResponse>& response);
    bool OnSetRewardIDCheatComplete(const Ref<WorkshopResponse>& response);
    void OnGetWorkshopInfoError(RPC::ErrorType error, int code);
    void OnWorkshopProbabilityError(RPC::ErrorType error, int code);
    void OnClaimWorkshopRewardsError(RPC::ErrorType error, int code);
    void OnSetCycleCheatError(RPC::ErrorType error, int code);
    void OnSetRewardIDCheatError(RPC::ErrorType error, int code);
    void OnChangeFeatureStatus(const Ref<FeatureMessageData>& data);

    /// Steps 2 to 6 of a reply: keep the info, count down, tell the menus, and look at the breadcrumb and the odds.
    void TakeInfo(const Ref<::WorkshopInfo>& info);
    void ScheduleRetry();
    static void RenewUUID();
    Ref<WorkshopMenu> Menu() const;
    bool IsMenuShown() const;

    Ref<::WorkshopInfo> m_WorkshopInfo;
    int64_t m_SecondsBeforeProbabilityInfoIsStale = 60;
    int64_t m_LastProbabilityUpdateTime = 0;
    std::optional<SafeLongTimer> m_Timer;
    Ref<WorkshopMenu> m_WorkshopMenu;
    /// The completion sequence has run for the present countdown.
    bool m_CompletionStarted = false;
    int64_t m_RetryAt = 0;
    int64_t m_RetryDelay = FirstRetrySeconds;
    mutable int m_ReportedMissingLevel = 0;
};
