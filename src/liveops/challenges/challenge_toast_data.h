#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "liveops/dash/dash_info.h"
#include "ui/menus/menu_data.h"

class AchievementChallengeInfo;
class DashChallengeData;
class TaskChallengeInfo;
class TaskController;

/// What one toast of the challenges overlay shows: whose challenge, its text with its new progress, and how far the
/// bar fills.
class IChallengeToastData : public virtual Object {
public:
    virtual std::string LocalizedTitle() const = 0;
    /// The text with the ending value as {0} and the target as {1}.
    virtual std::string LocalizedToast() const = 0;
    virtual int32_t StartingValue() const = 0;
    virtual int32_t EndingValue() const = 0;
    virtual int32_t TargetValue() const = 0;
    /// Which toasts the battle's summary keeps, when it has more than it shows.
    virtual float Priority() const = 0;
};

/// A toast of the challenges overlay, made fresh for each summary.
class ChallengeToastData : public IChallengeToastData {
public:
    /// An ending value above the target is kept as the target; the starting value stays as it is.
    ChallengeToastData(std::string titleLoc, std::string toastLoc, int32_t startingValue, int32_t endingValue,
                       int32_t targetValue, float priority);
    /// A dash challenge's: titled by its row's `OriginLoc`, told by its `ToastLoc`, from its capped progress on.
    ChallengeToastData(const DashChallengeData& row, const DashInfo::DailyInfo::ProgressInfo& daily, int32_t delta,
                       float priority);
    /// A task challenge's: titled by its task's `TitleLoc`, told by the challenge's `ToastLoc`, from the confirmed
    /// progress to that plus the task's pending delta.
    ChallengeToastData(const TaskChallengeInfo& challenge, const TaskController& task, float priority);
    /// An achievement's current tier, from the confirmed progress to that plus the achievements' pending delta.
    ChallengeToastData(const AchievementChallengeInfo& achievement, float priority);

    std::string LocalizedTitle() const override;
    std::string LocalizedToast() const override;
    int32_t StartingValue() const override { return m_StartingValue; }
    int32_t EndingValue() const override { return m_EndingValue; }
    int32_t TargetValue() const override { return m_TargetValue; }
    float Priority() const override { return m_Priority; }

protected:
    void Initialize(std::string titleLoc, std::string toastLoc, int32_t startingValue, int32_t endingValue,
                    int32_t targetValue, float priority);
    const std::string& ToastLoc() const { return m_ToastLoc; }

private:
    std::string m_TitleLoc;
    std::string m_ToastLoc;
    int32_t m_StartingValue = 0;
    int32_t m_EndingValue = 0;
    int32_t m_TargetValue = 0;
    float m_Priority = 0;
};

/// The toasts of one overlay, in the order they show.
class ChallengeOverlayData : public IMenuData {
public:
    explicit ChallengeOverlayData(std::vector<Ref<IChallengeToastData>> toasts)
        : ChallengeToastData(std::move(toasts)) {}

    std::vector<Ref<IChallengeToastData>> ChallengeToastData;
};
