#pragma once

#include <string_view>
#include <vector>

#include "combat/units/unit_hooks.h"
#include "engine/gfx/material.h"
#include "engine/scene/behaviour.h"
#include "fx/colors/rim_color.h"

class HitInstance;

/// Writes a unit's rim highlight into every material of its model: the flash of its last hit plus the highlights of
/// its statuses. While nothing is active the materials keep the colours written last.
class ShaderAnimationBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(ShaderAnimationBehaviour);

public:
    static constexpr std::string_view HIT_INNER = engine::Material::HitInnerProperty;
    static constexpr std::string_view HIT_OUTTER = engine::Material::HitOuterProperty;
    static constexpr std::string_view HIT_FADE = engine::Material::HitFadeProperty;

    /// For every hit shown on a unit: a landed hit whose asset names a rim flash restarts the unit's flash with it.
    static void HitEffect(CombatUnit& unit, const HitInstance& hit);

    /// Where status highlights are started and stopped: the next update looks at them again.
    RimMixerStack& Status() {
        m_MayShow = true;
        return m_StatusEffects;
    }
    const std::vector<Ref<engine::Material>>& Materials() const { return m_Materials; }

    void OnInitializeUnit(CombatUnit& unit) override;

private:
    void Update() override;

    /// Some highlight may be active: set as one starts, cleared by the update that finds them all idle. While it is
    /// clear, an update reads nothing beyond this, the first field, rather than a line of each mixer.
    bool m_MayShow = false;
    std::vector<Ref<engine::Material>> m_Materials;
    RimColorMixer m_HitMixer;
    RimMixerStack m_StatusEffects;
};
