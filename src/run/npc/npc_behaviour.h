#pragma once

#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class Animator;
}
class ActTreeBehaviour;
class Npc;

/// Sits on an NPC's art in the room and plays its four presentation states (idle, active, collect, inactive) as one
/// trigger each: on the art's act tree when it has one, else on its animator. Rooms without enemies use their own
/// idle and active triggers.
class NpcBehaviour : public engine::Behaviour {
    QUOR_TYPE(NpcBehaviour);

public:
    /// Throws for no NPC.
    void Setup(const Ref<Npc>& npc);
    void SetActiveState();
    void SetCollectState();
    void SetInactiveState();
    /// Only a room of a run whose properties say it has no mobs.
    static bool IsRoomEmpty();
    void SetTrigger(const std::string& name);
    void ResetTriggers();
    const Ref<Npc>& BoundNpc() const { return m_Npc; }

private:
    void Awake() override;

    Ref<ActTreeBehaviour> m_ActTree;
    Ref<engine::Animator> m_Animator;
    std::string m_EmptyRoomIdleTriggerName;
    std::string m_EmptyRoomActiveTriggerName;
    std::string m_NonEmptyRoomIdleTriggerName;
    std::string m_NonEmptyRoomActiveTriggerName;
    std::string m_CollectTriggerName;
    std::string m_InactiveTriggerName;
    Ref<Npc> m_Npc;
};
