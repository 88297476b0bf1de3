#pragma once

#include <cstdint>

#include "engine/reflect/enum.h"

/// The client is in exactly one of these at a time; the combinations serve tests and director marks. `HasFlag` asks
/// whether a combination contains a state, and every combination contains `None`.
enum class GameState : int32_t {
    None = 0,
    MainMenu = 1,
    Battle = 2,
    Sandbox = 4,
    Login = 8,
    Profiling = 16,
    AccountLink = 32,
    BattleOrSandbox = Battle | Sandbox,
    InGame = MainMenu | Battle | Sandbox,
    All = INT32_MAX,
};
QUOR_FLAG_OPERATORS(GameState);
