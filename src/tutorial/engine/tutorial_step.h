#pragma once

#include <string>

#include "core/util/assets/so_cache_name.h"
#include "tutorial/engine/tutorial_commands.h"
#include "tutorial/engine/tutorial_conditions.h"
#include "tutorial/engine/tutorial_message.h"

namespace TutSuite {

class StageBase;

/// A designer's step of a stage. It waits for its conditions and its delay, runs its commands, and ends when it
/// calls `SetDone` on itself: a kind that never does keeps its stage waiting.
class TutorialStep : public Core::SOCacheName {
    QUOR_TYPE(TutorialStep);

public:
    void Initialize(const Ref<StageBase>& stage, int32_t stepIndex);
    void Update();
    void SetDone();
    bool IsStarted() const { return m_Started; }
    /// Marks the step started and nothing else.
    void SetStarted() { m_Started = true; }
    bool IsDone() const { return m_Done; }
    const StepData& GetStepData() const { return m_StepData; }

protected:
    virtual void OnInitialize() {}
    virtual void OnPreStart() {}
    virtual void OnPreUpdate() {}
    virtual bool CanStart() { return m_Conditions.Evaluate(); }
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnEnd() {}

    /// A copy that goes before its end takes back what its commands did.
    void OnDestroy() override;
    /// The stage copy that plays this step copy.
    const Ref<StageBase>& Stage() const { return m_Stage; }

private:
    void Start();

    std::string m_DescriptionForDesign;
    Commands m_PreStartCommands;
    Conditions m_Conditions;
    /// Seconds of unscaled time, counted once the conditions hold.
    float m_StartDelay = 0;
    Commands m_StartCommands;
    Commands m_EndCommands;
    StepData m_StepData;
    Ref<StageBase> m_Stage;
    bool m_PreStart = false;
    bool m_Started = false;
    bool m_Done = false;
};

} // namespace TutSuite
