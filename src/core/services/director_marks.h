#pragma once

#include "core/services/director.h"
#include "core/states/game_state.h"

/// A mark that ties a service to some game states. Inherited.
class GameStateDirectorMark {
public:
    explicit GameStateDirectorMark(GameState validState) : m_ValidState(validState) {}

    bool IsValid(GameState gameState) const { return HasFlag(m_ValidState, gameState); }

private:
    GameState m_ValidState;
};

/// The service is created on entering these states: `type.Mark(GameStateDirectorCreate{GameState::Login})`.
struct GameStateDirectorCreate : GameStateDirectorMark {
    using GameStateDirectorMark::GameStateDirectorMark;
};

/// The service is kept on entering these states. One with neither this nor `PersistentDirector` is destroyed by
/// every change of state.
struct GameStateDirectorPersist : GameStateDirectorMark {
    using GameStateDirectorMark::GameStateDirectorMark;
};

struct LoginGameStateDirectorPersist : GameStateDirectorPersist {
    LoginGameStateDirectorPersist() : GameStateDirectorPersist(GameState::InGame | GameState::Login) {}
};

/// A service that hears of its end by a change of state while all others still exist.
class IPreDestroyDirector : public virtual Object {
public:
    virtual void OnPreDestroy() = 0;
};

/// A service that hears when all services of the state that created it exist.
class IPostCreateDirector : public virtual Object {
public:
    virtual void OnPostCreate() = 0;
};

/// A service that every change of state waits for, however it was created.
class ILoadingDirector : public virtual Object {
public:
    virtual void StartLoading(GameState gameState, const Ref<Object>& gameStateContext) = 0;
    /// Asked once a frame, from the frame after `StartLoading`, until it is true.
    virtual bool IsLoadingDone() = 0;
};
