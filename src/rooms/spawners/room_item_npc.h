#pragma once

#include <string>

#include "rooms/items/room_item.h"
#include "run/room_locks.h"

namespace engine {
class BoxCollider;
class Collider;
} // namespace engine

class GameMenu;
class Npc;
class OutterTriggerBehavior;
class NpcBehaviour;
class NpcReward;

namespace Rooms {

class NpcMenuGate;

/// A visible NPC of a room. It asks the run's NPC service for an NPC of its encounter group, holds the room's exit
/// until the NPC's menu hands back an outcome and is closed, and records that outcome in the run.
class RoomItemNPCBase : public RoomItem, public IGateLock {
    QUOR_TYPE(RoomItemNPCBase);

public:
    const Ref<Npc>& NPC() const { return m_Npc; }
    const std::string& NpcEncounterID() const { return m_NpcEncounterID; }
    void SetNpcEncounterID(std::string id) { m_NpcEncounterID = std::move(id); }
    void SetRequestNpcOnRoomEnd(bool atEnd) { m_RequestNpcOnRoomEnd = atEnd; }

    void NPCSetup();
    /// Opens the NPC's menu; an NPC without a menu logs it and releases the exit.
    void Trigger();
    void OnRewardCollected(const Ref<NpcReward>& reward);
    void OnNpcAction(const std::string& action);

    void OnRoomPre() override;
    void OnRoomComplete() override;

protected:
    virtual void OnNPCSetup() {}
    virtual void OnTriggered() {}
    virtual void OnNPCOutcome() {}
    void OnSkinChanged() override {}
    void OnDestroy() override;
    void ReleaseGate();

    std::string m_NpcEncounterID;
    float m_OutterTriggerMultiplier = 1.1f;
    bool m_RequestNpcOnRoomEnd = false;
    Ref<Npc> m_Npc;

private:
    Ref<NpcMenuGate> m_MenuGate;
};

/// An NPC figure that the hero walks into, once the room is complete, to open its menu.
class RoomItemNpc : public RoomItemNPCBase {
    QUOR_TYPE(RoomItemNpc);

public:
    void FinishTriggering();
    void OnOutterTriggerAction(const std::string& npcId);
    void OnRoomComplete() override;
    const Ref<engine::Collider>& NpcCollider() const { return m_Collider; }
    const Ref<NpcBehaviour>& Behaviour() const { return m_NpcBehaviour; }

protected:
    void Awake() override;
    void OnNPCSetup() override;
    void OnNPCOutcome() override;

private:
    void OnColliderEntered(const Ref<engine::Collider>& other);
    /// Whether the collider is one of the NPC's two boxes, which touch each other by where they stand: neither is
    /// anyone coming near, so neither reports the other.
    bool IsOwnBox(const Ref<engine::Collider>& other) const;
    bool IsReachVisitor(const Ref<engine::Collider>& other) const;

    Ref<engine::Collider> m_Collider;
    Ref<NpcBehaviour> m_NpcBehaviour;
    Ref<OutterTriggerBehavior> m_Reach;
};

/// An NPC without a figure: its menu opens by itself a moment after the room is complete.
class RoomItemNpcInstant : public RoomItem, public IGateLock {
    QUOR_TYPE(RoomItemNpcInstant);

public:
    const Ref<Npc>& NPC() const { return m_Npc; }
    void SetNpcEncounterID(std::string id) { m_NpcEncounterID = std::move(id); }
    void OnRewardCollected(const Ref<NpcReward>& reward);

    void OnRoomPre() override;
    void OnRoomComplete() override;

protected:
    void OnSkinChanged() override {}
    void OnDestroy() override;

private:
    Routine OpenMenuDelay();
    void ReleaseGate();

    std::string m_NpcEncounterID;
    float m_MenuOpenDelay = 1;
    Ref<Npc> m_Npc;
    Ref<NpcMenuGate> m_MenuGate;
};

} // namespace Rooms
