#pragma once

#include "engine/reflect/enum.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

class RewardModelViewerContext;

namespace engine {
class Button;
class RawImage;
} // namespace engine

class UberButton;

/// What ends a step; any one of its flags will do.
enum class OperationType {
    None = 0,
    /// The player's skip button. A step without this flag can be ended by its owner instead.
    Skip = 1,
    /// The player has paged through all of its contents.
    ItemCount = 2,
    Animation = 4,
};
QUOR_FLAG_OPERATORS(OperationType);

/// The animated part of a step.
class BaseSequenceElement : public engine::Behaviour {
    QUOR_TYPE(BaseSequenceElement);

public:
    const Ref<RizevController>& GetRizevController() const { return m_RizevController; }
    bool IsPlaying() const { return m_RizevController->IsPlaying(); }
    void Play() { m_RizevController->Play(); }
    void Stop() { m_RizevController->Stop(); }
    void SetActive(bool active) { GetSceneObject()->SetActive(active); }

    /// Shows a reward's model in the raw image, adopting `rawImage` when the element has none: on, with both names,
    /// it pushes its model's context on the model viewer and shows the image once the model is there; off, it pops it.
    void SetModelViewer(bool active, const std::string& modelAssetName, const std::string& stageAssetName,
                        const Ref<engine::RawImage>& rawImage);
    /// Plays an animation on the shown model; nothing without one.
    void PlayAnimation(const std::string& name);

    /// Tells the owner to keep the model when the step ends.
    bool IsModelStay = false;

private:
    void Awake() override;

    void ShowRawImage();

    Ref<RizevController> m_RizevController = New<RizevController>();
    Ref<engine::RawImage> m_RawImage;
    Ref<RewardModelViewerContext> m_ModelContext;
};

/// One step of a sequence. Content sets it up, and the owner adds the callbacks and counters.
struct SequenceInfo : virtual Object {
    /// Shown while the step runs. A step without one is passed over.
    Ref<engine::SceneObject> obj;
    Ref<BaseSequenceElement> element;
    bool IsAutoAnimPlay = true;
    Ref<engine::Button> nextButton;
    Ref<UberButton> skipButton;
    OperationType operationType = OperationType::None;

    Delegate<void()> actionStart;
    Delegate<void()> actionNext;
    Delegate<void()> actionEnd;
    bool userRequestedToSkip = false;
    bool forceSkip = false;
    int contentsCount = 0;
    /// Leaves the step out.
    bool skiptoDisplay = false;
    /// Holds the step open after its last content.
    bool waitForEnd = false;
};

/// Shows its steps one after another, from the first, whenever it is enabled.
class BaseSequence : public engine::Behaviour {
public:
    static bool IsDone(const SequenceInfo& step);

    SequenceInfo& operator[](int index) const;

    std::vector<Ref<SequenceInfo>> SequenceInfoList;

private:
    void Awake() override;
    void OnEnable() override;
    Routine DoSequenceCrt();
    Routine WaitToSkip(Ref<SequenceInfo> step);

    RoutineHandle m_Run;
};
