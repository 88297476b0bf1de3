#include "liveops/challenges/challenge_toast_data.h"

#include "engine/base/numeric.h"
#include "liveops/dash/dash_challenge_data.h"

#include "ui/localization/loc_util.h"

ChallengeToastData::ChallengeToastData(std::string titleLoc, std::string toastLoc, int32_t startingValue,
                                       int32_t endingValue, int32_t targetValue, float priority) {
    Initialize(std::move(titleLoc), std::move(toastLoc), startingValue, endingValue, targetValue, priority);
}

void ChallengeToastData::Initialize(std::string titleLoc, std::string toastLoc, int32_t startingValue,
                                    int32_t endingValue, int32_t targetValue, float priority) {
    m_TitleLoc = std::move(titleLoc);
    m_ToastLoc = std::move(toastLoc);
    m_StartingValue = startingValue;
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
