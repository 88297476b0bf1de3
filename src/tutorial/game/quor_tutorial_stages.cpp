/*
 * Ties the game's stages to their rows in the token table and to the menu queue, using the stage
 * name as the key for both. The three classes have different bases, so each forwards to the same
 * file-local helpers. Rows are looked up afresh on each call. The game-state stage also decides in
 * OnPeek whether it can play now or must first ask for another state.
 */
#include "tutorial/game/quor_tutorial_stages.h"

#include "app/states/game_state_manager.h"
#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "tutorial/game/tutorial_token_db.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(QuorTutorialStage) {}
QUOR_REGISTER(QuorTutorialStageConditional) {}
QUOR_REGISTER(QuorTutorialStageGameState) {
    QUOR_FIELDS(m_RequiredGameState, m_RequestGameState);
}

namespace {

Ref<TutorialTokenData> FindToken(const std::string& stageName) {
    Ref<TutorialTokenData> row;
    TutorialTokenDB::TryGetForStage(stageName, row);
    return row;
}

// Throws when the stage has no row, so a caller that is unsure asks TokenExists first. The kind
// only names the class in the message.
Ref<TutorialTokenData> RequireToken(const std::string& stageName, std::string_view kind) {
    if (Ref<TutorialTokenData> row = FindToken(stageName)) return row;
    throw engine::ArgumentException(
        Concat(kind, ".Token ", stageName, " Token for ", stageName, " stage doesn't exist"));
}

Ref<TutSuite::ITutorialToken> RequiredOf(const std::string& stageName) {
    // Null has two meanings here: the stage has no row, or its row requires no token.
    const Ref<TutorialTokenData> row = FindToken(stageName);
    return row ? row->RequiredToken() : nullptr;
}

/// A stage that stopped the menu queue and ended, or went, before it let it play again, lets it play now.
void ReleaseMenuQueue(const std::string& stageName) {
    // Only a stop made under this stage's name is lifted; a queue held by another name stays held.
    // This makes the call harmless for stages that never stopped it.
    if (!MenuManager::Exists() || !MenuManager::Instance()->IsQueueStoppedBy(stageName)) return;
    Core::DebugUtil::Log("[Tutorial] ", stageName, " lets the menu queue play as it goes");
    MenuManager::Instance()->PlayQueuedMenus(stageName);
}

} // namespace

void QuorTutorialStage::OnReleased() {
    ReleaseMenuQueue(Name());
}

void QuorTutorialStageConditional::OnReleased() {
    ReleaseMenuQueue(Name());
}

void QuorTutorialStageGameState::OnReleased() {
    ReleaseMenuQueue(Name());
}

Ref<TutSuite::ITutorialToken> QuorTutorialStage::Token() const {
    return RequireToken(Name(), "QuorTutorialStage");
}

Ref<TutSuite::ITutorialToken> QuorTutorialStage::RequiredToken() const {
    return RequiredOf(Name());
}

bool QuorTutorialStage::TokenExists() const {
    return static_cast<bool>(FindToken(Name()));
}

Ref<TutSuite::ITutorialToken> QuorTutorialStageConditional::Token() const {
    return RequireToken(Name(), "QuorTutorialStageConditional");
}

Ref<TutSuite::ITutorialToken> QuorTutorialStageConditional::RequiredToken() const {
    return RequiredOf(Name());
}

bool QuorTutorialStageConditional::TokenExists() const {
    return static_cast<bool>(FindToken(Name()));
}

Ref<TutSuite::ITutorialToken> QuorTutorialStageGameState::Token() const {
    return RequireToken(Name(), "QuorTutorialStageGameState");
}

Ref<TutSuite::ITutorialToken> QuorTutorialStageGameState::RequiredToken() const {
    return RequiredOf(Name());
}

bool QuorTutorialStageGameState::TokenExists() const {
    return static_cast<bool>(FindToken(Name()));
}

bool QuorTutorialStageGameState::OnPeek(bool bootStrap) {
    const GameState current = GameStateManager::GetGameState();
    // The match is exact, unlike the flag test of GameStateTutorialCondition: a current state with
    // further flags set does not count.
    if (m_RequiredGameState == GameState::None || m_RequiredGameState == current) return true;
    // Example: with the request setting off and the wrong state, a boot peek still goes on to
    // request the state, while a later peek stops here.
    if (!bootStrap && !m_RequestGameState) return false;
    Core::DebugUtil::Log("[Tutorial] ", Name(), " making GameStateChange ", engine::EnumName(current), ">",
                         engine::EnumName(m_RequiredGameState));
    GameStateManager::RequestState(m_RequiredGameState);
    // False even though the change was just requested; a later peek returns true once the current
    // state equals the required one.
    return false;
}
