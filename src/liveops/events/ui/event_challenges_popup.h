#pragma once

#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "liveops/challenges/base_challenge_widget.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/event_message.h"
#include "liveops/events/ui/event_base_menu.h"
#include "liveops/events/ui/event_challenge_tabs.h"
#include "liveops/events/ui/event_timer_widget.h"
#include "ui/animation/rizev_state_machine.h"

namespace engine {
class Image;
class ScrollView;
class Text;
} // namespace engine

class EventChallengesPopup;
class EventComponentMilestoneController;
class EventVisDataWidget;
class MilestoneRewardsWidget;
class UIBreadcrumbBehaviour;
class UberButton;

/// One schedule's tab: its name, its number, and a lock while it lies ahead.
class EventChallengeTabWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(EventChallengeTabWidget);

public:
    using State = EventChallengeTabState;

    void Setup(const Ref<EventChallengesScheduleData>& schedule, const Ref<EventChallengesPopup>& popup,
               const std::string& eventID, int32_t position);
    void SetState(State state);
    State GetState() const { return m_ActiveState.State(); }
    const Ref<EventChallengesScheduleData>& Data() const { return m_Data; }
    /// Its button is active, and its selected look shown, exactly while it is the selected tab.
    void SetSelected(bool selected);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void OnPressed();

    Ref<engine::Text> m_LabelText;
    Ref<engine::Text> m_IndexText;
    Ref<engine::SceneObject> m_LockImage;
    Ref<UberButton> m_Button;
    Ref<UIBreadcrumbBehaviour> m_Breadcrumb;
    /// The layout's mark of the selected tab, if it has one.
    Ref<engine::SceneObject> m_SelectedLook;
    Ref<EventChallengesScheduleData> m_Data;
    Weak<EventChallengesPopup> m_Popup;
    Ref<RizevController> m_PreviousController = New<RizevController>();
    Ref<RizevController> m_CurrentController = New<RizevController>();
    Ref<RizevController> m_FutureController = New<RizevController>();
    RizevStateMachine<State> m_ActiveState;
};

/// A row of tabs, made from its middle tab.
class EventChallengeTabRowWidget : public engine::Behaviour {
    QUOR_TYPE(EventChallengeTabRowWidget);

public:
    int32_t TabCount() const { return static_cast<int32_t>(m_TabWidgets.size()); }
    const std::vector<Ref<EventChallengeTabWidget>>& TabWidgets() const { return m_TabWidgets; }
    void HideTabs();
    /// Shows one tab for each schedule, numbered from `offset`.
    void Setup(const std::vector<Ref<EventChallengesScheduleData>>& group, int32_t offset,
               const Ref<EventChallengesPopup>& popup, const std::string& eventID);

private:
    void Awake() override;

    Ref<EventChallengeTabWidget> m_TabWidgetMiddle;
    std::vector<Ref<EventChallengeTabWidget>> m_TabWidgets;
};

/// One event challenge in the popup's list; locked while its schedule has not opened.
class EventChallengeWidget : public BaseChallengeWidget<EventChallengeInfo> {
    QUOR_TYPE(EventChallengeWidget);

public:
    enum class Locked { Off = 0, On = 1 };

    void Setup(const Ref<EventChallengeData>& challenge, const Ref<EventChallengeInfo>& info,
               const Ref<EventComponentChallengesController>& controller,
               Delegate<void(const Ref<EventChallengeWidget>&)> onClaimed);
    void UpdateLockedState();
    bool IsLocked() const { return m_LockedState.State() == Locked::On; }
    Ref<ItemDispenserData> RewardDispenser() const override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void OnClaimButtonPressedActive() override;
    void OnClaimed() override;

    Ref<RizevController> m_OnLockedController = New<RizevController>();
    Ref<RizevController> m_OnUnlockController = New<RizevController>();
    RizevStateMachine<Locked> m_LockedState;
    Ref<EventChallengeData> m_Data;
    Ref<EventComponentChallengesController> m_Controller;
    Delegate<void(const Ref<EventChallengeWidget>&)> m_OnClaimed;
};

