#pragma once

#include <string>
#include <vector>

#include "app/states/director_marks.h"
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
    static constexpr const char* BUNDLE_NAME = "tutorial";

    bool HasToken(const Ref<TutSuite::ITutorialToken>& token) const override;

    void OnCreate() override;
    void StartLoading(GameState gameState, const Ref<Object>& gameStateContext) override;
    bool IsLoadingDone() override;

private:
    void SkipAllTokens() const;

    bool m_Requested = false;
    bool m_Loaded = false;
};
