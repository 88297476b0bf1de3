/*
 * Shows the account's events as a list and opens an event's menu when its widget is pressed.
 * Opening the menu copies a template widget for each UI controller that wants to be listed, then
 * RefreshWidgets drops finished events, puts the rest in order and updates those whose phase
 * changed; phase messages repeat that last step while the menu is open. A widget takes its state
 * from its UI controller, and the milestone variant adds the score and the final reward. The menu
 * also listens for the return from a temple run: it notes the temple, opens itself and, once its
 * widgets exist, presses those that belong to that temple.
 */
#include "liveops/events/ui/event_list_menu.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "analytics/events/analytics_button.h"
#include "analytics/model/analytics_message.h"
#include "app/states/main_menu_state_transition.h"
#include "content/sprites/sprite_loader_behaviour.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/breadcrumbs/ui_breadcrumb_behaviour.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/components/event_component_milestone.h"
#include "liveops/events/components/event_component_ui.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_timer_widget.h"
#include "liveops/milestones/milestone_list_item.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(EventListWidget) {
    type.Abstract();
    QUOR_FIELDS(m_Button, m_Title, m_Subtitle, m_TimerWidget, m_Breadcrumb, m_EventIconCB, m_EventIconBR, m_Background);
    // The mark declares the string to be a localization key rather than text to show.
    QUOR_FIELD(m_EventLockedTooltipTitleLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_EventLockedTooltipDescLoc).Mark(LocUtil::LocKeyAttribute{});
}

QUOR_REGISTER(EventListMilestoneWidget) {
    QUOR_FIELDS(m_CurrentScoreBlock, m_CurrentScore, m_FinalRewardBlock, m_FinalRewardScoreBlock, m_FinalRewardScore,
                m_ClaimBlock, m_ClaimRewardsTimer, m_FinalRewardWidget, m_FinalRewardQuantity, m_FinalRewardSmallImage,
                m_FinalRewardLargeImage, m_FinalRewardBackground, m_FinalRewardAnim, m_CollectableRewardAnim);
}
QUOR_REGISTER(EventListChallengesWidget) {}

QUOR_REGISTER(EventListMenu) {
    QUOR_FIELDS(m_SourceWidgets, m_ActiveEventsHeader, m_UpcomingHeader, m_ListParent, m_ScrollRect,
                m_MaxWidgetsBeforeScrollEnabled, m_NoUpcomingEventsText, m_ID, m_OverrideLocation,
                m_RequiredSecondsRemainingInEvent);
}

// A widget.

void EventListWidget::Awake() {
    // One button has two outcomes, and Refresh chooses between them through SetActive: an active
    // press opens the event's menu, an inactive one explains the lock. The button is used
    // unchecked here, so unlike the title or the timer it is not optional.
    m_Button->RegisterOnActivePressed(Bind(this, &EventListWidget::OnActivePressed));
    m_Button->RegisterOnInactivePressed(Bind(this, &EventListWidget::OnEventLocked));
}

Ref<IEventUIController> EventListWidget::EventWidgetController() const {
    return m_EventWidgetController;
}

void EventListWidget::Initialize(const Ref<EventComponentUIController>& controller) {
    // Stored first because both Refresh and OnInitialize read it. The menu calls Refresh again
    // when the phase changes, whereas the background and OnInitialize belong to this one setup.
    m_EventWidgetController = controller;
    if (const Ref<EventVisData> vis = controller->VisData())
        SpriteLoaderBehaviour::LoadSprite(m_Background, vis->PrimaryImage());
    Refresh();
    OnInitialize();
}

