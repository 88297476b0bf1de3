#include "combat/player/world_ui/unit_world_ui_object.h"

#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/units/combat_unit.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(UnitWorldUIObject) {
    type.Abstract();
    QUOR_FIELDS(m_Floating);
}

QUOR_REGISTER(UnitBehaviourWorldUIObject) {
    type.Abstract();
    QUOR_FIELDS(m_CanShow, m_Show);
}

Vector3 UnitWorldUIObject::GetOffset() const {
    const Vector3 position = WorldUIObject::GetOffset();
    if (!HasSubject()) return position;
    KeepLift();
    return position + m_LiftOffset + Vector3(0, m_LiftHeight, 0);
}

void UnitWorldUIObject::KeepLift() const {
    const uint64_t edition = CombatUnit::WorldUIEdition();
    if (m_LiftEdition == edition) return;
    m_LiftHeight = m_Floating ? m_Unit->GetExtents().y : 0;
    m_LiftOffset = m_Unit->GetWorldUIOffset();
    // The edition rises as an offset behaviour is torn down, while its reference still holds: what is read of it
    // until that is over is not kept.
    const Ref<UnitWorldUIOffsetBehaviour>& offset = m_Unit->WorldUIOffsetBehaviour();
    m_LiftEdition = offset && offset->Ending() ? 0 : edition;
}

void UnitBehaviourWorldUIObject::Setup(UnitWorldUIBehaviour& behaviour) {
    UnitWorldUIObject::Setup(behaviour.Unit());
    OnSetup(behaviour);
}

void UnitBehaviourWorldUIObject::SetCanShow(bool canShow) {
    m_CanShow = canShow;
    ApplyShown();
}

void UnitBehaviourWorldUIObject::TryShow(bool show) {
    m_Show = show;
    ApplyShown();
}

void UnitBehaviourWorldUIObject::ApplyShown() {
    const bool active = m_Show && m_CanShow;
    if (!GetSceneObject() || GetSceneObject()->ActiveSelf() == active) return;
    GetSceneObject()->SetActive(active);
    // The manager's pass leaves hidden objects where they were.
    if (active) PlaceNow();
}
