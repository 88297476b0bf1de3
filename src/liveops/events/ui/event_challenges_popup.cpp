/*
 * Builds the challenges popup: rows of tabs that stand for an event's schedules, and a list of
 * widgets for the challenges of the selected one. OnOpenInternal fetches the controllers, lays out
 * the tabs, selects a schedule and fills the list; a pressed tab reports to the popup's
 * OnTabPressed, which selects and fills again. A ChallengeScheduleReached message moves the
 * current schedule on and refreshes tab states and locks, and the timer widget takes its next
 * target from the same message. Tabs, spacers and challenge widgets are pooled: they are added
 * when too few and hidden when too many.
 */
#include "liveops/events/ui/event_challenges_popup.h"

#include <algorithm>

#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/text.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "liveops/events/components/event_component_milestone.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/ui/event_vis_data_widget.h"
#include "liveops/milestones/milestone_rewards_widget.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"

QUOR_REGISTER(EventChallengeTabWidget) {
    QUOR_FIELDS(m_LabelText, m_IndexText, m_LockImage, m_Button, m_Breadcrumb, m_SelectedLook, m_PreviousController,
                m_CurrentController, m_FutureController);
}
QUOR_REGISTER(EventChallengeTabRowWidget) {
    QUOR_FIELDS(m_TabWidgetMiddle);
}
QUOR_REGISTER(EventChallengeWidget) {
    QUOR_FIELDS(m_OnLockedController, m_OnUnlockController);
}
QUOR_REGISTER(EventChallengeTimerWidget) {}
QUOR_REGISTER(EventChallengesPopup) {
    QUOR_FIELDS(m_VisDataWidget, m_MilestoneWidget, m_ChallengeWidget, m_ChallengeWidgetContainer,
                m_HideChallengesCotainer, m_ScrollRect, m_ScrollRectMinChallenges, m_MaxTabAllowedPerRow,
                m_BorderTransform, m_TabRowWidget, m_TabSpacerItem);
}

namespace {

// Ignores null, so parts that a layout leaves out need no check by the caller.
void Show(const Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

// A tab.

void EventChallengeTabWidget::Awake() {
    // The states animate the tab's first child.
    const Ref<engine::Transform> first = GetTransform()->ChildCount() > 0 ? GetTransform()->GetChild(0) : nullptr;
    // A tab without children is animated as a whole.
    const Ref<engine::SceneObject> target = first ? first->GetSceneObject() : GetSceneObject();
    m_ActiveState.InitializeState(State::Previous, m_PreviousController, target);
    m_ActiveState.InitializeState(State::Current, m_CurrentController, target);
    m_ActiveState.InitializeState(State::Future, m_FutureController, target);
    // The selected tab's button is the active one; a press of another selects it.
    if (m_Button) m_Button->RegisterOnInactivePressed(Bind(this, &EventChallengeTabWidget::OnPressed));
}

void EventChallengeTabWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_PreviousController, m_CurrentController, m_FutureController});
}

void EventChallengeTabWidget::Setup(const Ref<EventChallengesScheduleData>& schedule,
                                    const Ref<EventChallengesPopup>& popup, const std::string& eventID,
                                    int32_t position) {
    m_Data = schedule;
    m_Popup = popup;
    if (m_LabelText) m_LabelText->SetText(schedule ? schedule->LocalizedName() : std::string());
    // Positions count from 0 and the label from 1, so position 0 reads "1".
    if (m_IndexText) m_IndexText->SetText(std::to_string(position + 1));
    // Each challenge of the schedule adds a tag of event ID, underscore and challenge ID: event
    // "E" with challenge "C1" gives "E_C1". The tab's breadcrumb thereby covers all challenges
    // behind it.
    if (m_Breadcrumb && schedule) {
        std::vector<std::string> tags;
        for (const Ref<EventChallengeData>& challenge : schedule->GetChallengesCollection())
            tags.push_back(Concat(eventID, "_", challenge->ID()));
        m_Breadcrumb->SetTags(std::move(tags));
    }
    // Clears a lock left from earlier use. SetState has to come after Setup, or a future tab would
    // lose its lock here.
    Show(m_LockImage, false);
}

void EventChallengeTabWidget::SetState(State state) {
    m_ActiveState.SetState(state);
    Show(m_LockImage, state == State::Future);
}

