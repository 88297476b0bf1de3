#pragma once

#include <vector>

#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Animator;
class Button;
} // namespace engine

class ItemDispenserDisplayEntryWidget;
class ItemDispenserDisplaySummaryEntry;
class UIGraphicFilterController;

/// A card that shows one reward face down, then flips it over a while after it has been dealt. It is chosen by a tap
/// on the reward or on its description.
class NpcMenuCardWidget : public engine::Behaviour {
    QUOR_TYPE(NpcMenuCardWidget);

public:
    using OnClickDelegate2 = Delegate<void(const Ref<ItemDispenserDisplaySummaryEntry>&)>;

    void Setup(const Ref<ItemDispenserDisplaySummaryEntry>& entry, const OnClickDelegate2& onClick);
    void StartAnimation();
    void StartAnimation(float flipDelay);
    void ResetAnimatorTriggers();
    const Ref<ItemDispenserDisplaySummaryEntry>& Entry() const { return m_Entry; }
    float FlipDelay() const { return m_FlipDelay; }
    bool IsFlipPending() const { return m_Timer > 0; }
    /// Told when its animator enters a state.
    void OnAnimatorStateEntered(int32_t shortNameHash);

private:
    void Awake() override;
    void Update() override;
    void OnButtonClicked();
    void OnDisplayEntryClicked(const Ref<ItemDispenserDisplayEntryWidget>& widget);

    Ref<engine::Animator> m_Animator;
    Ref<ItemDispenserDisplayEntryWidget> m_DisplayEntryWidget;
    std::vector<Ref<UIGraphicFilterController>> m_Graphics;
    float m_FlipDelay = 1;
    Ref<engine::Button> m_DescriptionButton;

    Ref<ItemDispenserDisplaySummaryEntry> m_Entry;
    OnClickDelegate2 m_OnClickCallback;
    float m_Timer = 0;
    int32_t m_HoldCardHash = 0;
    int32_t m_LastStateHash = 0;
};

/// One slice of an NPC's wheel.
class NpcMenuWheelWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(NpcMenuWheelWidget);

public:
    void Setup(const Ref<ItemDispenserDisplaySummaryEntry>& entry, int index);
    /// Plays the selection, and then the action.
    void SetSelected(const Delegate<void()>& onComplete);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    const Ref<ItemDispenserDisplaySummaryEntry>& Entry() const { return m_Entry; }
    bool IsSelected() const { return m_Selected; }

private:
    void Awake() override;
    void OnSelectedControllerComplete();

    Ref<ItemDispenserDisplayEntryWidget> m_DisplayWidget;
    Ref<RizevController> m_OnSetupEven = New<RizevController>();
    Ref<RizevController> m_OnSetupOdd = New<RizevController>();
    Ref<RizevController> m_OnSetupAll = New<RizevController>();
    Ref<RizevController> m_OnSelected = New<RizevController>();

    Ref<ItemDispenserDisplaySummaryEntry> m_Entry;
    Delegate<void()> m_OnSelectedCompleteCallback;
    bool m_Selected = false;
};
