/*
 * Passes static questions about the game state on to the manager that was installed last, holding
 * it by a strong reference while it answers.
 */
#include "core/states/game_states.h"

#include "engine/base/ref.h"

namespace {

constinit Weak<IGameStates> s_Installed;

} // namespace

void IGameStates::Install(IGameStates& states) {
    s_Installed = &states;
}

GameState IGameStates::GetGameState() {
    const Ref<IGameStates> states = s_Installed.Lock();
    return states ? states->CurrentGameState() : GameState::None;
}

bool IGameStates::IsInternetRequired() {
    const Ref<IGameStates> states = s_Installed.Lock();
    return states && states->NeedsInternet();
}