// Selection is independent of the tab's state: a future tab can be selected and still shows its
// lock.
void EventChallengeTabWidget::SetSelected(bool selected) {
    if (m_Button) m_Button->SetActive(selected);
    Show(m_SelectedLook, selected);
}

void EventChallengeTabWidget::OnPressed() {
    if (!m_Data) {
        Core::DebugUtil::DevException("EventChallengeTabWidget data is NULL");
        return;
    }
    // The popup is reached through a reference that must be locked first, so a press that outlives
    // the popup does nothing. The popup owns the rows and they own the tabs, so an owning
    // reference back would close a cycle.
    if (const Ref<EventChallengesPopup> popup = m_Popup.Lock()) popup->OnTabPressed(this);
}

// A row of tabs.

void EventChallengeTabRowWidget::Awake() {
    // The authored tab is both the template and the row's first tab, so copies are needed from the
    // second schedule on.
    if (m_TabWidgetMiddle) {
        m_TabWidgetMiddle->GetSceneObject()->SetActive(false);
        m_TabWidgets.push_back(m_TabWidgetMiddle);
    }
}

// Called before each layout, so a row that now gets fewer schedules does not keep showing its
// earlier tabs.
void EventChallengeTabRowWidget::HideTabs() {
    for (const Ref<EventChallengeTabWidget>& tab : m_TabWidgets) tab->GetSceneObject()->SetActive(false);
}

void EventChallengeTabRowWidget::Setup(const std::vector<Ref<EventChallengesScheduleData>>& group, int32_t offset,
                                       const Ref<EventChallengesPopup>& popup, const std::string& eventID) {
    // An empty group leaves the row as HideTabs left it, without visible tabs.
    if (!m_TabWidgetMiddle || group.empty()) return;
    // A lone schedule uses the authored tab and gets its state right here, because LayOutTabs sets
    // states just for rows of two and more.
    if (group.size() == 1) {
        m_TabWidgets.front()->GetSceneObject()->SetActive(true);
        m_TabWidgets.front()->Setup(group.front(), popup, eventID, offset);
        m_TabWidgets.front()->SetState(EventChallengeTabState::Current);
        return;
    }
    // Makes the missing tabs and keeps them for later layouts. The list already holds the authored
    // tab, so a group of three adds copies whose names end in "[1]" and "[2]".
    while (m_TabWidgets.size() < group.size()) {
        const auto tab = engine::Instantiate(m_TabWidgetMiddle, m_TabWidgetMiddle->GetTransform()->Parent());
        tab->GetSceneObject()->SetName(
            Concat(m_TabWidgetMiddle->GetSceneObject()->Name(), " [", m_TabWidgets.size(), "]"));
        m_TabWidgets.push_back(tab);
    }
    for (size_t i = 0; i < group.size(); ++i) {
        m_TabWidgets[i]->GetSceneObject()->SetActive(true);
        // The row's offset lets the numbering run on across rows: in a row that starts at 4, the
        // second tab gets position 5 and reads "6".
        m_TabWidgets[i]->Setup(group[i], popup, eventID, offset + static_cast<int32_t>(i));
    }
}

// A challenge.

void EventChallengeWidget::Awake() {
    m_LockedState.InitializeState(Locked::On, m_OnLockedController, GetSceneObject());
    m_LockedState.InitializeState(Locked::Off, m_OnUnlockController, GetSceneObject());
    // Applies the starting state once. UpdateLockedState acts on changes alone, so a challenge
    // that keeps this state would otherwise never get its look.
    m_LockedState.SetState(m_LockedState.State());
    ChallengeWidgetBase::Awake();
}

void EventChallengeWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    ChallengeWidgetBase::AddControllers(controllers);
    controllers.insert(controllers.end(), {m_OnLockedController, m_OnUnlockController});
}

void EventChallengeWidget::Setup(const Ref<EventChallengeData>& challenge, const Ref<EventChallengeInfo>& info,
                                 const Ref<EventComponentChallengesController>& controller,
                                 Delegate<void(const Ref<EventChallengeWidget>&)> onClaimed) {
    m_Data = challenge;
    m_Controller = controller;
    m_OnClaimed = std::move(onClaimed);
    if (m_DescriptionText)
        m_DescriptionText->SetText(LocUtil::Localize(challenge->DescriptionLoc(), challenge->TargetValue()));
    SetupBase(info);
    // Runs last, because it returns at once until m_Data and m_Controller are set.
    UpdateLockedState();
}

