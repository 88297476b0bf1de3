#pragma once

#include "liveops/challenges/base_challenge_widget.h"
#include "liveops/tasks/tasks_popup.h"

class AchievementChallengeController;
class AchievementChallengeInfo;

/// The row of an achievement: its current tier's text and target, and the claim of that tier. After a claim it shows
/// the next tier.
class AchievementChallengeWidget : public BaseChallengeWidget<AchievementChallengeInfo> {
    QUOR_TYPE(AchievementChallengeWidget);

public:
    void Setup(const Ref<AchievementChallengeInfo>& info);
    Ref<ItemDispenserData> RewardDispenser() const override;

private:
    void OnClaimButtonPressedActive() override;
    void OnClaimed() override;
    void ShowTier();
};

/// The achievements of the account, in the popup's list.
class AchievementsSubMenu : public TasksBaseSubMenu {
    QUOR_TYPE(AchievementsSubMenu);

private:
    void Awake() override;
    std::vector<Ref<IChallengeInfo>> GetAllChallenges() const override;
    void SetupChallengeWidget(const Ref<IChallengeInfo>& info, ChallengeWidgetBase& widget) override;

    Ref<AchievementChallengeController> m_Controller;
};
