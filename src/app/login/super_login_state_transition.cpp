/*
 * Runs a login in three awaited phases: the login itself, the hotfix if one is owed, then account
 * setup. OnTransitionStarted records the debt and OnLoad settles it, so the flag outlives a login
 * that stops halfway. The server's reply is kept here in the owner until it is consumed or
 * cleared. OnFinish calls Boot, which turns the choice of ChooseBoot into a started battle or a
 * requested state.
 */
#include "app/login/super_login_state_transition.h"

#include "account/account_record.h"
#include "account/server/login_response.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "analytics/telemetry/loading_analytics_director.h"
#include "app/login/account_setup_sub_transition.h"
#include "app/login/hotfix_sub_transition.h"
#include "app/login/login_sub_transition.h"
#include "app/states/game_state_manager.h"
#include "core/options/quor_debug_options.h"
#include "run/account_battle.h"
#include "tutorial/game/tutorial_token_db.h"

SuperLoginStateTransition::SuperLoginStateTransition(GameState state)
    : GameStateTransition(state),
      m_LoginSubTransition(New<LoginSubTransition>(*this)),
      m_HotfixSubTransition(New<HotfixSubTransition>(*this)),
      m_AccountSetupSubTransition(New<AccountSetupSubTransition>(*this)) {}

bool SuperLoginStateTransition::IsInternetRequired() const {
    return !AccountRecordDirector::Record()->HasLocal();
}

// Moves the reply out, so it can be taken once: a second call without a new SetLoginResponse
// yields null and returns false. The argument is overwritten in both cases.
bool SuperLoginStateTransition::ConsumeLoginResponse(Ref<LoginResponse>& response) {
    response = std::exchange(m_LoginResponse, nullptr);
    return !response.IsEmpty();
}

// The first match wins, so the debug options outrank the account: with both skips set the sandbox
// is chosen, and tutorial tokens come before a resumed run.
SuperLoginStateTransition::BootChoice SuperLoginStateTransition::ChooseBoot() {
    if (QuorDebugOptions::SkipToSandbox.IsSet()) return BootChoice::Sandbox;
    if (QuorDebugOptions::SkipToBattle.IsSet()) return BootChoice::TestBattle;
    if (TutorialTokenDB::HasTutorialTokens()) return BootChoice::FirstBattle;
    return TutorialTokenDB::ForceToBattleBoot() ? BootChoice::ResumeBattle : BootChoice::MainMenu;
}

void SuperLoginStateTransition::OnTransitionStarted(const Ref<Object>& stateChangeData) {
    // Only raises the flag. A request with RequiresHotfix false does not cancel a hotfix that an
    // earlier login left unfinished.
    if (ContextOf(stateChangeData)->RequiresHotfix) m_HotfixOwed = true;
}

Ref<SuperLoginStateTransition::Context> SuperLoginStateTransition::ContextOf(const Ref<Object>& stateChangeData) const {
    const Ref<Context> context = Cast<Context>(stateChangeData);
    // Null, or data of another type, falls back to the shared default, which asks for a hotfix and
    // LoginType::Local.
    return context ? context : DefaultContext;
}

Routine SuperLoginStateTransition::OnLoad(Ref<Object> stateChangeData) {
    BootstrapAnalytics::TryStartProcess();
    LoadingAnalyticsDirector::Instance()->TryStart();

    const Ref<Context> context = ContextOf(stateChangeData);
    co_await m_LoginSubTransition->Load(context);
    if (m_HotfixOwed) {
        co_await m_HotfixSubTransition->Load(context);
        // Cleared after the await, not before: if the hotfix phase does not run to its end, the
        // debt stays for the next login.
        m_HotfixOwed = false;
    } else {
        Log("Hotfix step skipped");
    }
    co_await m_AccountSetupSubTransition->Load(context);
}

void SuperLoginStateTransition::Boot() {
    switch (ChooseBoot()) {
        case BootChoice::Sandbox: AccountBattle::StartSandbox(); break;
        case BootChoice::TestBattle: AccountBattle::StartDevBattle(); break;
        case BootChoice::FirstBattle: AccountBattle::StartFirstCampaign(); break;
        case BootChoice::ResumeBattle:
            // A false result falls through to the main menu, so a run that cannot be resumed still
            // leads to a state.
            if (AccountBattle::TryResumeBattle()) break;
            [[fallthrough]];
        case BootChoice::MainMenu: GameStateManager::RequestState(GameState::MainMenu); break;
    }
}

Routine SuperLoginStateTransition::OnFinish(Ref<Object>) {
    Log("Account initialized choosing game state");
    Boot();
    co_return;
}

Routine SuperLoginStateTransition::SubTransition::Load(Ref<Context> context) {
    LogMain("Start");
    co_await OnLoad(context);
    LogMain("Complete");
}

void SuperLoginStateTransition::SubTransition::Log(std::string_view step) {
    m_StateTransition->Log(Prefixed(step));
}

void SuperLoginStateTransition::SubTransition::Log(std::string_view step, std::string_view message) {
    m_StateTransition->Log(Prefixed(step), message);
}

void SuperLoginStateTransition::SubTransition::LogError(std::string_view step) {
    m_StateTransition->LogError(Prefixed(step));
}

std::string SuperLoginStateTransition::SubTransition::Prefixed(std::string_view step) const {
    return Concat("[", TypeName(), "] ", step);
}
