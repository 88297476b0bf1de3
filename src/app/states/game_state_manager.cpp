/*
 * Moves the client from one game state to the next in a single routine. A request only fills
 * `m_RequestState` and its context; `Update` makes them current and starts `DoTransition`, which
 * leaves the old state, loads bundles and scenes, creates the services marked for the new state
 * and finishes it. While that runs, the routine's handle holds back the next request and
 * `m_Transition` marks the change as incomplete; `EndTransition` clears both. Messages tell
 * listeners when a change starts and how it ends.
 */
#include "app/states/game_state_manager.h"

#include "account/link/account_link_state_transition.h"
#include "analytics/events/analytics_manager.h"
#include "app/loading/splash_screen_player.h"
#include "app/login/data_variant_director.h"
#include "app/login/super_login_state_transition.h"
#include "app/states/battle_state_transition.h"
#include "app/states/main_menu_state_transition.h"
#include "content/bundles/abms.h"
#include "content/loaders/bundle_download_service.h"
#include "core/build_config.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/pools/collection_pool.h"
#include "core/services/director_marks.h"
#include "core/states/game_state_message.h"
#include "core/time/chrono.h"
#include "core/time/time_scale_manager.h"
#include "core/util/color_const.h"
#include "data/tables/db_manager.h"
#include "debug/playtest/play_test_director.h"
#include "debug/sandbox/profiling_state_transition.h"
#include "debug/sandbox/sandbox_state_transition.h"
#include "engine/base/log.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/system_popup.h"
#include "ui/util/input_behaviours.h"

QUOR_REGISTER(GameStateManager) {
    // Made on the first request for a game state.
    type.Mark(engine::MadeByCode{});
}

namespace {

/// What a state that comes before the game takes of the rest of the loading bar.
constexpr float PreGameShare = 0.33f;

template <class... Pieces>
void Log(const Pieces&... pieces) {
    engine::Log::Info(Concat(Core::DebugUtil::ColorString(ColorConst::SeaFoam, "[GameState]"), " ", pieces...));
}

// Pausing and losing focus both arrive here, so listeners may get two messages in a row with the
// same value. In the editor nothing is sent unless the debug option is set.
void RoutePause(bool paused) {
    if (Core::BuildConfig::Current().IsEditor && !QuorDebugOptions::BackgroundAppInEditor.IsSet()) return;
    GameStateMessage::Route(GameStateMessage::Type::OnAppPause, New<GameStateMessage::Pause>(paused));
}

} // namespace

GameStateManager::GameStateManager() {
    SetTransition(New<SuperLoginStateTransition>(GameState::Login));
    SetTransition(New<BattleStateTransition>(GameState::Battle));
    SetTransition(New<MainMenuStateTransition>(GameState::MainMenu));
    SetTransition(New<AccountLinkStateTransition>(GameState::AccountLink));
    SetTransition(New<SandboxStateTransition>());
    SetTransition(New<ProfilingStateTransition>());
}

void GameStateManager::SetTransition(const Ref<GameStateTransition>& transition) {
    m_Transitions[transition->State()] = transition;
}

void GameStateManager::RequestState(GameState state, const Ref<Object>& context) {
    if (state == GameState::Login) {
        Create()->ForceStateInternal(state, context);
    } else {
        Create()->RequestStateInternal(state, context);
    }
}

// The object has to outlive scene changes, because the routine that loads and unloads scenes runs
// on it.
Ref<GameStateManager> GameStateManager::Create() {
    if (!s_Singleton) {
        const Ref<engine::SceneObject> object = engine::SceneObject::Create("GameStateManager");
        engine::KeepAcrossScenes(object);
        s_Singleton = object->AddComponent<GameStateManager>();
        IGameStates::Install(*s_Singleton);
    }
    return s_Singleton;
}

GameState GameStateManager::GetGameState() {
    return Exists() ? s_Singleton->m_State : GameState::None;
}

Ref<GameStateTransition> GameStateManager::CurrentTransition() {
    return Exists() ? s_Singleton->m_Transition : nullptr;
}

bool GameStateManager::IsInternetRequired() {
    const Ref<GameStateTransition> transition = CurrentTransition();
    return transition && transition->IsInternetRequired();
}

// A request that is still queued does not count as a change: this stays true until `Update` starts
// the transition.
bool GameStateManager::IsStateChangeComplete() {
    return Exists() && !s_Singleton->m_Transition;
}

