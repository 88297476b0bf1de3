/*
 * Drives the two widgets that present NPC rewards: a card that turns itself over and a slice of a
 * wheel. StartAnimation fires the card's Show trigger, after which Update watches the animator,
 * and entering HoldCard starts the countdown that ends in the Flip trigger. Taps on the card's
 * reward or on its description reach the same callback, the one given to Setup. A slice plays a
 * set-up animation chosen by the parity of its index and, once selected, reports back when its
 * selection animation has ended.
 */
#include "run/npc/npc_menu_widgets.h"

#include "engine/anim/animator.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/controls/button.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "items/display/item_dispenser_display_entry_widget.h"

QUOR_REGISTER(NpcMenuCardWidget) {
    QUOR_FIELDS(m_Animator, m_DisplayEntryWidget, m_Graphics, m_FlipDelay, m_DescriptionButton);
}

QUOR_REGISTER(NpcMenuWheelWidget) {
    QUOR_FIELDS(m_DisplayWidget, m_OnSetupEven, m_OnSetupOdd, m_OnSetupAll, m_OnSelected);
}

void NpcMenuCardWidget::Awake() {
    if (m_DescriptionButton) m_DescriptionButton->Clicked += Bind(this, &NpcMenuCardWidget::OnButtonClicked);
    m_HoldCardHash = engine::Animator::StringToHash("HoldCard");
    ResetAnimatorTriggers();
}

void NpcMenuCardWidget::Setup(const Ref<ItemDispenserDisplaySummaryEntry>& entry, const OnClickDelegate2& onClick) {
    m_Entry = entry;
    m_OnClickCallback = onClick;
    if (m_DisplayEntryWidget) {
        m_DisplayEntryWidget->SetupWithCustomOnClick(entry, Bind(this, &NpcMenuCardWidget::OnDisplayEntryClicked),
                                                     ItemDispenserDisplayEntryWidget::PressCallbackType::OnAnimEnd);
    }
    for (const auto& graphic : m_Graphics) {
        if (graphic) graphic->ChangeDefaultFilter();
    }
    ResetAnimatorTriggers();
}

void NpcMenuCardWidget::ResetAnimatorTriggers() {
    if (!m_Animator) return;
    for (const char* trigger : {"Hide", "Show", "Flip"}) m_Animator->ResetTrigger(trigger);
}

void NpcMenuCardWidget::StartAnimation() {
    ResetAnimatorTriggers();
    m_Timer = 0;
    // Zero stands for no state seen yet, so the next Update reports the current state afresh even
    // if the animator has not left it since the last deal.
    m_LastStateHash = 0;
    if (m_Animator) m_Animator->SetTrigger("Show");
}

// The delay given here replaces the serialized one, so it also holds for later calls without an
// argument.
void NpcMenuCardWidget::StartAnimation(float flipDelay) {
    m_FlipDelay = flipDelay;
    StartAnimation();
}

void NpcMenuCardWidget::OnAnimatorStateEntered(int32_t shortNameHash) {
    if (shortNameHash == m_HoldCardHash) m_Timer = m_FlipDelay;
}

void NpcMenuCardWidget::Update() {
    if (m_Animator) {
        const int32_t state = m_Animator->GetCurrentAnimatorStateInfo(0).ShortNameHash;
        if (state != m_LastStateHash) {
            m_LastStateHash = state;
            OnAnimatorStateEntered(state);
        }
    }
    // The timer runs only between entering HoldCard and the flip, so one countdown gives one Flip.
    // With a delay of 1 and frames of 0.4 seconds it goes 0.6, 0.2, -0.2 and flips on the third
    // frame.
    if (m_Timer <= 0) return;
    m_Timer -= engine::Time::DeltaTime();
    if (m_Timer <= 0 && m_Animator) m_Animator->SetTrigger("Flip");
}

void NpcMenuCardWidget::OnDisplayEntryClicked(const Ref<ItemDispenserDisplayEntryWidget>& widget) {
    if (m_OnClickCallback && widget) m_OnClickCallback(widget->Entry());
}

void NpcMenuCardWidget::OnButtonClicked() {
    if (m_OnClickCallback) m_OnClickCallback(m_Entry);
}

void NpcMenuWheelWidget::Awake() {
    for (const auto& controller : {m_OnSetupEven, m_OnSetupOdd, m_OnSetupAll, m_OnSelected})
        controller->Initialize(GetSceneObject());
    m_OnSelected->RegisterActionOnEnd(Bind(this, &NpcMenuWheelWidget::OnSelectedControllerComplete));
}

void NpcMenuWheelWidget::Setup(const Ref<ItemDispenserDisplaySummaryEntry>& entry, int index) {
    m_Entry = entry;
    m_Selected = false;
    if (m_DisplayWidget) m_DisplayWidget->SetupWithNoClick(entry);
    (index % 2 != 0 ? m_OnSetupOdd : m_OnSetupEven)->Play();
    m_OnSetupAll->Play();
}

void NpcMenuWheelWidget::SetSelected(const Delegate<void()>& onComplete) {
    // Stored before the play, so that a controller that ends at once still finds the callback.
    m_OnSelectedCompleteCallback = onComplete;
    m_Selected = true;
    m_OnSelected->Play();
}

void NpcMenuWheelWidget::OnSelectedControllerComplete() {
    if (m_OnSelectedCompleteCallback) m_OnSelectedCompleteCallback();
}

void NpcMenuWheelWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_OnSetupEven, m_OnSetupOdd, m_OnSetupAll, m_OnSelected});
}
