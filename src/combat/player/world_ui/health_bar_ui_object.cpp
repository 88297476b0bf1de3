/*
 * Connects a unit's health and armour to the bars that show them, for units in general and for the
 * player's own display. `OnSetup` fills the bars from the unit's present state, and `UpdateHealth`
 * then moves and flashes them with each change. Both kinds share the helpers below, which accept a
 * missing bar.
 */
#include "combat/player/world_ui/health_bar_ui_object.h"

#include "combat/abilities/ultimate_bar_ui_object.h"
#include "combat/player/world_ui/health_bar.h"
#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "content/sprites/sprite_loader_behaviour.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(HealthBarUIObject) {
    QUOR_FIELDS(m_HealthBar, m_ArmourBar, m_UnitName, m_PromotionIcon, m_PromotionIconCoverHealthPercent);
}

QUOR_REGISTER(PlayerHealthBarUIObject) {}

QUOR_REGISTER(PlayerUIObject) {
    QUOR_FIELDS(m_HealthBar, m_ArmourBar, m_UltimateBar, m_HealthText);
}

namespace {

/// Sets a bar up with the unit's health and, for an armour bar, its armour.
void SetupBars(const CombatUnit& unit, const Ref<UI::HealthBar>& health, const Ref<UI::HealthBar>& armour) {
    const Ref<HealthBehaviour>& hp = unit.GetHealth();
    // A unit without health shows a full health bar and an empty armour bar.
    if (health) health->Setup(unit, hp ? hp->GetPercent() : 1.0f);
    if (armour) armour->Setup(unit, hp ? hp->GetDisplayArmourPercent() : 0.0f);
}

void SetBars(float percent, float armourPercent, const Ref<UI::HealthBar>& health, const Ref<UI::HealthBar>& armour) {
    if (health) health->SetPercents(percent);
    if (!armour) {
        if (health) health->Flash();
        return;
    }
    armour->SetPercents(armourPercent);
    // The flash goes to the bar that still protects the unit: with 0.3 armour left the armour bar
    // flashes, and once it is at 0 the health bar does.
    const Ref<UI::HealthBar>& flashed = armourPercent > 0 ? armour : health;
    if (flashed) flashed->Flash();
}

void CullBars(bool culled, const Ref<UI::HealthBar>& health, const Ref<UI::HealthBar>& armour) {
    if (health) health->SetCulled(culled);
    if (armour) armour->SetCulled(culled);
}

} // namespace

void HealthBarUIObject::OnCulledChanged(bool culled) {
    CullBars(culled, m_HealthBar, m_ArmourBar);
}

void PlayerUIObject::OnCulledChanged(bool culled) {
    CullBars(culled, m_HealthBar, m_ArmourBar);
}

void HealthBarUIObject::Awake() {
    UnitBehaviourWorldUIObject::Awake();
    if (m_PromotionIcon) m_PromotionIcon->SetEnabled(false);
}

void HealthBarUIObject::OnSetup(UnitWorldUIBehaviour& behaviour) {
    SetupBars(*m_Unit, m_HealthBar, m_ArmourBar);
    if (m_UnitName) m_UnitName->GetSceneObject()->SetActive(false);
    TryShow(!behaviour.OffUntilAttacked());
    // Takes back what an earlier `SetPromoted` left: the icon and the part of the fill kept clear
    // for it.
    if (m_PromotionIcon) {
        m_PromotionIcon->SetEnabled(false);
        if (m_HealthBar) m_HealthBar->SetZeroFillAmount(0);
        if (m_ArmourBar) m_ArmourBar->SetZeroFillAmount(0);
    }
    // Stands outside the icon's block because a promotion can recolour the health bar without an
    // icon.
    if (m_HealthBar) m_HealthBar->ResetColors();
}

void HealthBarUIObject::UpdateHealth(float percent, float armourPercent) {
    // Brings up bars that `OnSetup` kept hidden until the first attack.
    TryShow(true);
    SetBars(percent, armourPercent, m_HealthBar, m_ArmourBar);
}

void HealthBarUIObject::SetPromoted(const std::string& iconName, const Color& foreground, const Color& background) {
    if (m_PromotionIcon && !iconName.empty()) {
        SpriteLoaderBehaviour::LoadSprite(m_PromotionIcon, iconName);
        m_PromotionIcon->SetEnabled(true);
        // Only stores the new lower end; the fill takes it up at the next `SetPercents`. If the
        // icon covers 0.2, half health then fills 0.6.
        if (m_HealthBar) m_HealthBar->SetZeroFillAmount(m_PromotionIconCoverHealthPercent);
        if (m_ArmourBar) m_ArmourBar->SetZeroFillAmount(m_PromotionIconCoverHealthPercent);
    }
    // White in either colour means no recolouring. The armour bar keeps its colours in any case.
    if (foreground != Color::White && background != Color::White && m_HealthBar) {
        m_HealthBar->SetColors(foreground, background);
    }
}

// Unlike the bars over other units, this does not ask whether to stay off until attacked.
void PlayerUIObject::OnSetup(UnitWorldUIBehaviour&) {
    SetupBars(*m_Unit, m_HealthBar, m_ArmourBar);
    if (m_UltimateBar) m_UltimateBar->Setup(m_Unit);
    UpdateHealthText();
}

void PlayerUIObject::UpdateHealth(float percent, float armourPercent) {
    TryShow(true);
    if (m_HealthBar) m_HealthBar->GetSceneObject()->SetActive(true);
    if (m_ArmourBar) m_ArmourBar->GetSceneObject()->SetActive(true);
    SetBars(percent, armourPercent, m_HealthBar, m_ArmourBar);
    UpdateHealthText();
}

void PlayerUIObject::UpdateHealthText() {
    // With any of these missing, the text stays as it was.
    if (!m_HealthText || !m_Unit || !m_Unit->GetHealth()) return;
    m_HealthText->SetText(engine::ToString(m_Unit->GetHealth()->GetDisplayHealth()));
}