void EventListWidget::Refresh() {
    const Ref<EventState> event = m_EventWidgetController->Event();
    if (!event) return;
    // Remembered so that RefreshWidgets can compare it with the current phase and refresh only the
    // widgets that moved on.
    m_PreviousEventPhase = event->Timing().CurrentPhase();
    if (const Ref<EventVisData> vis = m_EventWidgetController->VisData()) {
        if (m_Title) m_Title->SetText(vis->LocalizedName());
        if (m_Subtitle) m_Subtitle->SetText(vis->LocalizedEventType());
        SpriteUtil::SetImageSprite(m_EventIconCB, vis->SecondaryImage());
        SpriteUtil::SetImageSprite(m_EventIconBR, vis->SecondaryImage());
    }
    // Only Pre locks the button: in Main and in Post a press opens the menu.
    m_Button->SetActive(m_PreviousEventPhase != EventPhase::Pre);
    if (m_TimerWidget) m_TimerWidget->Setup(m_EventWidgetController);
    if (m_Breadcrumb) m_Breadcrumb->SetTags({BreadcrumbUtility::GetEventTag(event->EventID())});
}

void EventListWidget::OnActivePressed() {
    if (m_EventWidgetController) m_EventWidgetController->OpenMenu();
}

void EventListWidget::OnEventLocked() {
    MenuManager::Instance()->OpenMenu<TooltipOverlayMenu>(New<TooltipMenuData>(
        GetTransform(), TooltipData::CreateSimple(m_EventLockedTooltipTitleLoc, m_EventLockedTooltipDescLoc), true));
}

bool EventListMilestoneWidget::CanShow(const Ref<EventState>& eventState) const {
    // A null event gets phase None, which fails the test below, so the controller lookup after it
    // never touches a null pointer.
    const EventPhase phase = eventState ? eventState->Timing().CurrentPhase() : EventPhase::None;
    Ref<EventComponentMilestoneController> milestone;
    return (phase == EventPhase::Pre || phase == EventPhase::Main || phase == EventPhase::Post) &&
           eventState->TryGetController(milestone);
}

bool EventListChallengesWidget::CanShow(const Ref<EventState>& eventState) const {
    Ref<EventComponentChallengesController> challenges;
    // The milestone check runs first and covers the null event, so a challenges widget needs both
    // a milestone and a challenges controller.
    return EventListMilestoneWidget::CanShow(eventState) && eventState->TryGetController(challenges);
}

void EventListMilestoneWidget::Awake() {
    EventListWidget::Awake();
    m_ClaimRewardsTimerHelper = TimerTextHelper(m_ClaimRewardsTimer);
    // Both animations must be initialized before SetupFinalReward plays one of them, which is why
    // the menu activates a copy before calling Initialize on it.
    m_FinalRewardAnim->Initialize(GetSceneObject());
    m_CollectableRewardAnim->Initialize(GetSceneObject());
}

void EventListMilestoneWidget::OnInitialize() {
    // Without a milestone controller the widget stops here and keeps its blocks as the template
    // has them.
    if (!m_EventWidgetController || !m_EventWidgetController->TryGetController(m_MilestoneController)) return;
    const Ref<EventState> event = m_EventWidgetController->Event();
    if (m_CurrentScore) m_CurrentScore->SetText(std::to_string(m_MilestoneController->GetPointsAmount()));
    Ref<IMilestoneRewardData> finalReward;
    // Gives two results: the points of the highest reward as the return value and the reward
    // itself through the argument. If the reward stays null, its block is hidden below and
    // SetupFinalReward does nothing.
    const int32_t finalPoints = m_MilestoneController->GetHighestPointReward(finalReward);
    if (m_FinalRewardScore) m_FinalRewardScore->SetText(std::to_string(finalPoints));
    // Before the event starts there is no score worth showing, so the block is hidden in Pre, and
    // also when the event is gone.
    UIUtil::SetShown(m_CurrentScoreBlock, event && event->Timing().CurrentPhase() != EventPhase::Pre);
    UIUtil::SetShown(m_ClaimBlock, false);
    UIUtil::SetShown(m_FinalRewardBlock, finalReward != nullptr);
    UIUtil::SetShown(m_FinalRewardScoreBlock, true);
    SetupFinalReward(finalReward);
}

