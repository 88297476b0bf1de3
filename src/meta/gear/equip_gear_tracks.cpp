/*
 * Lets act graphs drive the worn parts that EquipGearBehaviour holds. One track passes its start
 * and end states on as calls on a slot, and the other collects the slot's parts when it starts and
 * tints them. Neither creates parts, so the gear must have been equipped before the tracks play.
 */
#include "meta/gear/equip_gear_tracks.h"

#include "combat/units/combat_unit.h"
#include "data/authoring/validate_attributes.h"
#include "engine/gfx/material.h"
#include "engine/gfx/skinned_mesh_renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "meta/gear/equip_gear_behaviour.h"
#include "meta/gear/gear_data.h"

QUOR_ENUM(EquipGearTrack::State, None, Equip, Unequip, Hide);

QUOR_REGISTER(EquipGearTrack) {
    QUOR_FIELD(m_Slot).Mark(Data::Validate::String::ForeignKey<GearSlotDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_OnStart, m_OnEnd);
}

QUOR_REGISTER(AddEquipmentShaderTrack) {
    QUOR_FIELD(m_Slot).Mark(Data::Validate::String::ForeignKey<GearSlotDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_Color);
}

ActTrack::EndEventType EquipGearTrack::GetEndEventType() const {
    // With the default end state `Unequip` the track asks for an end event at its end time; with
    // `None` it asks for none.
    return m_OnEnd == State::None ? EndEventType::NoEndEvent : EndEventType::EndTime;
}

bool EquipGearTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!GOTrack::OnInitialize(defaultParams)) return false;
    m_Gear = m_SceneObject->GetComponent<EquipGearBehaviour>();
    // A behaviour added here has no parts yet, so the state calls do nothing until gear is
    // equipped through it.
    if (!m_Gear) m_Gear = m_SceneObject->AddComponent<EquipGearBehaviour>();
    return true;
}

void EquipGearTrack::UpdateState(State state) {
    if (!m_Gear) return;
    switch (state) {
        case State::Equip: m_Gear->SetEquiped(m_Slot, true); break;
        case State::Unequip: m_Gear->SetEquiped(m_Slot, false); break;
        case State::Hide: m_Gear->SetShown(m_Slot, false); break;
        case State::None: break;
    }
}

bool AddEquipmentShaderTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    // The slot may be left blank in the data, but then there is nothing to tint and the track
    // refuses to start.
    if (!UnitTrack::OnInitialize(defaultParams) || m_Slot.empty()) return false;
    m_GearBehaviour = m_Unit->GetSharedComponent<EquipGearBehaviour>();
    return static_cast<bool>(m_GearBehaviour);
}

void AddEquipmentShaderTrack::OnStart() {
    // The look-up below appends, so without this a second start would hold the parts of the first
    // one too.
    m_Instances.clear();
    if (!m_GearBehaviour) return;
    m_GearBehaviour->GetGearInstancesInSlot(m_Slot, m_Instances);
    ChangeMaterialColor();
}

void AddEquipmentShaderTrack::ChangeMaterialColor() {
    for (const Ref<engine::SceneObject>& instance : m_Instances) {
        if (!instance) continue;
        const Ref<engine::SkinnedMeshRenderer> renderer =
            instance->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
        // Parts without a skinned mesh renderer keep their look.
        if (renderer) renderer->GetMaterial()->SetColor(engine::Material::EmissionMapProperty, m_Color);
    }
}
