/*
 * Handles presses of the hub's buttons, with a variant tied to a feature that may still be locked.
 * Start hooks up the press; the locked variant then shows a tooltip or runs the owner's callback,
 * depending on the feature's state. Initialize must come before a press, since it supplies the
 * token that the check uses.
 */
#include "hub/main_hub_button.h"

#include "analytics/events/analytics_button.h"
#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "liveops/features/feature_manager.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(MainHubButton) {
    QUOR_FIELDS(m_Button, m_Image, m_Breadcrumb, m_AnalyticsButton);
}

QUOR_REGISTER(MainHubLockedButton) {
    QUOR_FIELDS(m_LockImage);
    QUOR_FIELD(m_TooltipTitle).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_TooltipDescription).Mark(LocUtil::LocKeyAttribute{});
}

void MainHubButton::Start() {
    m_Button->RegisterOnActivePressed(Bind(this, &MainHubButton::OnActivePressed));
}

void MainHubLockedButton::Initialize(const Ref<FeatureTokenData>& tokenData, Delegate<void()> onButtonPressed) {
    m_FeatureTokenData = tokenData;
    // The image is set only here, whereas each press checks the feature again, so an unlock shows
    // after the next Initialize.
    m_LockImage->GetSceneObject()->SetActive(!IsUnlocked());
    UnlockedPressed = std::move(onButtonPressed);
}

bool MainHubLockedButton::IsUnlocked() const {
    return FeatureManager::Instance()->IsUnlocked(m_FeatureTokenData);
}

void MainHubLockedButton::DisplayLockedTooltip() const {
    const auto tooltip = SimpleTooltip::CreateSimple(m_TooltipTitle, m_TooltipDescription);
    // The token's condition value goes along as an argument for the tooltip's texts.
    MenuManager::Instance()->OpenMenu<TooltipOverlayMenu>(New<TooltipMenuData>(
        m_Button->GetTransform(), tooltip, true, TextArguments{m_FeatureTokenData->ConditionValue()}));
}

void MainHubLockedButton::OnActivePressed() {
    if (!IsUnlocked()) {
        DisplayLockedTooltip();
    } else if (UnlockedPressed) {
        UnlockedPressed();
    }
    // Runs for locked presses too, after the tooltip or the callback.
    MainHubButton::OnActivePressed();
}