bool GameStateManager::CanUpdateGameStateBehaviours() {
    return Exists() && s_Singleton->m_CanUpdateGameStateBehaviours;
}

bool GameStateManager::HasProgressToDisplay() {
    return Exists() && s_Singleton->m_Progress.HasProgress();
}

float GameStateManager::GetUpdatedDisplayProgress() {
    return Exists() ? s_Singleton->m_Progress.GetUpdatedDisplayProgress() : 0;
}

void GameStateManager::RequestStateInternal(GameState state, const Ref<Object>& context) {
    Log("Request state ", state);
    m_RequestState = state;
    m_RequestContext = context;
}

// Stops a running transition and leaves the request for the next `Update`. `m_State` keeps the
// state that was being entered, which then counts as the previous state of the forced one. A
// request that was queued but not begun is overwritten, context and all.
void GameStateManager::ForceStateInternal(GameState state, const Ref<Object>& context) {
    if (m_StateChangeRoutine) {
        Log("Force state ", state, " cancelling state transition ", m_State);
        std::exchange(m_StateChangeRoutine, {}).Stop();
    } else if (m_RequestState != GameState::None) {
        Log("Force state ", state, " dequeueing ", m_RequestState);
    } else {
        Log("Force state ", state);
    }
    m_RequestState = state;
    m_RequestContext = context;
}

void GameStateManager::Update() {
    if (m_RequestState == GameState::None || m_StateChangeRoutine) return;
    Log("Start transition ", m_RequestState, " from ", m_State);
    // Reads from the inside out: with `MainMenu` requested during `Login`, the request becomes
    // `None`, the state `MainMenu` and the previous state `Login`. Emptying the request here lets
    // the routine tell later whether a new one has come in.
    m_PreviousState = std::exchange(m_State, std::exchange(m_RequestState, GameState::None));
    m_StateContext = std::exchange(m_RequestContext, nullptr);
    m_StateChangeRoutine = StartRoutine(DoTransition());

    // A login asked for during the routine's first step found no handle to stop it by.
    if (m_RequestState == GameState::Login) ForceStateInternal(m_RequestState, m_RequestContext);
}

Routine GameStateManager::DoTransition() {
    const Ref<GameStateTransition>* found = FindValue(m_Transitions, m_State);
    m_Transition = found ? *found : nullptr;
    if (!m_Transition) {
        Log("Could not find transition for state ", m_State);
        co_return;
    }

    StartProgress();
    if (const auto splash = SplashScreenPlayer::Instance(); splash && !SplashScreenPlayer::IsPlaying())
        splash->PlayTransition();
    // This check and the play test can send the client elsewhere, so both come before
    // `LeavePreviousState`: up to there no start has been announced and no service destroyed.
    if (DataVariantDirector::ShouldTryUpdatingVariant(m_PreviousState, m_State)) co_await CheckDataVariant();
    if (TryHijackByPlayTest()) co_return;
    co_await WaitWhile(SplashScreenPlayer::IsPlaying);

    LeavePreviousState();
    co_await m_Transition->Unload(m_StateContext, m_PreviousState);

    Step("Load bundles for state", 0.2f);
    co_await Director::GetOrCreate<BundleDownloadService>()->LoadBundlesForState(m_State);

    Step("Loading", 0.3f);
    std::string failure;
    // An exception from the load, such as the one `AwaitAsyncSceneLoad` throws for a missing
    // scene, becomes a message here, and recovery starts after the block.
    try {
        co_await m_Transition->Load(m_StateContext);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) {
        RecoverFromFailedLoad(failure);
        co_return;
    }

    Step("Initializing state Directors", 0.5f);
    // Services are made once the state's scenes are loaded, and those that load data are waited
    // for, so that `Finish` can use them.
    CreateDirectors();
    co_await WaitForLoadingDirectors();

    Step("Finishing", 0.8f);
    co_await m_Transition->Finish(m_StateContext);

    m_Transition->Log("Collect garbage start");
    // For a state within `InGame` the displayed bar jumps to the end; for one before it the bar
    // keeps gliding, as another transition is to follow.
    m_Progress.SetPercent(1, !HasFlag(GameState::InGame, m_State));
    m_CanUpdateGameStateBehaviours = true;
    co_await NextFrame{};

    EndTransition();
    // A login that succeeds must not reset the count. When a load fails, the count becomes 1 and a
    // login follows; if the login cleared it, the next failure would count as the first again and
    // the client would repeat logins without ever asking the player.
    if (HasFlag(GameState::InGame, m_State)) m_FailedLoads = 0;
    // With another state already waiting, the splash screen stays up and listeners hear that the
    // change continues, not that it finished.
    if (m_RequestState != GameState::None) {
        Announce(GameStateMessage::Type::OnStateChangeContinue);
        co_return;
    }
    co_await EndOfFrame{};
    if (const auto splash = SplashScreenPlayer::Instance()) splash->Hide();
    Announce(GameStateMessage::Type::OnStateChangeFinish);
}

