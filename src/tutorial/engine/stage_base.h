#pragma once

#include <cstdint>
#include <vector>

#include "core/util/assets/so_cache_name.h"
#include "tutorial/engine/tutorial_conditions.h"

namespace TutSuite {

class ITutorialToken;
class TutorialStep;

/// A designer's tutorial stage: steps played one after the other, and a token granted at the end, or early after a
/// chosen step. The player plays a copy, which owns copies of the steps and destroys them with itself.
class StageBase : public Core::SOCacheName {
    QUOR_TYPE(StageBase);

public:
    virtual Ref<ITutorialToken> Token() const = 0;
    virtual Ref<ITutorialToken> RequiredToken() const = 0;
    virtual bool TokenExists() const = 0;
    virtual bool IsValidOnBoot() = 0;
    virtual bool IsValid() = 0;

    bool IsStarted() const { return m_Started; }
    bool IsDone() const { return m_StepIndex >= static_cast<int32_t>(m_Instances.size()); }
    bool InProgress() const { return IsStarted() && !IsDone(); }
    int32_t StepIndex() const { return m_StepIndex; }
    int32_t StepCount() const { return static_cast<int32_t>(m_Steps.size()); }
    int32_t GiveTokenAfterStep() const { return m_GiveTokenAfterStep; }
    bool Peek() { return OnPeek(false); }
    bool PeekOnBoot() { return OnPeek(true); }
    /// The running step, while the stage is in progress.
    Ref<TutorialStep> GetCurrentStep() const;

    /// Copies the steps. Throws for a stage without a token.
    void Initialize();
    /// Once a late update: at most one step ends in it.
    void Update();
    /// Ends the running step and the stage, without the token.
    void Skip();
    /// Skips a stage that cannot go on, with an error that says why. Its player does not play it again.
    void GiveUp(std::string_view reason);
    bool IsGivenUp() const { return m_GivenUp; }

protected:
    virtual void InternalInitialize() = 0;
    /// The last word before the stage plays.
    virtual bool OnPeek(bool bootStrap) { return true; }
    virtual bool CanStartSteps() { return true; }
    /// A played copy goes, done or not: what its steps held across their ends is let go here.
    virtual void OnReleased() {}

    void OnDestroy() override;

private:
    std::string TokenID() const;
    void GrantToken() const;

    int32_t m_GiveTokenAfterStep = -1;
    std::vector<Ref<TutorialStep>> m_Steps;
    std::vector<Ref<TutorialStep>> m_Instances;
    int32_t m_StepIndex = 0;
    bool m_Started = false;
    bool m_Initialized = false;
    bool m_GivenUp = false;
};

/// A stage that may play whenever its turn comes.
class Stage : public StageBase {
public:
    bool IsValidOnBoot() override { return true; }
    bool IsValid() override { return true; }
};

/// A stage that is chosen only during play, while its start conditions hold.
class StageConditional : public StageBase {
    QUOR_TYPE(StageConditional);

public:
    bool IsValidOnBoot() override { return false; }
    bool IsValid() override { return m_StartConditions.Evaluate(); }

protected:
    void InternalInitialize() override;

private:
    Conditions m_StartConditions;
};

} // namespace TutSuite
