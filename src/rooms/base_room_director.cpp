/*
 * Registers each director with the room controller on creation, so a subclass overriding
 * `OnCreate` must call this one too.
 */
#include "rooms/base_room_director.h"

#include "engine/reflect/register.h"
#include "rooms/room_controller.h"

void BaseRoomDirector::OnCreate() {
    Director::GetOrCreate<Rooms::RoomController>()->RegisterControllable(this);
}

QUOR_REGISTER(BaseRoomDirector) {
    type.Abstract().Mark(GameStateDirectorCreate{GameState::BattleOrSandbox});
}
