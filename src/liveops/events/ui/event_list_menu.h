#pragma once

#include <string>
#include <vector>

#include "core/localization/timer_text.h"
#include "core/messaging/message_subscriptions.h"
#include "core/states/game_state_message.h"
#include "engine/base/color.h"
#include "liveops/events/event_timing.h"
#include "tutorial/game/tutorial_widget.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class RectTransform;
class ScrollView;
class Text;
} // namespace engine

class EventComponentMilestoneController;
class EventComponentUIController;
class EventState;
class EventTimerWidget;
class IEventUIController;
class IMilestoneRewardData;
class ItemDispenserDisplayEntryWidget;
class UIBreadcrumbBehaviour;
class UberButton;

/// One event in the event list: its name, type, icons, timer and marker. A press opens the event's menu; while the
/// event is upcoming the press shows that it is locked.
class EventListWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(EventListWidget);

public:
    virtual bool CanShow(const Ref<EventState>& eventState) const = 0;
    void Initialize(const Ref<EventComponentUIController>& controller);
    void Refresh();
    Ref<IEventUIController> EventWidgetController() const;
    const Ref<EventComponentUIController>& UIController() const { return m_EventWidgetController; }
    EventPhase PreviousEventPhase() const { return m_PreviousEventPhase; }
    void AddControllers(std::vector<Ref<RizevController>>&) override {}
    virtual void OnActivePressed();

protected:
    void Awake() override;
    void Update() override { OnUpdate(); }
    virtual void OnInitialize() {}
    virtual void OnUpdate() {}
    virtual void OnEventLocked();

    Ref<UberButton> m_Button;
    Ref<engine::Text> m_Title;
    Ref<engine::Text> m_Subtitle;
    Ref<EventTimerWidget> m_TimerWidget;
    Ref<UIBreadcrumbBehaviour> m_Breadcrumb;
    Ref<engine::Image> m_EventIconCB;
    Ref<engine::Image> m_EventIconBR;
    Ref<engine::Image> m_Background;
    std::string m_EventLockedTooltipTitleLoc = "TXT_EventTooltip_LockedTitle";
    std::string m_EventLockedTooltipDescLoc = "TXT_EventTooltip_LockedDesc";
    Ref<EventComponentUIController> m_EventWidgetController;
    EventPhase m_PreviousEventPhase = EventPhase::None;
};

/// The list widget of an event with a milestone track: also its points and the final reward of the track, tinted
/// once it can be claimed.
class EventListMilestoneWidget : public EventListWidget {
    QUOR_TYPE(EventListMilestoneWidget);

public:
    /// The tint of a final reward that can be claimed: the green of the bytes 71, 186 and 26.
    static constexpr Color m_GreenBackgroundColor = Color::FromBytes(71, 186, 26);

    /// An event in Pre, Main or Post with a milestone.
    bool CanShow(const Ref<EventState>& eventState) const override;
    void UpdateRewardParent() const;
    void SetupFinalReward(const Ref<IMilestoneRewardData>& reward);
    /// The same as a press.
    void AttemptToOpenPopup() { OnActivePressed(); }
    void OnActivePressed() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    const Ref<EventComponentMilestoneController>& MilestoneController() const { return m_MilestoneController; }

protected:
    void Awake() override;
    void OnInitialize() override;
    void OnUpdate() override;

private:
    Ref<engine::SceneObject> m_CurrentScoreBlock;
    Ref<engine::Text> m_CurrentScore;
    Ref<engine::SceneObject> m_FinalRewardBlock;
    Ref<engine::SceneObject> m_FinalRewardScoreBlock;
    Ref<engine::Text> m_FinalRewardScore;
    Ref<engine::SceneObject> m_ClaimBlock;
    Ref<engine::Text> m_ClaimRewardsTimer;
    Ref<ItemDispenserDisplayEntryWidget> m_FinalRewardWidget;
    Ref<engine::SceneObject> m_FinalRewardQuantity;
    Ref<engine::SceneObject> m_FinalRewardSmallImage;
    Ref<engine::Image> m_FinalRewardLargeImage;
    Ref<engine::Image> m_FinalRewardBackground;
    Ref<RizevController> m_FinalRewardAnim = New<RizevController>();
    Ref<RizevController> m_CollectableRewardAnim = New<RizevController>();
    Ref<EventComponentMilestoneController> m_MilestoneController;
    TimerTextHelper m_ClaimRewardsTimerHelper;
};

/// The widget of an event with a milestone track and challenges.
class EventListChallengesWidget : public EventListMilestoneWidget {
    QUOR_TYPE(EventListChallengesWidget);

public:
    bool CanShow(const Ref<EventState>& eventState) const override;
};

/// The hub's overview of the live events: those in Main and Post first, then the upcoming ones under their header.
class EventListMenu : public FullscreenMenuT<NullMenuData> {
    QUOR_TYPE(EventListMenu);

public:
    void RefreshWidgets();
    const std::vector<Ref<EventListWidget>>& Widgets() const { return m_Widgets; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const Ref<NullMenuData>& data) override;
    void OnRefocused() override { RefreshWidgets(); }
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;
    void OnEventMessage(const Ref<EventState>& eventState);
    void OnGameStateTranstionFinished(const GameStateMessage::StateChange& change);
    void TryShow(const Ref<EventState>& eventState);
    /// Presses the milestone widgets of the events whose ID holds the temple's name.
    void OpenTempleMenus(const std::string& temple);
    void AnchorTutorial(EventListWidget& widget) const;

    std::vector<Ref<EventListWidget>> m_SourceWidgets;
    Ref<engine::SceneObject> m_ActiveEventsHeader;
    Ref<engine::SceneObject> m_UpcomingHeader;
    Ref<engine::SceneObject> m_ListParent;
    Ref<engine::ScrollView> m_ScrollRect;
    int32_t m_MaxWidgetsBeforeScrollEnabled = 3;
    Ref<engine::SceneObject> m_NoUpcomingEventsText;
    std::vector<Ref<EventListWidget>> m_Widgets;
    SOTutorialWidgetIDSet m_ID;
    Ref<engine::RectTransform> m_OverrideLocation;
    int32_t m_RequiredSecondsRemainingInEvent = 600;
    bool m_FirstAdventureWidgetSelected = false;
    /// The temple of the run just back, whose events' menus the next opening opens; empty otherwise.
    std::string m_TempleReturn;
    MessageSubscriptions m_Subscriptions;
};