void EventChallengeWidget::UpdateLockedState() {
    if (!m_Controller || !m_Data) return;
    const Locked locked = m_Controller->IsChallengeActive(*m_Data) ? Locked::Off : Locked::On;
    // Setting the state on a change alone keeps a refresh from starting the lock's animation
    // again.
    if (locked != m_LockedState.State()) m_LockedState.SetState(locked);
    // Progress on a locked challenge is hidden unless the controller wants it shown.
    if (locked == Locked::On && !m_Controller->ShouldShowProgression()) HideProgress();
}

Ref<ItemDispenserData> EventChallengeWidget::RewardDispenser() const {
    return m_Data ? m_Data->Dispenser() : nullptr;
}

void EventChallengeWidget::OnClaimButtonPressedActive() {
    // The press merely asks the controller for the claim; the claimed look is set in OnClaimed.
    if (m_Controller && m_Data) m_Controller->ChallengeClaimRequest(m_Data);
}

void EventChallengeWidget::OnClaimed() {
    m_ActiveState.SetState(State::Claimed);
    m_OnClaimedController->Play();
    if (m_ClaimButton) m_ClaimButton->SetActive(false);
    // Told last, once the widget looks claimed; the popup answers by moving it to the end of the
    // list.
    if (m_OnClaimed) m_OnClaimed(this);
}

// The timer.

void EventChallengeTimerWidget::Setup(const Ref<IEventTimerController>& uiController) {
    EventTimerWidget::Setup(uiController);
    const auto ui = Cast<IEventUIController>(uiController);
    // Without a challenges controller this remains a plain event timer, as UpdatePhase passes to
    // the base class while m_Controller is null.
    if (!ui || !ui->TryGetController(m_Controller)) return;
    // The first schedule not yet active is what the timer counts down to; later ones arrive
    // through OnScheduleReached.
    m_Controller->TryGetFirstInactiveSchedule(m_ScheduleData);
    // Setup can run more than once, and the flag keeps the handler registered a single time to
    // match the one removal in OnDestroy.
    if (!m_Subscribed) {
        EventMessage::RegisterAction(EventMessage::Type::ChallengeScheduleReached,
                                     Bind(this, &EventChallengeTimerWidget::OnScheduleReached));
        m_Subscribed = true;
    }
}

void EventChallengeTimerWidget::OnDestroy() {
    if (m_Subscribed)
        EventMessage::DeregisterAction(EventMessage::Type::ChallengeScheduleReached,
                                       Bind(this, &EventChallengeTimerWidget::OnScheduleReached));
    EventTimerWidget::OnDestroy();
}

void EventChallengeTimerWidget::OnScheduleReached(const EventMessage::EventScheduleChange& change) {
    // Messages of other events are ignored. A null next schedule is stored as well and means that
    // none is left to wait for.
    if (m_Controller && change.EventID == m_Controller->EventID()) m_ScheduleData = change.NextTargetSchedule;
}

void EventChallengeTimerWidget::UpdatePhase(EventPhase phase) {
    // Schedules matter in the main phase alone; the base class handles the others.
    if (phase != EventPhase::Main || !m_Controller) return EventTimerWidget::UpdatePhase(phase);
    const bool hasNext = m_ScheduleData != nullptr;
    // Counts to the next schedule or, when there is none, to the end of the main phase. The time
    // stops at 0 if a schedule's moment has passed and the message with the next target has not
    // come yet.
    m_TimerDurationTextHelper.Update(hasNext ? std::max(m_Controller->TimeUntilScheduleTime(*m_ScheduleData), 0.0f)
                                             : m_UIController->Timing().TimeUntilPost());
    // The caption changes just when the kind of target does. The flag is updated inside the
    // branch, so a change that happens while the text is hidden is caught up on once it is
    // visible.
    if (hasNext != m_HasNextSchedule && m_TimerText && m_TimerText->IsActiveAndEnabled()) {
        m_TimerText->SetText(LocUtil::Localize(hasNext ? TIMER_LOC_MAIN_CHALLENGES : TIMER_LOC_MAIN));
        m_HasNextSchedule = hasNext;
    }
}

// The popup.

