/*
 * Keeps the content manager in the ABMs registry under one name and ties the download mode of all
 * managers to the game state. Create installs the state listener, which from then on turns each
 * started change into Allowed or Restricted.
 */
#include "content/bundles/content_abm.h"

#include <utility>

#include "content/bundles/abms.h"
#include "content/bundles/battle_downloads.h"
#include "core/states/game_state_message.h"
#include "engine/base/registered.h"

namespace {

/// Elsewhere the content is expected to be in the package, or to be an update of what is there.
bool MayDownloadFreely(GameState state) {
    if (state == GameState::Battle) {
        const BattleDownloads* battle = engine::Registered<BattleDownloads>::First();
        return !battle || battle->MayDownloadFreely();
    }
    return state == GameState::MainMenu || state == GameState::Sandbox;
}

void OnTransitionStarted(const GameStateMessage::StateChange& change) {
    ABMs::SetDownloadingMode(MayDownloadFreely(change.State) ? ABMBase::DownloadMode::Allowed
                                                             : ABMBase::DownloadMode::Restricted);
}

} // namespace

bool ContentABM::Exists() {
    return ABMs::Exists<ABM>(ABM_NAME);
}

Ref<ABM> ContentABM::Instance() {
    Ref<ABM> manager;
    ABMs::TryGet(ABM_NAME, manager);
    return manager;
}

bool ContentABM::IsInitialized() {
    // Exists is tested first because Instance may be empty.
    return Exists() && Instance()->IsInitialized();
}

Ref<ABM> ContentABM::Create() {
    static bool listening = false;
    // The exchange lets the listener be registered only once, however often Create is called or
    // the manager is made anew.
    if (!std::exchange(listening, true))
        GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeStart, &OnTransitionStarted);
    return Exists() ? Instance() : ABMs::Create<ABM>(ABM_NAME);
}
