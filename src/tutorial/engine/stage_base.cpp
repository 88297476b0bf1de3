/*
 * Plays a stage's steps one after the other and grants its token. Initialize must come first, as
 * it makes the step copies that Update then drives by m_StepIndex. The stage is done when that
 * index reaches the number of copies, either step by step in Update or at once through Skip, which
 * grants no token. OnDestroy takes the copies down with the stage.
 */
#include "tutorial/engine/stage_base.h"

#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "tutorial/engine/tutorial_step.h"
#include "tutorial/engine/tutorial_token.h"
#include "tutorial/engine/tutorial_utility.h"

QUOR_REGISTER(TutSuite::StageBase) {
    QUOR_FIELDS(m_GiveTokenAfterStep, m_Steps);
}
QUOR_REGISTER(TutSuite::Stage) {}
QUOR_REGISTER(TutSuite::StageConditional) {
    QUOR_FIELDS(m_StartConditions);
}

namespace TutSuite {

using Core::DebugUtil::Log;

Ref<TutorialStep> StageBase::GetCurrentStep() const {
    if (!InProgress() || m_StepIndex >= StepCount()) return nullptr;
    return m_Steps[m_StepIndex];
}

std::string StageBase::TokenID() const {
    const Ref<ITutorialToken> token = Token();
    return token ? token->ID() : std::string();
}

void StageBase::Initialize() {
    if (!Token()) throw engine::ArgumentException("StageBase.Inititialize() " + Name() + " has null Token");
    m_Instances.clear();
    m_Instances.reserve(m_Steps.size());
    for (int32_t index = 0; index < StepCount(); ++index) {
        const Ref<TutorialStep>& definition = m_Steps[index];
        if (!definition) {
            Core::DebugUtil::Warning(Concat(Name(), " StageBase.Initialize() Step ", index, " is null"));
            continue;
        }
        const Ref<TutorialStep> copy = Instantiate(definition);
        copy->Initialize(Ref<StageBase>(this), index);
        m_Instances.push_back(copy);
    }
    m_Initialized = true;
    InternalInitialize();
}

void StageBase::Update() {
    // A stage without step copies counts as done, so it neither starts nor grants its token.
    if (IsDone()) return;
    if (!m_Started) {
        if (!CanStartSteps()) return;
        Log("[Tutorial] Start stage ", TokenID());
        m_Started = true;
    }
    // The reference is copied out because a Skip during the update moves m_StepIndex past the end
    // of m_Instances.
    const Ref<TutorialStep> step = m_Instances[m_StepIndex];
    step->Update();
    // A skip while the step ran leaves nothing to advance, and no token to give.
    if (!step->IsDone() || IsDone()) return;
    // With three steps, 1 grants the token after the second step, while -1 or 3 leaves it to the
    // check at the end; 2 grants it here, and the end check then stays out.
    if (m_GiveTokenAfterStep == m_StepIndex) {
        Log("[Tutorial] Give token early ", TokenID());
        GrantToken();
    }
    if (m_StepIndex + 1 == StepCount())
        Log("[Tutorial] End stage ", TokenID());
    else
        Log(Concat("[Tutorial] Step ", m_StepIndex + 1, " completed"));
    ++m_StepIndex;
    if (IsDone() && (m_GiveTokenAfterStep < 0 || m_GiveTokenAfterStep >= StepCount())) GrantToken();
}

void StageBase::GrantToken() const {
    Utility::GiveToken(Token(), false);
}

void StageBase::Skip() {
    // Only the running step is marked done; the steps after it never run.
    if (InProgress()) m_Instances[m_StepIndex]->SetDone();
    m_Started = true;
    m_StepIndex = static_cast<int32_t>(m_Instances.size());
}

void StageBase::GiveUp(std::string_view reason) {
    if (IsDone()) return;
    Core::DebugUtil::Error("[Tutorial] Stage ", Name(), " is skipped: ", reason);
    m_GivenUp = true;
    Skip();
}

void StageBase::OnDestroy() {
    // Both members are reset as they are read, so a second call would neither destroy the steps
    // nor run OnReleased again.
    for (const Ref<TutorialStep>& step : std::exchange(m_Instances, {})) Destroy(step);
    if (std::exchange(m_Initialized, false)) OnReleased();
}

void StageConditional::InternalInitialize() {
    // No step is passed, since the start conditions belong to the whole stage.
    m_StartConditions.Initialize(Ref<StageBase>(this), nullptr);
}

} // namespace TutSuite
