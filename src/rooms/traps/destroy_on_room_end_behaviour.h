#pragma once

#include "engine/scene/behaviour.h"
#include "run/battle_message.h"

/// Removes its scene object when the room ends (Post), or when the next room begins to be set up, so that what a room
/// left behind outlives the room's own teardown and goes before the next room.
class DestroyOnRoomEndBehaviour : public engine::Behaviour {
    QUOR_TYPE(DestroyOnRoomEndBehaviour);

public:
    enum class Trigger { OnRoomEnd = 0, OnRoomTeardown = 1 };

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);

    Trigger m_Trigger = Trigger::OnRoomTeardown;
};
