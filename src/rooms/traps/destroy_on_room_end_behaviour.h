#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "run/battle_message.h"

/// Removes its scene object when the room ends (Post), or when the next room begins to be set up, so that what a room
/// left behind outlives the room's own teardown and goes before the next room. A trap is disarmed at that moment and
/// shrinks away over `TRAP_SHRINK_SECONDS` before it goes, so that the hero sees it stop and leave rather than blink
/// out.
class DestroyOnRoomEndBehaviour : public engine::Behaviour {
    QUOR_TYPE(DestroyOnRoomEndBehaviour);

public:
    enum class Trigger { OnRoomEnd = 0, OnRoomTeardown = 1 };

    static constexpr float TRAP_SHRINK_SECONDS = 0.5f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    Routine ShrinkAway();

    Trigger m_Trigger = Trigger::OnRoomTeardown;
};
