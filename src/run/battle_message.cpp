/*
 * Registers the names of both room enums with the reflection layer.
 */
#include "run/battle_message.h"

#include "engine/reflect/register.h"

QUOR_ENUM(RoomStates, Inactive, SettingUp, Pre, Active, Complete, Post, Teardown);
QUOR_ENUM(RoomEvent, UnloadRoom, StartRoom, PlayerDeath);