void EventChallengesPopup::Awake() {
    EventBaseMenu::Awake();
    // The challenge widget and the tab row are pure templates: they stay hidden and copies are
    // shown in their place.
    if (m_ChallengeWidget) m_ChallengeWidget->GetSceneObject()->SetActive(false);
    if (m_TabRowWidget) m_TabRowWidget->GetSceneObject()->SetActive(false);
    // The authored spacer, unlike those templates, is used itself as the first of the pool.
    if (m_TabSpacerItem) m_spacerItems.push_back(m_TabSpacerItem);
    m_ScheduleSubscriptions.Add<EventMessage>(EventMessage::Type::ChallengeScheduleReached,
                                              Bind(this, &EventChallengesPopup::OnScheduleReached));
}

void EventChallengesPopup::OnDestroy() {
    m_ScheduleSubscriptions.Clear();
    EventBaseMenu::OnDestroy();
}

void EventChallengesPopup::OnOpenInternal() {
    const Ref<IEventUIController>& ui = MenuData();
    if (!ui) return;
    // The event must have a challenges component, since the code from here on relies on this
    // controller; the milestones may be missing.
    m_ChallengesController = ui->GetController<EventComponentChallengesController>();
    ui->TryGetController(m_MilestonesController);
    if (m_VisDataWidget && ui->VisData()) m_VisDataWidget->Setup(ui->VisData());
    if (m_MilestoneWidget && m_MilestonesController) m_MilestoneWidget->Setup(m_MilestonesController);
    // Comes first: SelectSchedule searches the tabs made here and reads their states, and
    // LayOutSpacers needs the row count stored here.
    LayOutTabs();
    m_ChallengesController->TryGetLastActiveSchedule(m_CurrentSchedule);
    // Before any schedule is reached the first one is shown instead. m_CurrentSchedule itself
    // stays null then, so the tabs are still judged as lying in the future.
    Ref<EventChallengesScheduleData> shown = m_CurrentSchedule;
    if (!shown) shown = m_ChallengesController->Data()->GetFirstChallengeScheduleData();
    SelectSchedule(shown);
    UpdateChallengeWidgets(shown);
    // Follows the challenge widgets, so that the spacers become the last siblings after any newly
    // made widget.
    LayOutSpacers(m_LastRowAmount);
    if (m_ScrollRect) m_ScrollRect->SetVerticalNormalizedPosition(1);
}

void EventChallengesPopup::OnRefocused() {
    EventBaseMenu::OnRefocused();
    if (m_MilestoneWidget) m_MilestoneWidget->OnRefocused();
}

void EventChallengesPopup::OnDefocused() {
    EventBaseMenu::OnDefocused();
    if (m_MilestoneWidget) m_MilestoneWidget->OnDefocused();
}

Ref<IGameMenuDisplayHandler> EventChallengesPopup::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

// Gathers the visible tabs row by row. Pooled tabs that are hidden stay out, as they can still
// hold a schedule from an earlier layout.
std::vector<Ref<EventChallengeTabWidget>> EventChallengesPopup::AllTabs() const {
    std::vector<Ref<EventChallengeTabWidget>> tabs;
    for (const Ref<EventChallengeTabRowWidget>& row : m_TabRowWidgets) {
        for (const Ref<EventChallengeTabWidget>& tab : row->TabWidgets()) {
            if (tab->GetSceneObject()->ActiveSelf()) tabs.push_back(tab);
        }
    }
    return tabs;
}

int32_t EventChallengesPopup::CurrentPosition() const {
    // The -1 before the first schedule is the value for which TabStateOf puts every tab in the
    // future.
    return m_CurrentSchedule ? m_ChallengesController->IndexOf(m_CurrentSchedule->ID()) : -1;
}