void EventListMilestoneWidget::SetupFinalReward(const Ref<IMilestoneRewardData>& reward) {
    if (!reward || !m_MilestoneController) return;
    const Ref<ItemDispenserDisplaySummaryEntry> entry = MilestoneListItem::GetDisplayEntry(*reward);
    if (entry && m_FinalRewardWidget) {
        m_FinalRewardWidget->Setup(entry, UberButton::PressCallbackType::OnAnimEnd);
        // Decides between two layouts by the largest possible quantity. A reward of up to 5 shows
        // the number and the small image; a reward of exactly 1 shows the large image and no
        // number.
        const bool many = entry->Quantity.Max() != 1;
        UIUtil::SetShown(m_FinalRewardQuantity, many);
        UIUtil::SetShown(m_FinalRewardSmallImage, many);
        if (m_FinalRewardLargeImage) {
            m_FinalRewardLargeImage->GetSceneObject()->SetActive(!many);
            // The large image gets its sprite only when it is the one on show.
            if (!many && entry->VisData)
                SpriteUtil::SetImageSprite(m_FinalRewardLargeImage, entry->VisData->PrimaryImageRaw());
        }
    }
    // Independent of the layout above, so one of the two animations plays even when no display
    // entry was found. A claimable reward also turns the background green.
    if (!m_MilestoneController->CanMilestoneRewardBeClaimed(*reward)) {
        m_FinalRewardAnim->Play();
    } else {
        m_CollectableRewardAnim->Play();
        if (m_FinalRewardBackground) m_FinalRewardBackground->SetColor(m_GreenBackgroundColor);
    }
}

void EventListMilestoneWidget::OnActivePressed() {
    // Sent before the menu opens. OpenTempleMenus calls this method as well, so menus opened after
    // a temple run are reported as button presses too.
    if (m_EventWidgetController)
        AnalyticsMessage::Route(AnalyticsMessage::Type::ButtonPressed,
                                AnalyticsButtonPressMessage(m_EventWidgetController->EventID()));
    EventListWidget::OnActivePressed();
}

void EventListMilestoneWidget::OnUpdate() {
    // An update may come before Initialize has set the controller, hence the check.
    const Ref<EventState> event = m_EventWidgetController ? m_EventWidgetController->Event() : nullptr;
    if (event) m_ClaimRewardsTimerHelper.Update(event->Timing().TimeUntilEnd());
}

void EventListMilestoneWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_FinalRewardAnim);
    controllers.push_back(m_CollectableRewardAnim);
}

void EventListMilestoneWidget::UpdateRewardParent() const {
    // Moving the reward block to the end places it after the score block; with only one of them
    // present there is nothing to order.
    if (m_CurrentScoreBlock && m_FinalRewardBlock) m_FinalRewardBlock->GetTransform()->SetAsLastSibling();
}

// The menu.

void EventListMenu::Awake() {
    FullscreenMenuT::Awake();
    // Subscribed on waking, not on opening, because the state message has to reach the menu while
    // it is closed: its handler is what opens the list after a temple run.
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                          Bind(this, &EventListMenu::OnGameStateTranstionFinished));
    for (const EventMessage::Type kind : {EventMessage::Type::OnEnded, EventMessage::Type::OnMainPhase,
                                          EventMessage::Type::OnPostPhase, EventMessage::Type::OnPrePhase}) {
        m_Subscriptions.Add<EventMessage>(kind, Bind(this, &EventListMenu::OnEventMessage));
    }
}

void EventListMenu::OnDestroy() {
    m_Subscriptions.Clear();
}

Ref<IGameMenuDisplayHandler> EventListMenu::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

void EventListMenu::OnOpen(const Ref<NullMenuData>&) {
    // The templates are scene objects of the menu itself and must not appear as events. Hiding
    // them also means that the copies made in TryShow start out inactive.
    for (const Ref<EventListWidget>& source : m_SourceWidgets) {
        if (source) source->GetSceneObject()->SetActive(false);
    }
    // The widgets are built anew at each opening, so the old objects are destroyed before the list
    // forgets them.
    for (const Ref<EventListWidget>& widget : m_Widgets) engine::Destroy(widget->GetSceneObject());
    m_Widgets.clear();
    if (const Ref<AccountEvents> events = Director::Get<AccountEvents>()) {
        // This order becomes the list order that RefreshWidgets keeps within each group: running
        // events, then those in Post, then the upcoming ones.
        for (const EventPhase phase : {EventPhase::Main, EventPhase::Post, EventPhase::Pre}) {
            for (const Ref<EventState>& event : events->GetEvents(phase)) TryShow(event);
        }
    }
    RefreshWidgets();
    // Runs last because it looks through the widgets just built. The exchange empties the member
    // before any menu opens, so the next opening of the list does not repeat the visit.
    if (!m_TempleReturn.empty()) OpenTempleMenus(std::exchange(m_TempleReturn, {}));
}

