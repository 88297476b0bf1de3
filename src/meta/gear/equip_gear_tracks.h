#pragma once

#include <string>
#include <vector>

#include "act/graph/act_track.h"
#include "combat/enemies/ai_tree_behaviour.h"

class EquipGearBehaviour;

/// Shows, hides or moves the parts of one worn slot while its node plays: in hand at the start, at rest at the end by
/// default. An end state of `None` leaves the parts as the start left them, and the track then has no end.
class EquipGearTrack : public GOTrack {
    QUOR_TYPE(EquipGearTrack);

public:
    enum class State { None = 0, Equip = 1, Unequip = 2, Hide = 3 };

    EndEventType GetEndEventType() const override;
    Color _EditorGetColor() const override { return TrackColors::Animation; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override { UpdateState(m_OnStart); }
    void OnEnd() override { UpdateState(m_OnEnd); }
    void OnInterrupted() override { UpdateState(m_OnEnd); }

private:
    void UpdateState(State state);

    std::string m_Slot;
    State m_OnStart = State::Equip;
    State m_OnEnd = State::Unequip;
    Ref<EquipGearBehaviour> m_Gear;
};

/// Tints the parts of one worn slot with an emission colour when it starts, on the renderers of their skinned meshes.
class AddEquipmentShaderTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(AddEquipmentShaderTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return TrackColors::FX; }

protected:
    /// Fails without a slot key or when the unit wears nothing.
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override;

private:
    void ChangeMaterialColor();

    std::string m_Slot;
    Color m_Color{0, 0, 0, 1};
    Ref<EquipGearBehaviour> m_GearBehaviour;
    std::vector<Ref<engine::SceneObject>> m_Instances;
};
