#pragma once

#include "core/states/game_state.h"
#include "tutorial/engine/stage_base.h"

class TutorialTokenData;

/// The game's stages find their token in the tutorial token table by the stage's asset name.
class QuorTutorialStage : public TutSuite::Stage {
public:
    Ref<TutSuite::ITutorialToken> Token() const override;
    Ref<TutSuite::ITutorialToken> RequiredToken() const override;
    bool TokenExists() const override;

protected:
    void InternalInitialize() override {}
    void OnReleased() override;
};

class QuorTutorialStageConditional : public TutSuite::StageConditional {
public:
    Ref<TutSuite::ITutorialToken> Token() const override;
    Ref<TutSuite::ITutorialToken> RequiredToken() const override;
    bool TokenExists() const override;

protected:
    void OnReleased() override;
};

/// A stage that plays in one game state. Chosen in another, it asks for its state, at boot always and later only when
/// it is allowed to; in the meantime the player plays nothing.
class QuorTutorialStageGameState : public TutSuite::StageBase {
    QUOR_TYPE(QuorTutorialStageGameState);

public:
    Ref<TutSuite::ITutorialToken> Token() const override;
    Ref<TutSuite::ITutorialToken> RequiredToken() const override;
    bool TokenExists() const override;
    bool IsValidOnBoot() override { return true; }
    bool IsValid() override { return true; }

protected:
    void InternalInitialize() override {}
    bool OnPeek(bool bootStrap) override;
    void OnReleased() override;

private:
    /// `None` is any state.
    GameState m_RequiredGameState = GameState::None;
    bool m_RequestGameState = true;
};
