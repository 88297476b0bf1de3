/*
 * Chooses the tutorial stage to play and ties that choice to loading and to the account.
 * StartLoading requests the tutorial bundle, and IsLoadingDone reports false until it is loaded,
 * then passes its stages to Initialize, which files them by token ID and makes the boot choice.
 * Later calls to RequestNextStage keep that stage until its token is owned. Ownership comes from
 * HasToken, which the game's manager answers from the account inventory.
 */
#include "tutorial/tutorial_manager.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "content/bundles/content_abm.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "tutorial/stages/stage_base.h"
#include "tutorial/tokens/tutorial_token_db.h"
#include "tutorial/tutorial_utility.h"

QUOR_REGISTER(QuorTutorialManager) {
    type.Mark(GameStateDirectorCreate{GameState::Login})
        .Mark(GameStateDirectorPersist{GameState::MainMenu | GameState::Battle | GameState::Sandbox});
}

namespace TutSuite {

using Core::DebugUtil::Log;

void TutorialManager::Initialize(const Stages* stages) {
    m_Initialized = true;
    // Null still counts as initialized, but returns before the map is cleared: stages and a
    // current stage from an earlier call stay.
    if (!stages) {
        Core::DebugUtil::Warning("TutorialManager.Initialize() No source stages provided");
        return;
    }
    m_Stages.clear();
    for (const Ref<StageBase>& stage : *stages) {
        if (!stage || !stage->TokenExists()) continue;
        const Ref<ITutorialToken> token = stage->Token();
        // The first stage with a token ID keeps its place; a later one with the same ID is logged
        // and left out.
        if (!m_Stages.try_emplace(token->ID(), stage).second) {
            Core::DebugUtil::Error("TutorialManager.Initialize() Stage ", stage->Name(), " has duplicate key ",
                                   token->ID());
        }
    }
    Log(Concat("[Tutorial] Initialized with ", m_Stages.size(), " stages"));
    m_CurrentStage = GetNextStage(true);
    if (m_CurrentStage) m_CurrentStage->PeekOnBoot();
}

Ref<StageBase> TutorialManager::GetNextStage(bool isDuringBootflow) {
    Ref<StageBase> chosen;
    int32_t chosenPriority = 0;
    for (const auto& [id, stage] : m_Stages) {
        const Ref<ITutorialToken> token = stage->Token();
        if (HasToken(token)) continue;
        // A stage may build on another's token; it is passed over until the account owns that one.
        if (const Ref<ITutorialToken> required = stage->RequiredToken(); required && !HasToken(required)) continue;
        if (!(isDuringBootflow ? stage->IsValidOnBoot() : stage->IsValid())) continue;
        // The first candidate wins whatever its priority, even zero or below. After that only a
        // strictly higher one replaces it: of 5, 9 and 9 in map order, the second is chosen.
        if (!chosen || token->Priority() > chosenPriority) {
            chosen = stage;
            chosenPriority = token->Priority();
        }
    }
    return chosen;
}

Ref<StageBase> TutorialManager::RequestNextStage() {
    // May leave no current stage when none qualifies; the next request then searches again.
    if (!m_CurrentStage || HasToken(m_CurrentStage->Token())) m_CurrentStage = GetNextStage(false);
    return m_CurrentStage;
}

Ref<ITutorialToken> TutorialManager::CurrentStage() const {
    return m_CurrentStage ? m_CurrentStage->Token() : nullptr;
}

bool TutorialManager::InProgress(const Ref<ITutorialToken>& token) const {
    return m_CurrentStage && token && m_CurrentStage->Token() == token;
}

} // namespace TutSuite

bool QuorTutorialManager::HasToken(const Ref<TutSuite::ITutorialToken>& token) const {
    // A null token counts as not owned.
    return token && QuorAccount::Inventory()->HasKey(token->ID());
}

void QuorTutorialManager::OnCreate() {
    if (QuorDebugOptions::TutorialSkipAll.IsSet()) SkipAllTokens();
    if (QuorDebugOptions::TutorialEventSkipAll.IsSet()) {
        // TODO(liveops/events): give the event-complete key of every personal event schedule row, as a cheat.
        Core::DebugUtil::LogOnce("FTE Tutorial Events Skip All: there are no personal events to skip yet");
    }
}

void QuorTutorialManager::SkipAllTokens() const {
    std::vector<Ref<TutSuite::ITutorialToken>> tokens;
    for (const Ref<TutorialTokenData>& row : TutorialTokenDB::GetValues()) {
        // Tokens already owned are left out, so only the missing ones are given.
        if (!HasToken(row)) tokens.push_back(row);
    }
    TutSuite::Utility::GiveTokens(tokens, false);
}

void QuorTutorialManager::StartLoading(GameState, const Ref<Object>&) {
    // Cleared on each call so that IsLoadingDone runs Initialize again and the choice follows the
    // current account. m_Requested is kept, so the bundle is requested only once; while the bundle
    // does not exist it stays false, and a later call can still request it.
    m_Loaded = false;
    const Ref<ABM> content = ContentABM::Instance();
    if (m_Requested || !content->BundleExists(BUNDLE_NAME)) return;
    content->LoadBundle(BUNDLE_NAME, true);
    m_Requested = true;
}

bool QuorTutorialManager::IsLoadingDone() {
    // Without this early exit, another call after loading would choose the stage again and repeat
    // PeekOnBoot.
    if (m_Loaded) return true;
    const Ref<ABM> content = ContentABM::Instance();
    if (!content->BundleExists(BUNDLE_NAME)) {
        // Content without a tutorial: the boot choice still works from the token table alone.
        Initialize(nullptr);
    } else {
        if (!content->IsAssetBundleLoaded(BUNDLE_NAME)) return false;
        const Stages stages = content->LoadAllAssets<TutSuite::StageBase>(BUNDLE_NAME);
        // Initialize copies the references it needs and does not keep the pointer, so a local list
        // is enough.
        Initialize(&stages);
    }
    m_Loaded = true;
    return true;
}
