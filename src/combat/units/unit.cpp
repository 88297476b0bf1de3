/*
 * Holds a unit's identity, stats and model, and delays its destruction. `Initialize` fills in what
 * the accessors read, and until then `Stats` throws while the name and properties fall back to
 * empty defaults. The model is attached and detached separately, so a unit may have none.
 * `SafeDestroy` only raises flags, which `LateUpdate` acts on.
 */
#include "combat/units/unit.h"

#include <stdexcept>

#include "combat/stats/applied_stats.h"
#include "combat/units/presentation/unit_model_behaviour.h"
#include "combat/units/unit_data.h"
#include "core/logging/debug_util.h"
#include "core/logging/str.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(Unit) {}

void Unit::Initialize(int unitID, const Ref<UnitData>& data, const Ref<AppliedStats>& stats, Team team) {
    m_Data = data;
    m_ID = unitID;
    m_Stats = stats;
    m_StatsRecord = stats;
    m_Allegiance.Initialize(team);
}

const Ref<AppliedStats>& Unit::Stats() const {
    if (m_StatsRecord.IsEmpty()) throw std::logic_error("Unit.Stats: the unit has no stats before it is initialised");
    return m_StatsRecord;
}

const std::string& Unit::GetUnitName() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return m_Data ? m_Data->ID() : none;
}

UnitProperty Unit::Properties() const {
    // Properties added at run time stay on the unit and are merged on each read, which leaves the
    // row untouched for other units.
    return (m_Data ? m_Data->Properties() : UnitProperty::None) | m_AddedProperties;
}

// The model must not be null. Its local position and rotation are reset after the parent changes,
// but its local scale is not set here.
void Unit::AssignModel(const Ref<UnitModelBehaviour>& model) {
    m_Model = model;
    const Ref<engine::Transform>& transform = model->GetTransform();
    transform->SetParent(GetTransform(), false);
    transform->SetLocalPosition({});
    transform->SetLocalRotation(engine::Euler(0, 0, 0));
}

Ref<UnitModelBehaviour> Unit::DeassignModel() {
    const Ref<UnitModelBehaviour> model = std::exchange(m_Model, nullptr);
    if (model) model->GetTransform()->SetParent(nullptr, true);
    return model;
}

bool Unit::IsModelVisible() const {
    return m_Model && m_Model->IsVisible();
}

void Unit::SetModelVisible(bool visible) {
    if (m_Model) m_Model->SetVisible(visible);
    Core::DebugUtil::Log(Name(), ".Unit.SetModelVisible() ", visible ? "True" : "False", ".");
}

void Unit::SafeDestroy() {
    if (m_SafeDestroy) return;
    // This flag is never lowered, which is what makes repeated requests harmless.
    m_SafeDestroy = true;
    m_SafeDestroyNextFrame = true;
}

void Unit::LateUpdate() {
    UpdateSafeDestroy();
}

void Unit::UpdateSafeDestroy() {
    // The first late update after a request only lowers this flag; the next one finds it down with
    // `m_SafeDestroy` still up, and destroys the object.
    if (m_SafeDestroyNextFrame) {
        m_SafeDestroyNextFrame = false;
    } else if (m_SafeDestroy) {
        Destroy(GetSceneObject());
    }
}

std::string Unit::StatDebugName() const {
    return GetSceneObject()->Name();
}

std::vector<std::string> Unit::StatDebugLines() const {
    return {Concat("ID: ", m_ID), Concat("Team: ", EnumName(GetTeam()))};
}
