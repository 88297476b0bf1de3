#pragma once

#include <cstdint>

#include "engine/physics/collider.h"
#include "rooms/items/room_item_data_ref.h"
#include "rooms/items/room_item_ref.h"

class CombatUnit;
class TeleportActive;

class RoomItemTeleporter;

/// The far end of a teleporter.
class RoomItemTeleporterRef : public Rooms::RoomItemRef<RoomItemTeleporter> {};

/// One end of a pair: a unit of an allowed team that steps in is carried to the other end, in a jump at the end of the
/// teleport time or in a glide, with the player's input blocked meanwhile; then both ends may rest for a cooldown.
/// No teleporter works before the room is Active, and a destination ignores the unit that arrived until it leaves.
class RoomItemTeleporter : public Rooms::RoomItem, public engine::ITriggerListener {
    QUOR_TYPE(RoomItemTeleporter);

public:
    void OnInitialize() override;
    void OnRoomActive() override;
    Color GizmoColor() const override { return {1, 0.5f, 0, 1}; }

    /// The arriving unit is ignored until some unit leaves this end.
    void TeleportingTo();
    /// Rests, hiding the cooldown object, when there is such an object and a cooldown.
    void TriggerCooldown();

    void OnTriggerEnter(const Ref<engine::Collider>& other) override;
    void OnTriggerExit(const Ref<engine::Collider>& other) override;

    const Ref<RoomItemTeleporter>& CounterPart() const { return m_CounterPart.Item(); }
    bool IsTriggered() const { return m_Triggered; }
    bool IsDeactivated() const { return m_Deactivated; }
    bool IsOnCooldown() const { return m_OnCooldown; }

protected:
    void OnSkinChanged() override {}

private:
    void Update() override;
    void Arrive();
    /// The unit went during its teleport: the input comes back and both ends rest as after an arrival.
    void AbandonTeleport();
    void EndProcess();
    bool IsAllowed(const CombatUnit& unit) const;

    RoomItemTeleporterRef m_CounterPart;
    float m_Cooldown = -1;
    Ref<TeleportActive> m_Action;
    float m_TeleportTime = 0;
    Ref<engine::SceneObject> m_ToggleObjectOnCooldown;
    /// One bit per team, 1 shifted left by the team's value.
    int32_t m_Team = 2;
    bool m_ConstantMove = false;

    float m_CooldownTimer = 0;
    float m_TeleportTimer = 0;
    bool m_Triggered = false;
    bool m_Deactivated = true;
    bool m_OnCooldown = false;
    Ref<CombatUnit> m_TeleportTarget;
    Ref<TeleportActive> m_InstancedAction;
};

/// The layout entry of a teleporter: its destination and its cooldown.
class RoomItemTeleporterDataRef : public Rooms::RoomItemDataRef {
    QUOR_TYPE(RoomItemTeleporterDataRef);

public:
    /// 0 names no item.
    int32_t m_CounterPartID = 0;
    float m_CooldownTime = 0;
};