void EventChallengesPopup::LayOutTabs() {
    if (!m_TabRowWidget) return;
    const std::vector<Ref<EventChallengesScheduleData>> schedules =
        m_ChallengesController->Data()->GetChallengeSchedulesCollection();
    const EventChallengeTabLayout layout =
        EventChallengeTabLayout::Make(static_cast<int32_t>(schedules.size()), m_MaxTabAllowedPerRow);
    // Rows are added when too few and never removed; surplus ones are emptied by HideTabs below.
    while (m_TabRowWidgets.size() < layout.Rows.size()) {
        const auto row = engine::Instantiate(m_TabRowWidget, m_TabRowWidget->GetTransform()->Parent());
        row->GetSceneObject()->SetActive(true);
        m_TabRowWidgets.push_back(row);
    }
    for (const Ref<EventChallengeTabRowWidget>& row : m_TabRowWidgets) row->HideTabs();
    for (size_t i = 0; i < layout.Rows.size(); ++i) {
        const auto& [offset, count] = layout.Rows[i];
        // Takes the row's slice of the schedules: an offset of 4 and a count of 5 cover positions
        // 4 to 8.
        const std::vector group(schedules.begin() + offset, schedules.begin() + offset + count);
        m_TabRowWidgets[i]->Setup(group, offset, this, m_ChallengesController->EventID());
    }
    // A row of one schedule shows it as current (its row set it up so); the others follow the schedule reached.
    m_ChallengesController->TryGetLastActiveSchedule(m_CurrentSchedule);
    const int32_t current = CurrentPosition();
    int32_t position = 0;
    for (size_t i = 0; i < layout.Rows.size(); ++i) {
        // The position runs on over all rows. With rows of 4 and 5 and a current position of 5,
        // the second row starts at 4: its first tab is Previous, its second Current and the rest
        // Future.
        const int32_t count = layout.Rows[i].Count;
        if (count > 1) {
            for (int32_t t = 0; t < count; ++t)
                m_TabRowWidgets[i]->TabWidgets()[t]->SetState(TabStateOf(position + t, current));
        }
        position += count;
    }
    // Newly copied rows can land behind the border in the sibling order, so it is moved back to
    // the end.
    if (m_BorderTransform) m_BorderTransform->SetAsLastSibling();
    m_LastRowAmount = static_cast<int32_t>(layout.Rows.size());
}

void EventChallengesPopup::SetTabStates() {
    const int32_t current = CurrentPosition();
    for (const Ref<EventChallengeTabWidget>& tab : AllTabs()) {
        // Finds the position by schedule ID instead of by row. A tab without data gets -1, which
        // counts as Previous once a schedule has been reached and as Future before that.
        const int32_t position = tab->Data() ? m_ChallengesController->IndexOf(tab->Data()->ID()) : -1;
        tab->SetState(TabStateOf(position, current));
    }
}

// Sets the tabs' look and decides whether the list is hidden, but does not fill it; callers do
// that with UpdateChallengeWidgets.
void EventChallengesPopup::SelectSchedule(const Ref<EventChallengesScheduleData>& schedule) {
    m_SelectedSchedule = schedule;
    for (const Ref<EventChallengeTabWidget>& tab : AllTabs()) {
        const bool active = tab->Data() == schedule;
        tab->SetSelected(active);
        // Depends on the tab's state, so the states must be set before a schedule is selected.
        if (active) ApplyHidingRule(tab->GetState());
    }
}

bool EventChallengesPopup::ApplyHidingRule(EventChallengeTabState state) {
    const bool hidden = HidesChallenges(state);
    Show(m_ChallengeWidgetContainer, !hidden);
    Show(m_HideChallengesCotainer, hidden);
    return hidden;
}

bool EventChallengesPopup::HidesChallenges(EventChallengeTabState state) const {
    return m_ChallengesController->ShouldHideChallenges() && state == EventChallengeTabState::Future;
}

void EventChallengesPopup::OnTabPressed(const Ref<EventChallengeTabWidget>& tab) {
    SelectSchedule(tab->Data());
    // A hidden list is not filled: it keeps the widgets of the schedule shown before, out of sight
    // in the inactive container.
    if (!HidesChallenges(tab->GetState())) UpdateChallengeWidgets(tab->Data());
    if (m_ScrollRect) {
        m_ScrollRect->SetVerticalNormalizedPosition(1);
        // Without this, momentum from an earlier swipe could carry the new list away from its top.
        m_ScrollRect->StopMovement();
    }
}

