/*
 * Lists the game states, combined ones such as `InGame` included, as flags.
 */
#include "core/states/game_state.h"

#include "engine/reflect/register.h"

QUOR_FLAG_ENUM(GameState, None, MainMenu, Battle, Sandbox, Login, Profiling, AccountLink, BattleOrSandbox, InGame, All);
