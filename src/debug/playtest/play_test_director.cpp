/*
 * Runs a play test by forwarding game events to its configuration. A start component creates the
 * director, waits for the configuration to initialise and then loads the game's start scene. From
 * then on the director passes state transitions, loading and room changes to the configuration,
 * and does without it where none is set. Loading runs as a separate task whose end is reported
 * through a flag.
 */
#include "debug/playtest/play_test_director.h"

#include "core/tasks/task_manager.h"
#include "core/util/util.h"
#include "debug/playtest/so_play_test_config.h"
#include "engine/assets/scene_loader.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(PlayTestDirector) {
    type.Mark(PersistentDirector{});
}

QUOR_REGISTER(PlayTestStart) {
    QUOR_FIELD(m_Config).Mark(engine::Required{});
}

void PlayTestDirector::OnCreate() {
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                     Bind(this, &PlayTestDirector::OnGameStateTranstionFinished));
    BattleMessage::RegisterAction(BattleMessage::Type::RoomStateChanged,
                                  Bind(this, &PlayTestDirector::OnRoomStateChanged));
}

void PlayTestDirector::OnDestroy() {
    // Removes the same bindings that OnCreate added, so no message reaches a destroyed director.
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                       Bind(this, &PlayTestDirector::OnGameStateTranstionFinished));
    BattleMessage::DeregisterAction(BattleMessage::Type::RoomStateChanged,
                                    Bind(this, &PlayTestDirector::OnRoomStateChanged));
}

std::string PlayTestDirector::Name() const {
    return m_Config ? m_Config->Name() : std::string();
}

Routine PlayTestDirector::Initialize(Ref<SOPlayTestConfig> config) {
    // Set before the wait, so messages that arrive during initialisation already reach the
    // configuration.
    m_Config = config;
    co_await config->Initialize();
}

bool PlayTestDirector::TryHijackGameStateTransition(GameState enteringGameState,
                                                    const Ref<Object>& enteringGameStateContext,
                                                    GameState& hijackedState, Ref<Object>& hijackedStateContext) {
    // The outputs are cleared first, so without a configuration the caller gets false, None and
    // null.
    hijackedState = GameState::None;
    hijackedStateContext = nullptr;
    return m_Config && m_Config->TryHijackGameStateTransition(enteringGameState, enteringGameStateContext,
                                                              hijackedState, hijackedStateContext);
}

void PlayTestDirector::StartLoading(GameState gameState, const Ref<Object>& gameStateContext) {
    // Cleared here as well as in the routine, so a caller that checks right after this call cannot
    // see the previous load's true, even if the task has not run yet.
    m_LoadingDone = false;
    Core::TaskManager::Instance()->CreateTask(LoadGameState(gameState, gameStateContext))->Start();
}

// The context is taken by value, so the routine holds its own reference across the wait.
Routine PlayTestDirector::LoadGameState(GameState gameState, Ref<Object> gameStateContext) {
    m_LoadingDone = false;
    // With no configuration there is nothing to wait for, and loading counts as done at once.
    if (m_Config) co_await m_Config->OnGameStateTransition(gameState, gameStateContext);
    m_LoadingDone = true;
}

void PlayTestDirector::OnGameStateTranstionFinished(const GameStateMessage::StateChange& msg) {
    if (m_Config) m_Config->OnGameStateTranstionFinished(msg);
}

void PlayTestDirector::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    if (m_Config) m_Config->OnRoomStateChanged(data);
}

void PlayTestStart::Start() {
    StartRoutine(StartPlayTest());
}

Routine PlayTestStart::StartPlayTest() {
    // A release build still goes on to the start scene, but returns before any director is
    // created, so the game runs without a play test.
    if (Core::Util::IsRelease()) {
        engine::Log::Error("[PlayTest] A release build runs no play test");
        engine::LoadScene(GameStartScene);
        co_return;
    }
    const Ref<PlayTestDirector> director = Director::GetOrCreate<PlayTestDirector>();
    // The scene is loaded only after this wait, so the configuration has finished initialising
    // before the game starts.
    co_await director->Initialize(m_Config);
    engine::LoadScene(GameStartScene);
}
