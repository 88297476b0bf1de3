/*
 * Fills the level-up bar over time. FillToPercent sets a target and starts a countdown, and each
 * Update turns the time left into an eased part of the way there, written to both images alike.
 * The text of the gain is animated by its own controller. The images and the text may be missing,
 * and are tested before use.
 */
#include "meta/level/level_up_experience_bar.h"

#include <algorithm>

#include "app/states/game_state_manager.h"
#include "core/localization/loc_util.h"
#include "engine/base/math.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "meta/level/account_level_service.h"

QUOR_REGISTER(LevelUpExperienceBar) {
    QUOR_FIELDS(m_GainedXpController, m_ExpBar, m_ExpBar_Lag, m_ExpLagDuration, m_ExpLagCurve, m_GainedXPText);
    QUOR_FIELD(m_GainedXPLoc).Mark(LocUtil::LocKeyAttribute{});
}

void LevelUpExperienceBar::Awake() {
    if (!m_GainedXPText) return;
    m_GainedXpController->Initialize(m_GainedXPText->GetSceneObject());
    // The animation may leave the text elsewhere, so its end puts the text back at the position
    // stored below.
    m_GainedXpController->RegisterActionOnEnd(Bind(this, &LevelUpExperienceBar::CleanUp));
    m_GainedXPStartPosition = m_GainedXPText->GetTransform()->LocalPosition();
}

void LevelUpExperienceBar::CleanUp() {
    if (m_GainedXPText) m_GainedXPText->GetTransform()->SetLocalPosition(m_GainedXPStartPosition);
}

void LevelUpExperienceBar::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_GainedXpController);
}

void LevelUpExperienceBar::OnEnable() {
    if (!GameStateManager::IsGameState(GameState::MainMenu | GameState::BattleOrSandbox)) return;
    // The last gain as it was, never below 0 nor above what the account holds. Capped at the next level's
    // requirement, a run's 115 experience over the first level's 100 read "+100 XP".
    const int gained =
        std::clamp(AccountLevelService::GetXPDelta(), 0, std::max(AccountLevelService::GetCurrentExperience(), 0));
    if (m_GainedXPText) m_GainedXPText->SetText(LocUtil::Localize(m_GainedXPLoc, gained));
    SetFill(AccountLevelService::GetLastExperienceAsPercent());
}

void LevelUpExperienceBar::OnDisable() {
    m_PercentToFill = 0;
    m_ExpLagPercent = 1;
    m_ExpLagTimer = -1;
}

void LevelUpExperienceBar::FillToPercent(float percent) {
    m_PercentToFill = percent;
    for (const auto& image : {m_ExpBar, m_ExpBar_Lag}) {
        if (image) image->GetSceneObject()->SetActive(true);
    }
    // The fill as it stands becomes the start of the ease; without the lagging image the ease
    // starts from empty.
    m_ExpLagPercent = m_ExpBar_Lag ? m_ExpBar_Lag->FillAmount() : 0;
    m_ExpLagTimer = m_ExpLagDuration;
}

void LevelUpExperienceBar::Update() {
    m_ExpLagTimer -= engine::Time::DeltaTime();
    // The share of time left, from 1 down to 0. With a duration of 1 and 0.25 seconds left it is
    // 0.25, and the default linear curve then gives 0.75 of the way.
    const float t = m_ExpLagDuration > 0 ? std::clamp(m_ExpLagTimer / m_ExpLagDuration, 0.0f, 1.0f) : 0;
    const float eased = std::clamp(m_ExpLagCurve.Evaluate(1 - t), 0.0f, 1.0f);
    SetFill(m_ExpLagPercent + (m_PercentToFill - m_ExpLagPercent) * eased);
}

void LevelUpExperienceBar::SetFill(float fill) {
    for (const auto& image : {m_ExpBar, m_ExpBar_Lag}) {
        if (image) image->SetFillAmount(fill);
    }
}
