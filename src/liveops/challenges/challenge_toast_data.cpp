/*
 * Builds what a challenge toast shows: title, text, and the start, end and target of its bar. Each
 * constructor takes its numbers from a different owner (dash info, a task or an achievement) and
 * ends in `Initialize`, the one place where the fields are set. Task and achievement toasts add
 * the pending delta of their `ChallengeProgress` to the confirmed progress, while a dash toast is
 * given its delta. The texts are localized when asked for, not when the toast is made.
 */
#include "liveops/challenges/challenge_toast_data.h"

#include "core/services/director.h"
#include "engine/base/numeric.h"
#include "liveops/challenges/account_achievements.h"
#include "liveops/challenges/achievement_challenge_controller.h"
#include "liveops/challenges/achievement_data.h"
#include "liveops/dash/dash_challenge_data.h"
#include "liveops/tasks/task_component_challenges.h"
#include "liveops/tasks/task_controller.h"
#include "liveops/tasks/task_data.h"

#include "core/localization/loc_util.h"

ChallengeToastData::ChallengeToastData(std::string titleLoc, std::string toastLoc, int32_t startingValue,
                                       int32_t endingValue, int32_t targetValue, float priority) {
    Initialize(std::move(titleLoc), std::move(toastLoc), startingValue, endingValue, targetValue, priority);
}

void ChallengeToastData::Initialize(std::string titleLoc, std::string toastLoc, int32_t startingValue,
                                    int32_t endingValue, int32_t targetValue, float priority) {
    m_TitleLoc = std::move(titleLoc);
    m_ToastLoc = std::move(toastLoc);
    m_StartingValue = startingValue;
    // Start 3, end 12, target 10 shows 10 of 10. The start is not limited, so it can lie above the
    // end.
    m_EndingValue = std::min(endingValue, targetValue);
    m_TargetValue = targetValue;
    m_Priority = priority;
}

std::string ChallengeToastData::LocalizedTitle() const {
    return LocUtil::Localize(m_TitleLoc);
}

std::string ChallengeToastData::LocalizedToast() const {
    return LocUtil::Localize(m_ToastLoc, m_EndingValue, m_TargetValue);
}

ChallengeToastData::ChallengeToastData(const DashChallengeData& row, const DashInfo::DailyInfo::ProgressInfo& daily,
                                       int32_t delta, float priority)
    : ChallengeToastData(row.OriginLoc(), row.ToastLoc(), daily.CappedProgress(),
                         engine::Saturate<int32_t>(int64_t{daily.CappedProgress()} + delta), daily.Target, priority) {}

namespace {

// Summed in 64 bits, so that 2147483647 plus 1 stays at 2147483647 instead of overflowing.
int32_t Ending(int32_t confirmed, int32_t pending) {
    return engine::Saturate<int32_t>(int64_t{confirmed} + pending);
}

// 0 when the achievements or their controller do not exist, so the toast then shows the confirmed
// progress alone. Deltas are kept by set ID, so whichever tier is current uses the same count.
int32_t AchievementPending(const std::string& setID) {
    const Ref<AccountAchievements> achievements = Director::Get<AccountAchievements>();
    const Ref<AchievementChallengeController> controller = achievements ? achievements->ChallengeController() : nullptr;
    return controller ? controller->Progress().PendingDelta(setID) : 0;
}

} // namespace

ChallengeToastData::ChallengeToastData(const TaskChallengeInfo& challenge, const TaskController& task, float priority) {
    const Ref<TaskComponentChallenges>& challenges = task.ChallengeComponent();
    const int32_t pending = challenges ? challenges->Progress().PendingDelta(challenge.ID()) : 0;
    Initialize(task.Data() ? task.Data()->TitleLoc() : std::string(),
               challenge.Data() ? challenge.Data()->ToastLoc() : std::string(), challenge.Progress(),
               Ending(challenge.Progress(), pending), challenge.Target(), priority);
}

ChallengeToastData::ChallengeToastData(const AchievementChallengeInfo& achievement, float priority) {
    const Ref<AchievementChallengeData>& tier = achievement.CurrData();
    Initialize("TXT_TaskTitle_Achievements", tier->ToastLoc(), achievement.Progress(),
               Ending(achievement.Progress(), AchievementPending(achievement.SetID())), achievement.Target(), priority);
}
