/*
 * Plays a list of steps as a coroutine. `Awake` connects the buttons, and `OnEnable` resets the
 * steps and starts the run, which shows each step, waits until `IsDone` holds and hides it again.
 * Buttons never advance the run themselves; they change fields of the step that `IsDone` polls.
 * Elements add an animation to a step and can show a model through the shared `ModelViewer`.
 */
#include "items/rewards/base_sequence.h"

#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "fx/models/model_viewer.h"
#include "items/rewards/reward_model_viewer_context.h"
#include "ui/buttons/uber_button.h"
#include "ui/util/ui_util.h"

namespace {

void CallIfSet(const Delegate<void()>& action) {
    if (action) action();
}

void Hide(const SequenceInfo& step) {
    if (step.obj) step.obj->SetActive(false);
}

} // namespace

void BaseSequenceElement::Awake() {
    m_RizevController->Initialize(GetSceneObject());
    if (m_RawImage) m_RawImage->GetSceneObject()->SetActive(false);
}

void BaseSequenceElement::SetModelViewer(bool active, const std::string& modelAssetName,
                                         const std::string& stageAssetName, const Ref<engine::RawImage>& rawImage) {
    // Only the first image is adopted; one passed in later is ignored.
    if (!m_RawImage) m_RawImage = rawImage;
    if (!m_RawImage) return;
    if (!active) {
        // Clears the member as it pops, so turning the model off twice pops only once.
        if (m_ModelContext) Director::GetOrCreate<ModelViewer>()->Pop(std::exchange(m_ModelContext, nullptr));
        return;
    }
    if (!m_ModelContext) m_RawImage->GetSceneObject()->SetActive(false);
    if (modelAssetName.empty() || stageAssetName.empty()) return;
    // An existing context is pushed again with the names it was built from. To show another model,
    // turn the viewer off first.
    if (!m_ModelContext) m_ModelContext = New<RewardModelViewerContext>(m_RawImage, modelAssetName, stageAssetName);
    Director::GetOrCreate<ModelViewer>()->Push(m_ModelContext, Bind(this, &BaseSequenceElement::ShowRawImage));
}

void BaseSequenceElement::ShowRawImage() {
    if (m_RawImage) m_RawImage->GetSceneObject()->SetActive(true);
}

void BaseSequenceElement::PlayAnimation(const std::string& name) {
    if (!m_ModelContext) return;
    m_ModelContext->SetAnimationOrNodeName(name);
    m_ModelContext->UpdateAnimation();
}

// With no flags set, only `forceSkip` ends a step. With `Skip`, `forceSkip` is ignored and the
// player's request counts instead. An `Animation` step without an element counts as finished at
// once. `waitForEnd` holds back only the content count, so a skip or a finished animation still
// ends the step.
bool BaseSequence::IsDone(const SequenceInfo& step) {
    const auto has = [&](OperationType flag) { return HasFlag(step.operationType, flag); };
    if (has(OperationType::Animation) && !(step.element && step.element->IsPlaying())) return true;
    if (has(OperationType::Skip) ? step.userRequestedToSkip : step.forceSkip) return true;
    return has(OperationType::ItemCount) && step.contentsCount <= 0 && !step.waitForEnd;
}

SequenceInfo& BaseSequence::operator[](int index) const {
    return *At(SequenceInfoList, index);
}

void BaseSequence::Awake() {
    for (const Ref<SequenceInfo>& step : SequenceInfoList) {
        Hide(*step);
        // Captures the step's reference by value, since the loop variable is gone when a click
        // arrives. With a count of 3, the clicks leave 2, 1 and 0 and each calls `actionNext`; a
        // fourth leaves -1 and calls nothing.
        const auto pageOn = [step] {
            if (--step->contentsCount >= 0) CallIfSet(step->actionNext);
        };
        if (step->nextButton) UIUtil::SetOnClick(*step->nextButton, pageOn, true);
        if (step->skipButton) step->skipButton->RegisterOnActivePressed([step] { step->userRequestedToSkip = true; });
    }
}

// Clears skip requests from an earlier run, so `forceSkip` must be set after enabling.
// `contentsCount` is not restored: the owner has to fill it again before a replay.
void BaseSequence::OnEnable() {
    for (const Ref<SequenceInfo>& step : SequenceInfoList) {
        step->userRequestedToSkip = step->forceSkip = false;
        Hide(*step);
    }
    // Ends an earlier run first, so that two runs never show and hide the same steps.
    m_Run.Stop();
    m_Run = StartRoutine(DoSequenceCrt());
}

Routine BaseSequence::DoSequenceCrt() {
    for (size_t i = 0; i < SequenceInfoList.size(); ++i) {
        const Ref<SequenceInfo> step = SequenceInfoList[i];
        if (step->skiptoDisplay || !step->obj) continue;
        step->obj->SetActive(true);
        // Runs with the object already active and before the first check of `IsDone`, so the owner
        // can still set the step's counters here. `actionEnd` likewise runs while the object is
        // still shown.
        CallIfSet(step->actionStart);
        co_await WaitToSkip(step);
        CallIfSet(step->actionEnd);
        Hide(*step);
    }
}

// Takes the reference by value so that the coroutine holds the step while it is suspended.
Routine BaseSequence::WaitToSkip(Ref<SequenceInfo> step) {
    // Has to start before the wait, or an `Animation` step would count as finished at the first
    // check.
    if (step->IsAutoAnimPlay && step->element) step->element->Play();
    co_await WaitUntil([&] { return IsDone(*step); });
    // Needed when a skip or the content count ends the step while its animation is still playing.
    if (step->element && step->element->IsPlaying()) step->element->Stop();
}

QUOR_FLAG_ENUM(OperationType, None, Skip, ItemCount, Animation);

QUOR_REGISTER(BaseSequenceElement) {
    QUOR_FIELDS(m_RizevController, m_RawImage, IsModelStay);
}

QUOR_REGISTER(SequenceInfo) {
    QUOR_FIELDS(obj, element, IsAutoAnimPlay, nextButton, skipButton, operationType, contentsCount, skiptoDisplay,
                waitForEnd);
}

QUOR_REGISTER(BaseSequence) {
    QUOR_FIELDS(SequenceInfoList);
}
