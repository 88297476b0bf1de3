/*
 * Takes a step from its pre-start commands through its conditions and delay to its start, its
 * updates and its end. Initialize must come first, because it binds the commands and conditions to
 * the stage; after that each Update moves the step on, and SetDone ends it. The flags for these
 * phases also tell OnDestroy which commands still have to be undone.
 */
#include "tutorial/engine/tutorial_step.h"

#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "tutorial/engine/stage_base.h"
#include "tutorial/engine/tutorial_token.h"

QUOR_REGISTER(TutSuite::TutorialStep) {
    QUOR_FIELDS(m_DescriptionForDesign, m_PreStartCommands, m_Conditions, m_StartDelay, m_StartCommands, m_EndCommands);
}

namespace TutSuite {

void TutorialStep::Initialize(const Ref<StageBase>& stage, int32_t stepIndex) {
    const Ref<ITutorialToken> token = stage->Token();
    m_StepData = StepData(token ? token->ID() : std::string(), stepIndex, stage->StepCount(),
                          stage->GiveTokenAfterStep(), Ref<TutorialStep>(this));
    m_Stage = stage;
    const Ref<TutorialStep> self(this);
    m_PreStartCommands.Initialize(stage, self);
    m_StartCommands.Initialize(stage, self);
    m_EndCommands.Initialize(stage, self);
    m_Conditions.Initialize(stage, self);
    OnInitialize();
}

void TutorialStep::Update() {
    if (m_Done) return;
    if (!m_PreStart) {
        m_PreStart = true;
        OnPreStart();
        m_PreStartCommands.Execute();
        // A step that gave up its stage as it began goes no further.
        if (m_Done) return;
    }
    if (m_Started || CanStart()) {
        // Counts only in updates where the conditions hold, and keeps what is left when they fail.
        // A delay of 0.5 at 0.2 a frame goes 0.3, 0.1, -0.1, and the step starts in the fourth
        // such update.
        if (m_StartDelay > 0) {
            m_StartDelay -= engine::Time::UnscaledDeltaTime();
        } else {
            if (!m_Started) Start();
            OnUpdate();
            return;
        }
    }
    OnPreUpdate();
}

void TutorialStep::Start() {
    // Has to come before the start commands: with DisableGameInputCommand in both lists, a later
    // CleanUp would give back the input that Execute had just blocked.
    m_PreStartCommands.CleanUp();
    m_Started = true;
    OnStart();
    m_StartCommands.Execute();
    Message::Route(Message::Type::TutorialStepStart, m_StepData);
}

void TutorialStep::SetDone() {
    if (m_Done) return;
    m_Done = true;
    // A step that ends before its start runs no end commands and sends no message; OnDestroy
    // undoes its pre-start commands.
    if (!m_Started) return;
    m_StartCommands.CleanUp();
    OnEnd();
    m_EndCommands.Execute();
    Message::Route(Message::Type::TutorialStepEnd, m_StepData);
}

void TutorialStep::OnDestroy() {
    if (m_PreStart && !m_Started) m_PreStartCommands.CleanUp();
    if (m_Started && !m_Done) m_StartCommands.CleanUp();
}

} // namespace TutSuite
