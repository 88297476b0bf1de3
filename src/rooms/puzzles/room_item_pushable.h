#pragma once

#include <cstdint>
#include <vector>

#include "combat/units/unit_hooks.h"
#include "engine/physics/character_controller.h"
#include "rooms/items/room_item_data_ref.h"
#include "rooms/items/room_item_ref.h"
#include "rooms/puzzles/room_item_switch.h"
#include "rooms/traps/trap_effect_animator_controller.h"

class ActVarBehaviour;
class CombatUnit;
class SOActVar;

namespace Rooms {

class RoomItemPushableNodeNetwork;
class RoomItemPushablePillar;

/// A point of a pillar's track.
class RoomItemPushableNode : public RoomItem {
    QUOR_TYPE(RoomItemPushableNode);

public:
    virtual void SetNetwork(RoomItemPushableNodeNetwork& network) {}

protected:
    void OnSkinChanged() override {}
};

/// A node that is on while the pillar stands on it.
class RoomItemPushableNodeButton : public RoomItemPushableNode, public IRoomItemSwitch {
    QUOR_TYPE(RoomItemPushableNodeButton);

public:
    void SetNetwork(RoomItemPushableNodeNetwork& network) override;
    bool SwitchedOn() const override { return m_Switch; }
    const Ref<engine::Transform>& SwitchTransform() const override { return GetTransform(); }
    void SetSwitch(bool on);

protected:
    void OnInternalSetupAndSkinningComplete() override;
    void OnSkinChanged() override;

private:
    void Update() override;

    float m_SwitchThreshold = 0.2f;
    TrapEffectAnimatorController m_AnimatorController;
    Ref<RoomItemPushablePillar> m_Pillar;
    bool m_Switch = false;
    bool m_PillarOn = false;
};

class RoomItemPushablePillarRef : public RoomItemRef<RoomItemPushablePillar> {};
class RoomItemPushableNodeRefList : public RoomItemRefList<RoomItemPushableNode> {};

/// Ties a pillar to its chain of nodes, gives the pillar its segments and lays the visible track.
class RoomItemPushableNodeNetwork : public RoomItem {
    QUOR_TYPE(RoomItemPushableNodeNetwork);

public:
    const std::vector<Ref<RoomItemPushableNode>>& Links() const { return m_RuntimeLinks; }
    int Count() const { return static_cast<int>(m_RuntimeLinks.size()); }
    /// Throws outside 0 to `Count` - 1.
    const Ref<RoomItemPushableNode>& operator[](int index) const;
    const Ref<RoomItemPushablePillar>& Pillar() const { return m_RuntimePillar; }
    const std::vector<Ref<engine::SceneObject>>& TrackObjects() const { return m_TrackObjects; }

    void OnInitialize() override;
    void OnRoomSetup() override;
    void OnRoomPre() override;
    /// Lays the skin's track pieces along the nodes: ends at both ends, a corner or a straight at each inner node, and
    /// straights at each whole unit between nodes.
    void BuildTrack(const std::vector<Ref<RoomItemPushableNode>>& nodes);

protected:
    void OnSkinChanged() override;

private:
    void AddPiece(const Ref<engine::SceneObject>& prefab, Vector3 position, Quaternion rotation);
    void DestroyTrack();

    RoomItemPushablePillarRef m_PushablePillar;
    RoomItemPushableNodeRefList m_LinkedNodes;
    std::vector<Ref<RoomItemPushableNode>> m_RuntimeLinks;
    Ref<RoomItemPushablePillar> m_RuntimePillar;
    std::vector<Ref<engine::SceneObject>> m_TrackObjects;
};

/// A heavy pillar that slides along its network's track when a unit walks into it, and is put back onto the track
/// every frame.
class RoomItemPushablePillar : public RoomItem {
    QUOR_TYPE(RoomItemPushablePillar);

public:
    /// A straight piece of track between two consecutive nodes.
    struct Segment {
        Segment() = default;
        /// Its direction and length as they were when it was made.
        Segment(const Ref<RoomItemPushableNode>& n1, const Ref<RoomItemPushableNode>& n2);

        Vector3 P1() const { return N1->GetTransform()->Position(); }
        Vector3 P2() const { return N2->GetTransform()->Position(); }

        Ref<RoomItemPushableNode> N1;
        Ref<RoomItemPushableNode> N2;
        Vector3 Dir{0.0f};
        float Distance = 0;
    };

    static constexpr float PUSH_ALIGNMENT = 0.7072f;

    void OnRoomSetup() override;
    Color GizmoColor() const override { return {0, 0.4f, 0, 1}; }

    void SetNetwork(RoomItemPushableNodeNetwork& network);
    /// Slides along the chosen segment, away from the pusher, at a share of its move speed; never past the segment's
    /// end in the direction of motion.
    void Push(CombatUnit& pusher, const engine::ControllerColliderHit& hit);
    /// The segment under the pillar that lies within about 45° of `normal`, nearest first and the later on a tie.
    const Segment* ChooseSegment(Vector3 normal) const;
    void StartAnimation() { m_AnimatorController.OnStart(); }
    void StopAnimation() { m_AnimatorController.OnStop(); }
    const std::vector<Segment>& Segments() const { return m_Segments; }

protected:
    void OnInternalSetupAndSkinningComplete() override;
    void OnSkinChanged() override;

private:
    void Update() override;
    void Move(Vector3 motion);

    float m_PercentPlayerSpeed = 0.5f;
    TrapEffectAnimatorController m_AnimatorController;
    std::vector<Segment> m_Segments;
    Ref<engine::CharacterController> m_Controller;
};

} // namespace Rooms

/// The layout entry of a pillar network: its nodes in track order and its pillar.
class RoomItemPushableNodeDataRef : public Rooms::RoomItemDataRef {
    QUOR_TYPE(RoomItemPushableNodeDataRef);

public:
    const std::vector<int32_t>& LinkIDs() const { return m_LinkIDs; }
    int32_t PillarID() const { return m_PillarID; }
    void EditorSetLinks(const Rooms::RoomItemPushablePillarRef& pillar,
                        const Rooms::RoomItemPushableNodeRefList& links);

    std::vector<int32_t> m_LinkIDs;
    int32_t m_PillarID = Rooms::RoomItem::INVALID_ID;
};

/// Lets a unit push pillars: a move of its character controller into a pillar pushes it, and marks the unit as
/// pushing for its act graphs.
class PushPillarBehaviour : public engine::Behaviour, public IInitializeUnit, public engine::IControllerHitListener {
    QUOR_TYPE(PushPillarBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

private:
    Ref<SOActVar> m_PushingActVar;
    Ref<CombatUnit> m_Unit;
    Ref<ActVarBehaviour> m_Vars;
};
