/*
 * Keeps the main hub's strip of event buttons in step with the account's events. Phase messages
 * and the showing of the hub menu lead to Rebuild, which walks the events, reuses or creates a
 * widget for each one that qualifies, and hides the rest. A widget's Initialize ties it to its
 * event, registers it with the event's controller and so lets that code show progress on the
 * button. The progress bar then runs in a fixed order: prepare, animate, wait, hide, call back.
 */
#include "liveops/events/ui/main_hub_event_buttons.h"

#include "analytics/events/analytics_button.h"
#include "content/sprites/sprite_loader_behaviour.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/routine.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "hub/main_hub_menu.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_ui.h"
#include "liveops/events/event_message.h"
#include "liveops/events/ui/event_timer_widget.h"
#include "ui/animation/rizev_context.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_message.h"

QUOR_REGISTER(MainHubEventButtonProgressBar) {
    QUOR_FIELDS(m_ProgressBar, m_ProgressText, m_DelayToHide, m_AnimateProgressBarController);
}

QUOR_REGISTER(MainHubEventButtonWidget) {
    QUOR_FIELDS(m_TimerWidget, m_ButtonProgressBar);
}

QUOR_REGISTER(MainHubEventButtons) {
    QUOR_FIELDS(m_SourceWidget);
}

// The progress bar.

void MainHubEventButtonProgressBar::Awake() {
    // Without a slider the animation is bound to this component's own object.
    m_AnimateProgressBarController->Initialize(m_ProgressBar ? m_ProgressBar->GetSceneObject() : GetSceneObject());
    m_AnimateProgressBarController->RegisterActionOnEnd(Bind(this, &MainHubEventButtonProgressBar::OnAnimationEnded));
}

void MainHubEventButtonProgressBar::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_AnimateProgressBarController);
}

// The range is set before the value, so that the value is placed within the new limits. The object
// is made active before the animation plays, because OnAnimationEnded ignores an inactive one.
void MainHubEventButtonProgressBar::PrepareProgressBar(float minValue, float lastAmount, float currentAmount,
                                                       int32_t maxValue, Delegate<void()> onProgressBarHide) {
    m_OnProgressBarHide = std::move(onProgressBarHide);
    m_ProgressBar->SetRange(minValue, static_cast<float>(maxValue));
    m_ProgressBar->SetValue(lastAmount);
    GetSceneObject()->SetActive(true);
    PlayProgressBarAnimation(lastAmount, currentAmount, maxValue);
}

void MainHubEventButtonProgressBar::PlayProgressBarAnimation(float lastAmount, float currentAmount, int32_t maxValue) {
    // The text shows the final amount at once, while the bar still moves towards it.
    m_ProgressText->SetText(Format("{0} / {1}", currentAmount, maxValue));
    const float range = m_ProgressBar->MaxValue() - m_ProgressBar->MinValue();
    // Turns an amount into its share of the range. With a minimum of 100 and a maximum of 300,
    // going from 150 to 200 animates from 0.25 to 0.5. An empty range gives 1, a full bar, and
    // avoids a division by zero.
    const auto fraction = [&](float amount) { return range > 0 ? (amount - m_ProgressBar->MinValue()) / range : 1; };
    m_AnimateProgressBarController->Play(
        New<RizevFromToPercentContext>(fraction(lastAmount), fraction(currentAmount), AnimationSeconds));
}

void MainHubEventButtonProgressBar::OnAnimationEnded() {
    // When the button was hidden during the animation, no routine is started, and the callback is
    // not called for that ending.
    if (GetSceneObject()->ActiveInHierarchy()) StartRoutine(HideAfterDelay());
}

Routine MainHubEventButtonProgressBar::HideAfterDelay() {
    co_await WaitRealSeconds(m_DelayToHide);
    // Held in a local because the callback may call PrepareProgressBar again, which replaces the
    // member while the old callback is still running. It is called after the hiding, so a bar it
    // shows anew is not hidden at once.
    const Delegate<void()> callback = m_OnProgressBarHide;
    if (GetSceneObject()->ActiveSelf()) GetSceneObject()->SetActive(false);
    if (callback) callback();
}

// One button.

void MainHubEventButtonWidget::Initialize(const Ref<EventState>& eventState) {
    // The event must have primary looks, which TryShow checks before it calls this. Missing button
    // data is logged, and the widget keeps the event it had.
    const Ref<EventVisButtonData> button = eventState->PrimaryVisData()->ButtonData();
    if (!button) {
        Core::DebugUtil::Error(Format("Tried Initalizing {0} with {1} which does not have a EventVisButtonData.",
                                      "MainHubEventButtonWidget", eventState->ToString()));
        return;
    }
    m_EventState = eventState;
    SpriteLoaderBehaviour::LoadSprite(m_Image, button->MenuButtonImage());
    if (m_TimerWidget) m_TimerWidget->Setup(eventState);
    if (m_Breadcrumb) m_Breadcrumb->SetTags({BreadcrumbUtility::GetEventTag(eventState->EventID())});
    eventState->GetControllerByEventState()->RegisterMainHubEventButton(Ref<MainHubEventButtonWidget>(this));
    if (m_AnalyticsButton) {
        // Stays Undefined if the parse finds no matching type and leaves the value alone; the
        // parse's result is not checked.
        AnalyticsButtonBehaviour::ButtonType type = AnalyticsButtonBehaviour::ButtonType::Undefined;
        engine::TryParseEnum(button->AnalyticsButtonType(), true, type);
        m_AnalyticsButton->SetButtonType(type);
    }
    // Rebuild initializes every shown button again, so this also hides a bar that is still
    // showing.
    if (m_ButtonProgressBar) m_ButtonProgressBar->GetSceneObject()->SetActive(false);
}

