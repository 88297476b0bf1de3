/*
 * Mirrors the game state manager's progress in a slider and a percentage text, and hides the
 * container while there is none. The slider moves on each frame, the text at most once per
 * TEXT_UPDATE_PERIOD.
 */
#include "app/loading/loading_bar_widget.h"

#include "app/states/game_state_manager.h"
#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(LoadingBarWidget) {
    QUOR_FIELDS(m_LoadingContainer, m_LoadingSlider, m_LoadingPercentText);
}

void LoadingBarWidget::Awake() {
    // Sets the right visibility before the first Update.
    m_LoadingContainer->SetActive(GameStateManager::HasProgressToDisplay());
}

void LoadingBarWidget::Update() {
    const bool hasProgress = GameStateManager::HasProgressToDisplay();
    m_LoadingContainer->SetActive(hasProgress);
    if (!hasProgress) return;

    const float progress = GameStateManager::GetUpdatedDisplayProgress();
    if (m_LoadingSlider) m_LoadingSlider->SetValue(progress);

    m_TextUpdateTimer -= engine::Time::DeltaTime();
    // The timer starts at -1, so the first frame with progress writes the text at once.
    if (m_TextUpdateTimer > 0) return;
    m_TextUpdateTimer = TEXT_UPDATE_PERIOD;
    if (m_LoadingPercentText) {
        // A progress of 0.5 is shown as 50, without decimals.
        m_LoadingPercentText->SetText(
            LocUtil::Localize("TXT_LoadingScreen_PercentFormat", Format("{0:0}", progress * 100)));
    }
}
