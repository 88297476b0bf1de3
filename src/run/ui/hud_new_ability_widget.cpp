/*
 * Fills a banner, shows it and counts a timer down in Update until it hides again; a timer of zero
 * or less means that nothing is running, and Update then does nothing.
 */
#include "run/ui/hud_new_ability_widget.h"

#include "combat/abilities/ability_data.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(HudNewAbilityWidget) {
    QUOR_FIELDS(m_Container, m_ActiveDuration, m_AbilityNameText, m_AbilityDescriptionText);
}

void HudNewAbilityWidget::Initialize() {
    if (m_Container) m_Container->SetActive(false);
}

void HudNewAbilityWidget::Setup(const Ref<AbilityData>& ability) {
    if (!ability) return;
    if (m_AbilityNameText) m_AbilityNameText->SetText(ability->LocalizedName());
    if (m_AbilityDescriptionText) m_AbilityDescriptionText->SetText(ability->LocalizedDescription());
    if (m_Container) m_Container->SetActive(true);
    // A Setup during a showing starts the full time again: with 3 seconds set and 1 left, the new
    // ability gets 3.
    m_Timer = m_ActiveDuration;
}

bool HudNewAbilityWidget::IsShowing() const {
    return m_Container && m_Container->ActiveSelf();
}

void HudNewAbilityWidget::Update() {
    if (m_Timer <= 0) return;
    m_Timer -= engine::Time::DeltaTime();
    if (m_Timer > 0) return;
    m_Timer = 0;
    if (m_Container) m_Container->SetActive(false);
}