/// The event's timer, which counts down to the next schedule while one is still to open.
class EventChallengeTimerWidget : public EventTimerWidget {
    QUOR_TYPE(EventChallengeTimerWidget);

public:
    static constexpr const char* TIMER_LOC_MAIN_CHALLENGES = "TXT_EventTimer_Main_Challenges";

    void Setup(const Ref<IEventTimerController>& uiController) override;

protected:
    void OnDestroy() override;
    void UpdatePhase(EventPhase phase) override;

private:
    void OnScheduleReached(const EventMessage::EventScheduleChange& change);

    Ref<EventComponentChallengesController> m_Controller;
    Ref<EventChallengesScheduleData> m_ScheduleData;
    bool m_HasNextSchedule = false;
    bool m_Subscribed = false;
};

/// The popup of an event's challenges: a tab for each schedule, the selected schedule's challenges, the event's looks
/// and its milestone bar.
class EventChallengesPopup : public EventBaseMenu {
    QUOR_TYPE(EventChallengesPopup);

public:
    const std::vector<Ref<EventChallengeTabRowWidget>>& TabRowWidgets() const { return m_TabRowWidgets; }
    const std::vector<Ref<EventChallengeWidget>>& ChallengeWidgets() const { return m_ChallengeWidgets; }
    int32_t LastRowAmount() const { return m_LastRowAmount; }
    const Ref<EventChallengesScheduleData>& SelectedSchedule() const { return m_SelectedSchedule; }
    /// A tab was pressed while it was not the selected one.
    void OnTabPressed(const Ref<EventChallengeTabWidget>& tab);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnOpenInternal() override;
    void OnRefocused() override;
    void OnDefocused() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;

private:
    void LayOutTabs();
    void SetTabStates();
    /// Makes the schedule's tab the active one, which also shows or hides the challenges by the hiding rule.
    void SelectSchedule(const Ref<EventChallengesScheduleData>& schedule);
    /// True when the challenges are hidden.
    bool ApplyHidingRule(EventChallengeTabState state);
    /// Whether the schedule's challenges are hidden behind the hidden-challenges panel.
    bool HidesChallenges(EventChallengeTabState state) const;
    void UpdateChallengeWidgets(const Ref<EventChallengesScheduleData>& schedule);
    void OnChallengeClaimed(const Ref<EventChallengeWidget>& widget);
    void LayOutSpacers(int32_t rows);
    void OnScheduleReached(const EventMessage::EventScheduleChange& change);
    std::vector<Ref<EventChallengeTabWidget>> AllTabs() const;
    int32_t CurrentPosition() const;

    Ref<EventVisDataWidget> m_VisDataWidget;
    Ref<MilestoneRewardsWidget> m_MilestoneWidget;
    Ref<EventComponentChallengesController> m_ChallengesController;
    Ref<EventComponentMilestoneController> m_MilestonesController;
    Ref<EventChallengeWidget> m_ChallengeWidget;
    Ref<engine::SceneObject> m_ChallengeWidgetContainer;
    Ref<engine::SceneObject> m_HideChallengesCotainer;
    std::vector<Ref<EventChallengeWidget>> m_ChallengeWidgets;
    Ref<engine::ScrollView> m_ScrollRect;
    int32_t m_ScrollRectMinChallenges = 6;
    int32_t m_MaxTabAllowedPerRow = 7;
    Ref<engine::Transform> m_BorderTransform;
    Ref<EventChallengeTabRowWidget> m_TabRowWidget;
    Ref<engine::SceneObject> m_TabSpacerItem;
    std::vector<Ref<EventChallengeTabRowWidget>> m_TabRowWidgets;
    std::vector<Ref<engine::SceneObject>> m_spacerItems;
    int32_t m_LastRowAmount = 0;
    Ref<EventChallengesScheduleData> m_SelectedSchedule;
    /// The schedule reached last; none before the first opens.
    Ref<EventChallengesScheduleData> m_CurrentSchedule;
    MessageSubscriptions m_ScheduleSubscriptions;
};
