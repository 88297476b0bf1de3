/*
 * Keeps the tutorial's stages by token ID and decides which one is current. The bundle's stages
 * come in through StartLoading and IsLoadingDone, which hands them to Initialize; that fills the
 * map and makes the boot choice, and RequestNextStage later replaces the choice once its token is
 * owned. Ownership is asked through HasToken, which the game's manager answers from the account's
 * inventory. The chain queries walk the required tokens of the same map and change nothing.
 */
#include "tutorial/engine/tutorial_manager.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "content/bundles/content_abm.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "liveops/events/account_events.h"
#include "tutorial/engine/stage_base.h"
#include "tutorial/engine/tutorial_utility.h"
#include "tutorial/game/tutorial_token_db.h"

QUOR_REGISTER(QuorTutorialManager) {
    type.Mark(GameStateDirectorCreate{GameState::Login})
        .Mark(GameStateDirectorPersist{GameState::MainMenu | GameState::Battle | GameState::Sandbox});
}

namespace TutSuite {

using Core::DebugUtil::Log;

void TutorialManager::Initialize(const Stages* stages) {
    m_Initialized = true;
    if (!stages) {
        Core::DebugUtil::Warning("TutorialManager.Initialize() No source stages provided");
        return;
    }
    // Loading runs again at later state changes; without the clear, try_emplace would keep the old
    // stages and report the reloaded ones as duplicates.
    m_Stages.clear();
    for (const Ref<StageBase>& stage : *stages) {
        if (!stage || !stage->TokenExists()) continue;
        const Ref<ITutorialToken> token = stage->Token();
        // The first stage with a token ID stays; a later one is only reported.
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
        // A null requirement has to pass by its own test, since HasToken answers false for null
        // and would hold the stage back.
        if (const Ref<ITutorialToken> required = stage->RequiredToken(); required && !HasToken(required)) continue;
        if (!(isDuringBootflow ? stage->IsValidOnBoot() : stage->IsValid())) continue;
        // The strict comparison keeps the earlier stage on a tie: priorities 5, 9, 9 in map order
        // give the second stage. The test for an empty choice lets the first ready stage in even
        // at a priority of 0 or below.
        if (!chosen || token->Priority() > chosenPriority) {
            chosen = stage;
            chosenPriority = token->Priority();
        }
    }
    return chosen;
}

Ref<StageBase> TutorialManager::RequestNextStage() {
    if (!m_CurrentStage || HasToken(m_CurrentStage->Token())) m_CurrentStage = GetNextStage(false);
    return m_CurrentStage;
}

Ref<ITutorialToken> TutorialManager::CurrentStage() const {
    return m_CurrentStage ? m_CurrentStage->Token() : nullptr;
}

bool TutorialManager::InProgress(const Ref<ITutorialToken>& token) const {
    return m_CurrentStage && token && m_CurrentStage->Token() == token;
}

OrderedMap<std::string, TutorialManager::Tokens> TutorialManager::GetAllChains() const {
    OrderedMap<std::string, Tokens> chains;
    for (const auto& [id, stage] : m_Stages) {
        // Only a stage without a required token heads a chain, so a ring of stages that require
        // one another has no entry.
        if (stage->RequiredToken()) continue;
        Tokens chain{stage->Token()};
        for (const Ref<ITutorialToken>& next : GetStagesAfter(stage->Token())) chain.push_back(next);
        chains.insert_or_assign(id, std::move(chain));
    }
    return chains;
}

TutorialManager::Tokens TutorialManager::GetStagesAfter(const Ref<ITutorialToken>& token) const {
    Tokens after;
    // The start token, which must not be null, counts as seen, so a ring ends before it is listed
    // again. With B requiring A and C requiring B, A gives B, C; if two stages require A, only the
    // first in the map is followed.
    OrderedSet<std::string> seen{token->ID()};
    Ref<StageBase> stage;
    for (std::string id = token->ID(); TryFindWithRequiredToken(id, stage);) {
        const Ref<ITutorialToken> next = stage->Token();
        if (!seen.insert(next->ID()).second) break;
        after.push_back(next);
        id = next->ID();
    }
    return after;
}

TutorialManager::Tokens TutorialManager::GetStagesBefore(const Ref<ITutorialToken>& token, bool inclusive) const {
    Tokens before;
    if (inclusive) before.push_back(token);
    OrderedSet<std::string> seen{token->ID()};
    // Nearest first: for C, which requires B, which requires A, the result is B, A, with C in
    // front when inclusive. A required token that has no stage here is still listed, and the walk
    // ends at the next lookup.
    for (Ref<ITutorialToken> current = token;;) {
        const auto stage = m_Stages.find(current->ID());
        if (stage == m_Stages.end()) break;
        current = stage->second->RequiredToken();
        if (!current || !seen.insert(current->ID()).second) break;
        before.push_back(current);
    }
    return before;
}

bool TutorialManager::TryFindWithRequiredToken(const std::string& requiredTokenID, Ref<StageBase>& stage) const {
    for (const auto& [id, candidate] : m_Stages) {
        const Ref<ITutorialToken> required = candidate->RequiredToken();
        if (required && required->ID() == requiredTokenID) {
            stage = candidate;
            return true;
        }
    }
    // Clears what the caller passed in, so a failed search leaves no earlier stage behind.
    stage = nullptr;
    return false;
}

} // namespace TutSuite

bool QuorTutorialManager::HasToken(const Ref<TutSuite::ITutorialToken>& token) const {
    return token && QuorAccount::Inventory()->HasKey(token->ID());
}

void QuorTutorialManager::OnCreate() {
    if (QuorDebugOptions::TutorialSkipAll.IsSet()) SkipAllTokens();
    if (QuorDebugOptions::TutorialEventSkipAll.IsSet()) AccountEvents::_CheatClaimEveryCompleteKey();
}

void QuorTutorialManager::SkipAllTokens() const {
    std::vector<Ref<TutSuite::ITutorialToken>> tokens;
    for (const Ref<TutorialTokenData>& row : TutorialTokenDB::GetValues()) {
        if (!HasToken(row)) tokens.push_back(row);
    }
    TutSuite::Utility::GiveTokens(tokens, false);
}

void QuorTutorialManager::StartLoading(GameState, const Ref<Object>&) {
    // Each state change asks for a new Initialize, while m_Requested lets the bundle itself be
    // requested once in the director's life.
    m_Loaded = false;
    const Ref<ABM> content = ContentABM::Instance();
    if (m_Requested || !content->BundleExists(TUTORIAL_BUNDLE_NAME)) return;
    content->LoadBundle(TUTORIAL_BUNDLE_NAME, true);
    m_Requested = true;
}

bool QuorTutorialManager::IsLoadingDone() {
    // Latched, so further calls neither rebuild the stages nor choose again.
    if (m_Loaded) return true;
    const Ref<ABM> content = ContentABM::Instance();
    if (!content->BundleExists(TUTORIAL_BUNDLE_NAME)) {
        // Content without a tutorial: the boot choice still works from the token table alone.
        Initialize(nullptr);
    } else {
        if (!content->IsAssetBundleLoaded(TUTORIAL_BUNDLE_NAME)) return false;
        const Stages stages = content->LoadAllAssets<TutSuite::StageBase>(TUTORIAL_BUNDLE_NAME);
        Initialize(&stages);
    }
    m_Loaded = true;
    return true;
}
