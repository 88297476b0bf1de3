#include "rooms/traps/destroy_on_room_end_behaviour.h"

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

void DestroyOnRoomEndBehaviour::OnEnable() {
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &DestroyOnRoomEndBehaviour::OnRoomStateChanged));
}

void DestroyOnRoomEndBehaviour::OnDisable() {
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &DestroyOnRoomEndBehaviour::OnRoomStateChanged));
}

void DestroyOnRoomEndBehaviour::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    const bool ends = (data.State == RoomStates::Post && m_Trigger == Trigger::OnRoomEnd) ||
                      (data.State == RoomStates::SettingUp && m_Trigger == Trigger::OnRoomTeardown);
    if (ends && GetSceneObject()) Destroy(GetSceneObject());
}

QUOR_ENUM(DestroyOnRoomEndBehaviour::Trigger, OnRoomEnd, OnRoomTeardown);

QUOR_REGISTER(DestroyOnRoomEndBehaviour) {
    QUOR_FIELDS(m_Trigger);
}