Ref<engine::Transform> MainHubEventButtonWidget::FlyToButton() const {
    return GetTransform();
}

void MainHubEventButtonWidget::ShowProgressBar(float minAmount, float lastAmount, float currentAmount,
                                               int32_t maxAmount, Delegate<void()> onProgressComplete) {
    if (m_ButtonProgressBar)
        m_ButtonProgressBar->PrepareProgressBar(minAmount, lastAmount, currentAmount, maxAmount,
                                                std::move(onProgressComplete));
}

void MainHubEventButtonWidget::SetBreadcrumbTags(std::vector<std::string> tags) {
    if (m_Breadcrumb) m_Breadcrumb->SetTags(std::move(tags));
}

void MainHubEventButtonWidget::OnActivePressed() {
    if (!m_EventState) {
        Core::DebugUtil::Error(
            "[MainHubEventButtonWidget] Button pressed with a null eventState, button needs to have "
            "Initialize() called on it");
        return;
    }
    EventComponentUIController::OpenPrimaryMainMenu(m_EventState);
    MainHubButton::OnActivePressed();
}

// The strip.

void MainHubEventButtons::Awake() {
    // The source widget is only a template: it stays hidden, and the strip shows copies of it.
    if (m_SourceWidget) m_SourceWidget->GetSceneObject()->SetActive(false);
    for (const EventMessage::Type kind : {EventMessage::Type::OnEnded, EventMessage::Type::OnMainPhase,
                                          EventMessage::Type::OnPostPhase, EventMessage::Type::OnPrePhase}) {
        m_Subscriptions.Add<EventMessage>(kind, Bind(this, &MainHubEventButtons::OnEventMessage));
    }
    for (const MenuMessage::Type kind : {MenuMessage::Type::Opened, MenuMessage::Type::Refocused})
        m_Subscriptions.Add<MenuMessage>(kind, Bind(this, &MainHubEventButtons::OnMenuShown));
}

void MainHubEventButtons::OnDestroy() {
    m_Subscriptions.Clear();
}

void MainHubEventButtons::OnEventMessage(const Ref<EventState>&) {
    Rebuild();
}

void MainHubEventButtons::OnMenuShown(const GameMenu& menu) {
    // The menu messages come for other menus as well; only the hub's own menu calls for a rebuild.
    if (Cast<const MainHubMenu>(&menu)) Rebuild();
}

// Widgets are kept and reused by position, not by event, so a button may stand for another event
// after a rebuild. With three widgets and two events to show, m_Index ends at 2 and the third
// widget is hidden. Without AccountEvents it stays 0 and all are hidden.
void MainHubEventButtons::Rebuild() {
    m_Index = 0;
    if (const Ref<AccountEvents> events = Director::Get<AccountEvents>()) {
        for (const Ref<EventState>& event : events->GetEvents()) TryShow(event);
    }
    for (size_t i = static_cast<size_t>(m_Index); i < m_Widgets.size(); ++i)
        m_Widgets[i]->GetSceneObject()->SetActive(false);
}

void MainHubEventButtons::TryShow(const Ref<EventState>& eventState) {
    if (!m_SourceWidget) {
        Core::DebugUtil::Error("[MenuHubEventButton] m_SourceWidget is null");
        return;
    }
    // Events that are skipped here or by the phase check do not advance m_Index, so they leave no
    // gap in the strip.
    if (!eventState->PrimaryVisData() || !eventState->PrimaryVisData()->ButtonData()) return;
    if (!EventPhaseExtensions::IsMainOrPost(eventState->Timing().CurrentPhase())) return;
    // One new copy is enough, since m_Index grows by one at a time and is never beyond the end of
    // the list. The copy goes under the template's parent, next to the others.
    if (static_cast<size_t>(m_Index) >= m_Widgets.size())
        m_Widgets.push_back(Instantiate(m_SourceWidget, m_SourceWidget->GetTransform()->Parent()));
    const Ref<MainHubEventButtonWidget>& widget = m_Widgets[static_cast<size_t>(m_Index++)];
    // Needed for new and reused widgets alike: the template is inactive, and an earlier rebuild
    // may have hidden this one.
    widget->GetSceneObject()->SetActive(true);
    widget->Initialize(eventState);
}
