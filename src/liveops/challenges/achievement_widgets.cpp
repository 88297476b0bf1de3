/*
 * Shows the achievements in the tasks popup: the submenu lists the account's records and hands
 * each to a row, which displays the record's current tier. Pressing claim sends that tier to the
 * controller, and the row redraws itself when the record reports the claim, with the claim count
 * already moved on.
 */
#include "liveops/challenges/achievement_widgets.h"

#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "items/dispensers/item_dispenser_data.h"
#include "liveops/challenges/account_achievements.h"
#include "liveops/challenges/achievement_challenge_controller.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(AchievementChallengeWidget) {}
QUOR_REGISTER(AchievementsSubMenu) {}

// The base setup comes first, because ShowTier() reads the record back through Info().
void AchievementChallengeWidget::Setup(const Ref<AchievementChallengeInfo>& info) {
    SetupBase(info);
    ShowTier();
}

void AchievementChallengeWidget::ShowTier() {
    const Ref<AchievementChallengeInfo> info = Info();
    if (!info || !m_DescriptionText) return;
    const Ref<AchievementChallengeData>& tier = info->CurrData();
    m_DescriptionText->SetText(LocUtil::Localize(tier->DescriptionLoc(), tier->TargetValue()));
}

Ref<ItemDispenserData> AchievementChallengeWidget::RewardDispenser() const {
    const Ref<AchievementChallengeInfo> info = Info();
    return info ? info->CurrData()->Dispenser() : nullptr;
}

void AchievementChallengeWidget::OnClaimButtonPressedActive() {
    const Ref<AchievementChallengeInfo> info = Info();
    const Ref<AccountAchievements> achievements = Director::Get<AccountAchievements>();
    if (info && achievements) achievements->ChallengeController()->ChallengeClaimRequest(info->CurrData());
}

void AchievementChallengeWidget::OnClaimed() {
    // The next tier is current now: its text, target and reward.
    ShowTier();
    // The progress is the same but the target is new: 12 of 10 may now be 12 of 20, so the
    // progress display is refreshed by hand.
    OnProgressChanged();
    CreateItemWidgets();
    // Only a set with no tier left plays the animation and moves behind the other rows; after one
    // claim of three the row stays in place.
    if (Ref<AchievementChallengeInfo> info = Info(); info && info->FullyClaimed()) {
        m_OnClaimedController->Play();
        GetTransform()->SetAsLastSibling();
    }
}

void AchievementsSubMenu::Awake() {
    if (const Ref<AccountAchievements> achievements = Director::Get<AccountAchievements>())
        m_Controller = achievements->ChallengeController();
    TasksBaseSubMenu::Awake();
}

std::vector<Ref<IChallengeInfo>> AchievementsSubMenu::GetAllChallenges() const {
    std::vector<Ref<IChallengeInfo>> all;
    const Ref<AccountAchievements> achievements = Director::Get<AccountAchievements>();
    // The director's controller is preferred; the one kept by Awake() serves only when the
    // director is gone.
    const Ref<AchievementChallengeController> controller =
        achievements ? achievements->ChallengeController() : m_Controller;
    if (controller) {
        for (const Ref<AchievementChallengeInfo>& info : controller->GetAllChallenges()) all.push_back(info);
    }
    return all;
}

void AchievementsSubMenu::SetupChallengeWidget(const Ref<IChallengeInfo>& info, ChallengeWidgetBase& widget) {
    if (auto* row = dynamic_cast<AchievementChallengeWidget*>(&widget))
        row->Setup(Cast<AchievementChallengeInfo>(info));
}
