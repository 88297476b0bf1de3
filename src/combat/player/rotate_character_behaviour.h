#pragma once

#include <optional>

#include "combat/units/unit_hooks.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Transform;
}

/// Turns a unit towards an object or a direction at a limited speed, or so that it arrives within a given time. With
/// a locator, it aims that point of the unit at the target in place of the unit's centre.
class RotateCharacterBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(RotateCharacterBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;

    void SetAllowed(bool allowed, float duration, const Ref<engine::Transform>& locator,
                    const Ref<engine::Transform>& target);
    void SetAllowed(bool allowed, Vector3 targetDir, float duration, const Ref<engine::Transform>& locator);
    /// Replaces the normal speed while above 0.
    void SetOverrideSpeed(float degreesPerSecond) { m_OverrideDegreesPerSecond = degreesPerSecond; }
    bool IsAllowed() const { return m_Allowed; }

    /// The direction that aims the locator's forward through the target, for a unit facing `forward`. Without room
    /// for the correction (a target on the unit, or a locator at its centre) it gives `toTarget` unchanged.
    static Vector3 CorrectForLocator(Vector3 toTarget, Vector3 forward, Vector3 locatorOffset, Vector3 locatorForward);

protected:
    void Update() override;

private:
    float m_DegreesPerSecond = 180;
    bool m_AllowedByDefault = false;
    Ref<CombatUnit> m_Unit;
    float m_OverrideDegreesPerSecond = -1;
    Ref<engine::Transform> m_Transform;
    Ref<engine::Transform> m_Locator;
    Ref<engine::Transform> m_Target;
    std::optional<Vector3> m_TargetDir;
    float m_TimeLeft = -1;
    bool m_Allowed = false;
};