void GameStateManager::RecoverFromFailedLoad(std::string_view reason) {
    engine::Log::Error(Concat("[GameState] ", reason));
    m_Transition->LogTransitionCompleted();
    // Emptied before a login is requested: `ForceStateInternal` would otherwise stop the routine
    // that is still executing this method. It also frees `Update` to start that login.
    m_StateChangeRoutine = {};
    m_Transition = nullptr;
    // A bundle that failed to load was set aside, so a new login fetches it again; once that has failed too, only the
    // player can say when to try again. The loading screen stays behind the question.
    const auto login = [] {
        GameStateManager::RequestState(GameState::Login, New<SuperLoginStateTransition::Context>(true));
    };
    if (++m_FailedLoads == 1) {
        Log("Fetching the content again after a failed load of ", m_State);
        login();
        return;
    }
    SystemPopup::Open(LocUtil::Localize("SysMsg_ContentDamaged_Title"), LocUtil::Localize("SysMsg_ContentDamaged_Body"),
                      LocUtil::Localize("Menu_TryAgain"), login, {}, nullptr, {}, {}, PopupMenuType::Connection_Issue);
}

// Chooses which part of the bar this transition fills. Starting from an empty bar, a state before
// the game gets 0.33 of it: the first step shows 0.033 and the last 0.33. The state after it gets
// the remaining 0.67, so its first step aims at 0.33 + 0.67 * 0.1 = 0.397. Leaving a state within
// `InGame` starts the bar afresh.
void GameStateManager::StartProgress() {
    if (HasFlag(GameState::InGame, m_PreviousState)) {
        m_Progress.ResetPercent();
    } else {
        m_Progress.CachePercent();
    }
    if (!HasFlag(GameState::InGame, m_State)) m_Progress.ReservePercent(PreGameShare);
    m_Progress.SetPercent(0.1f, true);
}

Routine GameStateManager::CheckDataVariant() {
    Log(Format("[DataVariantDirector] Need to check if we AB Test eligibility has changed for transition {0} > {1}",
               m_PreviousState, m_State));
    const Ref<DataVariantDirector> variants = DataVariantDirector::Instance();
    variants->StartUpdatingVariant();
    co_await WaitUntil([&] { return variants->IsVariantUpdateComplete(); });
    if (!variants->IsHotfixRequired(DBManager::Variant())) co_return;

    Log("[DataVariantDirector] New Data Variant detected, force client to Hotfix to switch variants");
    // Forced rather than queued, since the transition that awaits this check must not go on to
    // load its state with the old variant.
    ForceStateInternal(GameState::Login, New<SuperLoginStateTransition::Context>(true, LoginType::Local));
}

bool GameStateManager::TryHijackByPlayTest() {
    Ref<PlayTestDirector> playTest;
    if (!Director::TryGet(playTest)) return false;
    GameState state = GameState::None;
    Ref<Object> context;
    if (!playTest->TryHijackGameStateTransition(m_State, m_StateContext, state, context)) return false;
    Log("[DataVariantDirector] Play Test ", playTest->Name(), " has hijacked game state change");
    ForceStateInternal(state, context);
    return true;
}

void GameStateManager::LeavePreviousState() {
    m_Transition->TransitionStarted(m_StateContext);
    m_Transition->LogTransitionStarted();
    m_CanUpdateGameStateBehaviours = false;
    // Sent before menus are reset and services destroyed, so listeners can still reach those of
    // the state being left.
    Announce(GameStateMessage::Type::OnStateChangeStart);

    // Background downloads give way to the transition's own loading until `EndTransition` applies
    // what the new state wants.
    ABMs::SetBackgroundDownloadMode(ABMBase::BackgroundDownloadMode::Paused);
    engine::BackgroundLoading::SetPriority(engine::ThreadPriority::High);
    if (MenuManager::Exists()) MenuManager::Instance()->ResetMenus();
    DestroyDirectors();

    Chrono::ResetShaderTime();
    Core::TimeScaleManager::EndAllTimeEvents();
    if (const auto analytics = Director::Get<AnalyticsManager>()) analytics->ForcePushQueuedEvents();
    Core::UI::InterceptInputBehaviour::SetIgnoreAll(false);
}

