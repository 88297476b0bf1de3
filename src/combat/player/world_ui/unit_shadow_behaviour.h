#pragma once

#include <vector>

#include "combat/units/unit_hooks.h"
#include "engine/scene/behaviour.h"

class UnitModelBehaviour;

/// A copy of the unit's model that only casts its shadow, posed like the model in every frame and leaning towards the
/// room's shadow light, so that the shadow keeps its shape. Without shadows of the main light it takes itself away.
class UnitShadowBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(UnitShadowBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;
    const Ref<UnitModelBehaviour>& ShadowModel() const { return m_ShadowModel; }

private:
    void LateUpdate() override;

    Ref<CombatUnit> m_Unit;
    Ref<UnitModelBehaviour> m_ShadowModel;
    /// Paired by index.
    std::vector<Ref<engine::Transform>> m_SourceBones;
    std::vector<Ref<engine::Transform>> m_ShadowBones;
};
