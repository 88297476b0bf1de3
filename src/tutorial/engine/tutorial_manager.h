#pragma once

#include <string>
#include <vector>

#include "core/services/director_marks.h"
#include "engine/base/containers.h"

namespace TutSuite {

class ITutorialToken;
class StageBase;

/// Chooses the stage that plays next, from the stages it was given; a stage whose token is owned is over for good.
class TutorialManager : public virtual Object {
public:
    using Stages = std::vector<Ref<StageBase>>;

    /// Null means that no stages came. Chooses the current stage as at boot, and lets it have its last word.
    void Initialize(const Stages* stages);
    /// Of the stages that may play now, the first of the highest priority.
    Ref<StageBase> GetNextStage(bool isDuringBootflow);
    /// The current stage stays until its token is owned, even when its conditions no longer hold.
    Ref<StageBase> RequestNextStage();
    Ref<ITutorialToken> CurrentStage() const;
    bool IsInitialized() const { return m_Initialized; }
    bool InProgress(const Ref<ITutorialToken>& token) const;

    virtual bool HasToken(const Ref<ITutorialToken>& token) const = 0;

    using Tokens = std::vector<Ref<ITutorialToken>>;
    /// Every chain, by the ID of its first stage: that stage's token, then the tokens of the stages after it.
    OrderedMap<std::string, Tokens> GetAllChains() const;
    /// The stage that requires `token`, then the one that requires that stage's token, and so on. A chain that comes
    /// round to a token again ends there.
    Tokens GetStagesAfter(const Ref<ITutorialToken>& token) const;
    /// `token` when `inclusive`, then its stage's required token, then that one's, and so on.
    Tokens GetStagesBefore(const Ref<ITutorialToken>& token, bool inclusive) const;
    /// The first stage that requires the token of this ID.
    bool TryFindWithRequiredToken(const std::string& requiredTokenID, Ref<StageBase>& stage) const;

private:
    OrderedMap<std::string, Ref<StageBase>> m_Stages;
    Ref<StageBase> m_CurrentStage;
    bool m_Initialized = false;
};

} // namespace TutSuite

/// The tutorial of this game: the stages of the "tutorial" bundle, read anew at every change of state, and the
/// account's inventory as the owner of the tokens. It lives from the login through the hub and the battles.
class QuorTutorialManager : public TutSuite::TutorialManager, public IDirector, public ILoadingDirector {
public:
    static constexpr const char* TUTORIAL_BUNDLE_NAME = "tutorial";

    bool HasToken(const Ref<TutSuite::ITutorialToken>& token) const override;

    void OnCreate() override;
    void StartLoading(GameState gameState, const Ref<Object>& gameStateContext) override;
    bool IsLoadingDone() override;

private:
    void SkipAllTokens() const;

    bool m_Requested = false;
    bool m_Loaded = false;
};
