#pragma once

#include <string>

#include "combat/player/world_ui/unit_world_ui_object.h"
#include "engine/base/color.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class UltimateBarUIObject;

namespace UI {
class HealthBar;
}

/// The bars that hang over a unit: health, and armour when the template has one. They stay hidden until the unit is
/// first hurt when its world UI says so, and carry an elite's icon once the unit is promoted.
class HealthBarUIObject : public UnitBehaviourWorldUIObject, public IHealthBarUIObject {
    QUOR_TYPE(HealthBarUIObject);

public:
    void UpdateHealth(float percent, float armourPercent) override;
    void SetPromoted(const std::string& iconName, const Color& foreground, const Color& background);
    const Ref<UI::HealthBar>& GetHealthBar() const { return m_HealthBar; }

    bool CullsOffScreen() const override { return true; }

protected:
    void Awake() override;
    void OnSetup(UnitWorldUIBehaviour& behaviour) override;
    void OnCulledChanged(bool culled) override;

    Ref<UI::HealthBar> m_HealthBar;
    /// May be missing: then nothing concerns it, the promotion neither.
    Ref<UI::HealthBar> m_ArmourBar;
    Ref<engine::Text> m_UnitName;
    Ref<engine::Image> m_PromotionIcon;
    /// The part of the fill that the icon covers.
    float m_PromotionIconCoverHealthPercent = 0;
};

/// The hero's bars over her head.
class PlayerHealthBarUIObject : public HealthBarUIObject {
    QUOR_TYPE(PlayerHealthBarUIObject);
};

/// The hero's own bar: health, armour and the health number.
class PlayerUIObject : public UnitBehaviourWorldUIObject, public IHealthBarUIObject {
    QUOR_TYPE(PlayerUIObject);

public:
    void UpdateHealth(float percent, float armourPercent) override;
    void UpdateHealthText();
    const Ref<UI::HealthBar>& GetHealthBar() const { return m_HealthBar; }
    bool CullsOffScreen() const override { return true; }

protected:
    void OnSetup(UnitWorldUIBehaviour& behaviour) override;
    void OnCulledChanged(bool culled) override;

    Ref<UI::HealthBar> m_HealthBar;
    Ref<UI::HealthBar> m_ArmourBar;
    Ref<UltimateBarUIObject> m_UltimateBar;
    Ref<engine::Text> m_HealthText;
};