void EventChallengesPopup::UpdateChallengeWidgets(const Ref<EventChallengesScheduleData>& schedule) {
    if (!m_ChallengeWidget) {
        Core::DebugUtil::DevException("EventChallengesPopup.UpdateChallengeWidgets() m_ChallengeWidget is null");
        return;
    }
    if (!schedule) {
        Core::DebugUtil::DevException("EventChallengesPopup.UpdateChallengeWidgets() scheduleData is null");
        return;
    }
    const std::vector<Ref<EventChallengeData>> challenges = schedule->GetChallengesCollection();
    // Widgets are added to the pool when a schedule has more challenges than any shown before, and
    // then reused.
    while (m_ChallengeWidgets.size() < challenges.size()) {
        m_ChallengeWidgets.push_back(
            engine::Instantiate(m_ChallengeWidget, m_ChallengeWidget->GetTransform()->Parent()));
    }
    for (size_t i = 0; i < m_ChallengeWidgets.size(); ++i) {
        const Ref<EventChallengeWidget>& widget = m_ChallengeWidgets[i];
        // Hides what the schedule does not need: with 5 widgets in the pool and 3 challenges, the
        // last two are switched off.
        widget->GetSceneObject()->SetActive(i < challenges.size());
        if (i >= challenges.size()) continue;
        Ref<EventChallengeInfo> info;
        if (!m_ChallengesController->TryGetChallengeInfo(challenges[i]->ID(), info)) {
            Core::DebugUtil::DevException(
                Concat("EventChallengesPopup.SetupChallengeWidget() EventChallengeInfo was not found for ",
                       challenges[i]->ID()));
            continue;
        }
        widget->Setup(challenges[i], info, m_ChallengesController,
                      Bind(this, &EventChallengesPopup::OnChallengeClaimed));
    }
    // Moves claimed challenges behind the open ones; going through the pool in order keeps the
    // claimed ones in their own order.
    for (const Ref<EventChallengeWidget>& widget : m_ChallengeWidgets) {
        if (widget->GetSceneObject()->ActiveSelf() && widget->IsClaimed()) widget->GetTransform()->SetAsLastSibling();
    }
    // The visible spacers go to the end again, since the claimed widgets were just moved there.
    for (const Ref<engine::SceneObject>& spacer : m_spacerItems) {
        if (spacer->ActiveSelf()) spacer->GetTransform()->SetAsLastSibling();
    }
    // A list shorter than the minimum does not scroll.
    if (m_ScrollRect) m_ScrollRect->SetEnabled(static_cast<int32_t>(challenges.size()) >= m_ScrollRectMinChallenges);
}

void EventChallengesPopup::OnChallengeClaimed(const Ref<EventChallengeWidget>& widget) {
    // Repeats for one widget what UpdateChallengeWidgets does for the list: the claimed one goes
    // to the end, then the spacers behind it.
    widget->GetTransform()->SetAsLastSibling();
    for (const Ref<engine::SceneObject>& spacer : m_spacerItems) {
        if (spacer->ActiveSelf()) spacer->GetTransform()->SetAsLastSibling();
    }
}

void EventChallengesPopup::LayOutSpacers(int32_t rows) {
    // Starts from none, so a layout with fewer rows leaves no spacer over.
    for (const Ref<engine::SceneObject>& spacer : m_spacerItems) spacer->SetActive(false);
    // One spacer fewer than rows: three rows need 2, and one row or none needs none.
    const int32_t wanted = rows - 1;
    if (wanted < 1 || !m_TabSpacerItem) return;
    // The pool already holds the authored spacer, so two rows need no copy and three rows need
    // one.
    while (static_cast<int32_t>(m_spacerItems.size()) < wanted) {
        m_spacerItems.push_back(engine::Instantiate(m_TabSpacerItem, m_TabSpacerItem->GetTransform()->Parent()));
    }
    for (int32_t i = 0; i < wanted; ++i) {
        m_spacerItems[i]->SetActive(true);
        m_spacerItems[i]->GetTransform()->SetAsLastSibling();
    }
}

void EventChallengesPopup::OnScheduleReached(const EventMessage::EventScheduleChange& change) {
    // The subscription dates from Awake but the controller from the first opening, so a message
    // can arrive before there is one.
    if (!m_ChallengesController || change.EventID != m_ChallengesController->EventID()) return;
    const auto schedules = m_ChallengesController->Data()->GetChallengeSchedulesCollection();
    m_CurrentSchedule = nullptr;
    // The message names the schedule to come, not the one reached. When none is to come, the last
    // schedule is the current one.
    if (!change.NextTargetSchedule) {
        if (!schedules.empty()) m_CurrentSchedule = schedules.back();
    } else {
        const int32_t next = m_ChallengesController->IndexOf(change.NextTargetSchedule->ID());
        // The schedule reached is the one before the next: a next index of 3 makes index 2
        // current. An index of 0 leaves it null, as nothing precedes the first.
        if (next > 0) m_CurrentSchedule = schedules[next - 1];
    }
    // Must follow the update of m_CurrentSchedule, from which the current position is derived. The
    // selected tab does not change, so the player stays on the list that is open.
    SetTabStates();
    for (const Ref<EventChallengeWidget>& widget : m_ChallengeWidgets) widget->UpdateLockedState();
}
