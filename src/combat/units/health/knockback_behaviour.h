#pragma once

#include "combat/units/unit_hooks.h"
#include "data/values/so_value.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

namespace engine {
class CharacterController;
}

class HitInstance;

/// Pushes its unit back along the hit's normal once enough knockback power has piled up, and plays the push out over
/// the following late updates.
class KnockbackBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(KnockbackBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;
    /// `power` and `distance` are the knockback effect's values, read with the hit's giver stats.
    void ApplyKnockback(const HitInstance& hit, float power, float distance);
    void ToggleKnockback(bool state) { m_CanBeKnockedBack = state; }
    float Resistance() const { return m_Resistance; }
    Vector3 Offset() const { return m_Offset; }

private:
    void Update() override;
    void LateUpdate() override;

    // What the update reads every frame comes first, beside the behaviour's own fields, then what the late update
    // reads.
    float m_Resistance = 0;
    SOFloat m_PowerResistRegenPerSec{0.25f};
    SOFloat m_PowerResistance{4};
    Vector3 m_Offset{0};
    SOFloat m_KnockbackSpeed{20};
    Ref<engine::CharacterController> m_Controller;
    SOFloat m_DistReductionPct{0};
    bool m_CanBeKnockedBack = true;
};