void GameStateManager::DestroyDirectors() const {
    // `m_State` is already the new state here, so a transient service stays only if its mark,
    // which may come from a base class, is valid for the state being entered.
    const auto isLeftBehind = [state = m_State](IDirector& director) {
        const auto* persist = director.GetType().FindInheritedMark<GameStateDirectorPersist>();
        return Director::IsTransient(director) && !(persist && persist->IsValid(state));
    };

    ListPool<Ref<IDirector>>::Lease leaving;
    Director::GetMatching(*leaving, isLeftBehind);
    // Every hook runs before anything is destroyed, so a service can still use the others in its
    // `OnPreDestroy`.
    for (const Ref<IDirector>& director : *leaving) {
        if (const auto hook = Cast<IPreDestroyDirector>(director)) hook->OnPreDestroy();
    }
    Director::DestroyMatching(isLeftBehind);
}

void GameStateManager::CreateDirectors() const {
    ListPool<Ref<IDirector>>::Lease existing;
    // Taken before the creation below, which returns old and new services alike. Comparing against
    // it keeps `OnPostCreate` from running again on a service that persisted, and the hooks start
    // only when all the marked services exist.
    Director::GetAll(*existing);

    ListPool<Ref<IDirector>>::Lease marked;
    Director::GetOrCreateOfTypeWithPredicate(*marked, [state = m_State](const engine::Type& type) {
        const auto* create = type.FindInheritedMark<GameStateDirectorCreate>();
        return create && create->IsValid(state);
    });

    for (const Ref<IDirector>& director : *marked) {
        const auto hook = Cast<IPostCreateDirector>(director);
        if (hook && engine::IndexOf(*existing, director) < 0) hook->OnPostCreate();
    }
}

Routine GameStateManager::WaitForLoadingDirectors() {
    ListPool<Ref<ILoadingDirector>>::Lease loading;
    Director::GetAll(*loading);
    for (const Ref<ILoadingDirector>& director : *loading) director->StartLoading(m_State, m_StateContext);

    // Yields a frame before the first poll, so the transition takes at least one frame here even
    // when no service has anything to load.
    do {
        co_await NextFrame{};
        std::erase_if(*loading, [this](const Ref<ILoadingDirector>& director) {
            if (!director->IsLoadingDone()) return false;
            m_Transition->Log("LoadingDirector " + director->TypeName() + " was finished");
            return true;
        });
    } while (!loading->empty());
}

void GameStateManager::Step(std::string_view step, float percent) {
    m_Transition->Log(step);
    m_Progress.SetPercent(percent, true);
}

void GameStateManager::EndTransition() {
    m_Transition->Log("Collect garbage finished");
    m_Transition->LogTransitionCompleted();
    // If another request is waiting, downloads stay paused and loading keeps its high priority, as
    // the next transition would only set them so again.
    if (m_RequestState == GameState::None) {
        ABMs::SetBackgroundDownloadMode(m_Transition->GetBackgroundDownloadMode());
        engine::BackgroundLoading::SetPriority(m_Transition->GetThreadPriority());
    }
    m_StateChangeRoutine = {};
    m_Transition = nullptr;
}

void GameStateManager::Announce(GameStateMessage::Type phase) const {
    GameStateMessage::Route(phase, New<GameStateMessage::StateChange>(m_State, m_PreviousState, m_StateContext));
}

void GameStateManager::OnDestroy() {
    // A second instance that is destroyed must not unregister the one in use.
    if (s_Singleton == this) s_Singleton = nullptr;
}

void GameStateManager::OnApplicationPause(bool paused) {
    RoutePause(paused);
}

void GameStateManager::OnApplicationFocus(bool focused) {
    RoutePause(!focused);
}

void GameStateManager::OnApplicationQuit() {
    GameStateMessage::Route(GameStateMessage::Type::OnAppQuit, New<GameStateMessage::Quit>());
}