void EventListMenu::TryShow(const Ref<EventState>& eventState) {
    // One event can have several UI controllers, and each of them whose row asks for it gets a
    // widget of its own.
    for (const Ref<EventComponentUIController>& controller : eventState->GetControllers<EventComponentUIController>()) {
        const Ref<EventComponentUIData> row = controller->Data();
        if (!row || !row->ShowInEventList()) continue;
        Ref<EventListWidget> source;
        for (const Ref<EventListWidget>& candidate : m_SourceWidgets) {
            // Rows name their template by the name of its scene object, so renaming that object in
            // the menu breaks the match.
            if (candidate && candidate->GetSceneObject()->Name() == row->ListWidgetPrefabName()) {
                source = candidate;
                break;
            }
        }
        // A wrong name costs only this widget: it is reported, and the event's other controllers
        // are still tried.
        if (!source) {
            Core::DebugUtil::DevException(Concat("EventListMenu.TryShow() No widget named ",
                                                 row->ListWidgetPrefabName(), " exists for event ",
                                                 eventState->EventID()));
            continue;
        }
        const Ref<EventListWidget> widget = Instantiate(source, source->GetTransform()->Parent());
        // Activated before Initialize so that Awake has already prepared the button, timer and
        // animations that the setup uses.
        widget->GetSceneObject()->SetActive(true);
        widget->Initialize(controller);
        m_Widgets.push_back(widget);
        const Ref<EventVisData> vis = eventState->PrimaryVisData();
        // The tutorial points at the first suitable widget only, and the event must have more than
        // the required time left before Post. With 3600 seconds required, an event with exactly
        // 3600 left is passed over and one with 3601 is taken.
        if (eventState->Timing().CurrentPhase() == EventPhase::Main &&
            eventState->Timing().TimeUntilPost() > static_cast<float>(m_RequiredSecondsRemainingInEvent) && vis &&
            vis->EventType() == "Event" && !m_FirstAdventureWidgetSelected) {
            AnchorTutorial(*widget);
            m_FirstAdventureWidgetSelected = true;
        }
    }
}

void EventListMenu::AnchorTutorial(EventListWidget& widget) const {
    // A widget that wakes active registers itself at once, so it is given its ID while its object is inactive.
    const Ref<engine::SceneObject> object = widget.GetSceneObject();
    // TryShow has already activated the widget, so it is switched off for the moment in which the
    // component is added.
    object->SetActive(false);
    object->AddComponent<TutorialWidget>()->Initialize(m_ID, m_OverrideLocation);
    object->SetActive(true);
}

void EventListMenu::RefreshWidgets() {
    // Shown by default and hidden again below as soon as one upcoming event is placed.
    UIUtil::SetShown(m_NoUpcomingEventsText, true);
    // Removes widgets whose event is gone, invalid or ended, destroying their objects on the way.
    // Every widget left has a controller and an event, which is why the code below uses both
    // without checks; this step must stay first.
    std::erase_if(m_Widgets, [](const Ref<EventListWidget>& widget) {
        const Ref<EventState> event = widget->UIController() ? widget->UIController()->Event() : nullptr;
        if (event && event->IsValid() && event->Timing().CurrentPhase() != EventPhase::Ended) return false;
        engine::Destroy(widget->GetSceneObject());
        return true;
    });
    // The active events, then the upcoming header, then the upcoming events, each group in list order.
    const auto place = [this](const Ref<EventListWidget>& widget) {
        if (m_ListParent) widget->GetTransform()->SetParent(m_ListParent->GetTransform(), false);
        // Each placed widget goes to the end, so the order of the calls is the order on screen.
        // With A in Main, B in Post and C in Pre, the result is A, B, the upcoming header, C.
        widget->GetTransform()->SetAsLastSibling();
    };
    const auto isUpcoming = [](const Ref<EventListWidget>& widget) {
        return widget->UIController()->Event()->Timing().CurrentPhase() == EventPhase::Pre;
    };
    for (const Ref<EventListWidget>& widget : m_Widgets) {
        if (!isUpcoming(widget)) place(widget);
    }
    if (m_UpcomingHeader) m_UpcomingHeader->GetTransform()->SetAsLastSibling();
    for (const Ref<EventListWidget>& widget : m_Widgets) {
        if (!isUpcoming(widget)) continue;
        place(widget);
        UIUtil::SetShown(m_NoUpcomingEventsText, false);
    }
    int32_t count = 0;
    for (const Ref<EventListWidget>& widget : m_Widgets) {
        // Only a change of phase calls for a refresh, and Refresh stores the new phase, so the
        // next pass leaves the widget alone.
        if (widget->UIController()->Event()->Timing().CurrentPhase() != widget->PreviousEventPhase()) widget->Refresh();
        if (const Ref<EventListMilestoneWidget> milestone = Cast<EventListMilestoneWidget>(widget))
            milestone->UpdateRewardParent();
        ++count;
    }
    // Scrolling starts at the limit itself: with a limit of 4, three widgets stay fixed and four
    // can be scrolled.
    if (m_ScrollRect) m_ScrollRect->SetVertical(count >= m_MaxWidgetsBeforeScrollEnabled);
    // The header of the events on now heads only those: with upcoming events alone it would stand over nothing.
    UIUtil::SetShown(m_ActiveEventsHeader, std::ranges::any_of(m_Widgets, std::not_fn(isUpcoming)));
    // With no upcoming events the text goes to the end, directly after the upcoming header, in the
    // place where they would have stood.
    if (m_NoUpcomingEventsText && m_NoUpcomingEventsText->ActiveSelf())
        m_NoUpcomingEventsText->GetTransform()->SetAsLastSibling();
}

void EventListMenu::OnEventMessage(const Ref<EventState>&) {
    // A closed menu can ignore the message, as OnOpen rebuilds the whole list anyway.
    if (IsOpen()) RefreshWidgets();
}

void EventListMenu::OnGameStateTranstionFinished(const GameStateMessage::StateChange& change) {
    if (change.State != GameState::MainMenu) return;
    const Ref<MainMenuFromBattleContext> fromBattle = Cast<MainMenuFromBattleContext>(change.Context);
    // An arrival that did not come from a battle has no such context, so the cast gives null and
    // the handler ends at the next check.
    const Ref<BattleContext> run = fromBattle && fromBattle->BattleState ? fromBattle->BattleState->m_Context : nullptr;
    if (!run) return;
    const std::string& chapter = run->Chapter();
    if (chapter != "SunTemple" && chapter != "MoonTemple") return;
    // Back from a temple run: the list, with the temple's events' menus over it, once it has opened.
    m_TempleReturn = chapter;
    MenuManager::Instance()->OpenMenu<EventListMenu>();
}

void EventListMenu::OpenTempleMenus(const std::string& temple) {
    // A copy, since opening a menu may change m_Widgets during the loop. Its references also keep
    // the widgets alive until the loop is done.
    const std::vector<Ref<EventListWidget>> widgets = m_Widgets;
    for (const Ref<EventListWidget>& widget : widgets) {
        const Ref<EventListMilestoneWidget> milestone = Cast<EventListMilestoneWidget>(widget);
        const Ref<EventComponentUIController> controller = milestone ? milestone->UIController() : nullptr;
        // The chapter has to occur somewhere in the event's ID, with the same capitals:
        // "SunTemple" fits an ID such as "SunTemple_Weekly" but not "MoonTemple_Weekly". Each
        // match is opened, not just the first, and widgets without a milestone track are passed
        // over.
        if (controller && controller->EventID().find(temple) != std::string::npos) milestone->OnActivePressed();
    }
}
