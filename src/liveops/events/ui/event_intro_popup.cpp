/*
 * Announces events to the player and leads from the announcement to the event's menu. At each
 * arrival in the hub, and when an event enters Main during a stay there, the director checks that
 * the intro is unseen, takes the first popup that accepts the event and queues that popup's type
 * with the event's data. Opening checks the phase again, since time may have passed in the queue,
 * and then writes the seen preference that stops later queueing. The variants run the base OnOpen
 * first and go on only if it left m_Data set. The button pressed is kept as the analytics action,
 * which also decides on closing whether the event's menu opens.
 */
#include "liveops/events/ui/event_intro_popup.h"

#include "account/prefs/account_prefs.h"
#include "app/states/game_state_manager.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/director_marks.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/display/item_vis_data_widget.h"
#include "items/keys/item_data.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_exchanges.h"
#include "liveops/events/components/event_component_ui.h"
#include "liveops/events/components/event_component_zone_control.h"
#include "liveops/events/components/event_milestone_reward_data.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_base_menu.h"
#include "liveops/events/ui/event_list_menu.h"
#include "liveops/events/ui/event_timer_widget.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "ui/tooltips/tooltip_button.h"
#include "ui/tooltips/tooltip_overlay_menu.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(EventIntroPopup) {
    QUOR_FIELDS(m_TimerWidget, m_BackgroundImage, m_HeaderImage, m_FooterLoadingImage, m_FooterLoadedImage);
}

QUOR_REGISTER(EventIntroExchangesPopup) {
    QUOR_FIELDS(m_ItemWidgets, m_DisplayWidgets);
}

QUOR_REGISTER(EventIntroMilestonePopup) {
    QUOR_FIELDS(m_DisplayWidgets);
}

// Both marks name the same states, so the service lives on through a change between hub and battle
// and must track in m_InHub which of them it is in.
QUOR_REGISTER(EventIntroPopupDirector) {
    type.Mark(GameStateDirectorCreate{GameState::MainMenu | GameState::BattleOrSandbox})
        .Mark(GameStateDirectorPersist{GameState::MainMenu | GameState::BattleOrSandbox});
}

namespace {

void TintIfPresent(const Ref<engine::Image>& image, const Color& colour) {
    if (image) image->SetColor(colour);
}

} // namespace

// The plain intro.

bool EventIntroPopup::CanShow(const Ref<EventPopupData>& data) const {
    // Checks the data and its state before the phase, so an override that calls this first may use
    // data->EventState without testing it again.
    return data && data->EventState && data->EventState->Timing().CurrentPhase() == EventPhase::Main;
}

std::string EventIntroPopup::Language() const {
    return LocUtil::CurrentLanguage();
}

void EventIntroPopup::OnOpen(const Ref<EventPopupData>& data) {
    // The popup may be opened more than once. Without this reset, an "accept" left from the
    // previous opening would make OnClosed open the event menu even if this time the player
    // pressed nothing.
    m_AnalyticsActionDone.clear();
    m_AnalyticsInstanceUUID.clear();
    m_Data = data;
    if (!data || !data->EventState) return CloseMenu();
    // A queued intro whose event has left Main since (a bought piggy bank ends its event) announces nothing; it stays
    // unseen, and no later arrival queues it, as only events in Main get one.
    if (!CanShow(data)) {
        // Returning from here does not stop a variant's own OnOpen, which carries on after the
        // base call. The empty m_Data is what tells it to stop.
        m_Data = nullptr;
        return CloseMenu();
    }
    EventPopup::OnOpen(data);
    if (m_TimerWidget) m_TimerWidget->Setup(data->EventState);
    // An event without looks, or whose looks give no intro colour, leaves the images' colours
    // untouched.
    if (Color colour; data->VisData() && data->VisData()->TryGetIntroColour(colour)) {
        for (const Ref<engine::Image>& image :
             {m_BackgroundImage, m_HeaderImage, m_FooterLoadingImage, m_FooterLoadedImage})
            TintIfPresent(image, colour);
    }
    // Written on opening, whatever button is pressed later, and only past the phase check above,
    // so an intro that closed itself at once does not count as seen.
    AccountPrefs::SetBool(SeenKey(data->ID()), true);
}

void EventIntroPopup::CloseClicked() {
    // Set before the base call, so that the action is already known should closing run OnClosed
    // straight away.
    m_AnalyticsActionDone = ANALYTICS_ACTION_REJECT;
    EventPopup::CloseClicked();
}

void EventIntroPopup::OnCallToActionClicked() {
    EventPopup::OnCallToActionClicked();
    Ref<IEventController> controller;
    // The lookup comes before the action is set: if it throws, the action is not "accept" and
    // closing will not lead to the event menu.
    if (!m_Data || !m_Data->EventState || !m_Data->EventState->TryGetController(controller))
        throw engine::InvalidOperationException("Can't find EventController of type IEventController");
    m_AnalyticsActionDone = ANALYTICS_ACTION_ACCEPT;
    // The UUID ties the call to action to this opening of the popup. The variants make one in
    // OnOpen; the plain intro never does.
    controller->HandleCallToAction(m_AnalyticsInstanceUUID);
}

void EventIntroPopup::OnClosed() {
    // Only an accepted intro leads on. After a reject, or a close without any button, the player
    // stays where they were.
    if (m_AnalyticsActionDone == ANALYTICS_ACTION_ACCEPT) OpenEventMenu();
    EventPopup::OnClosed();
}

void EventIntroPopup::OpenEventMenu() {
    // The list is opened first, so that the event's own menu comes after it and on top.
    MenuManager::Instance()->OpenMenu<EventListMenu>();
    EventComponentUIController::OpenPrimaryMainMenu(m_Data->EventState);
}

void EventIntroPopup::SetupCurrencyDisplayWidget(const Ref<ItemData>& item, ItemVisDataWidget& widget) {
    widget.Setup(item);
    TooltipButtonBase::TrySetTooltipData(widget.GetSceneObject(), item);
}

void EventIntroPopup::SetupRewardDisplayWidget(const std::string& dispenserID,
                                               ItemDispenserDisplayEntryWidget& widget) {
    Ref<ItemDispenserData> dispenser;
    // An unknown ID is reported and leaves the widget without an entry, so a caller that needs one
    // must check Entry() afterwards.
    if (!ItemDispenserDB::TryGet(dispenserID, dispenser)) {
        Core::DebugUtil::DevException(
            Format("ERROR! {0}.SetupDisplayWidget - Couldn't find a dispenser in the DB with "
                   "an ID of: {1}",
                   TypeName(), dispenserID));
        return;
    }
    const auto summary = dispenser->GetSummary(true);
    const auto display = summary ? summary->CreateDisplaySummary() : nullptr;
    // A dispenser that has no summary or no entries is passed over silently, again without setting
    // up the widget.
    if (!display || display->GetEntries().empty()) return;
    // Only the first entry is previewed: a dispenser with three entries still shows one.
    widget.Setup(display->GetEntries()[0], UberButton::PressCallbackType::OnAnimEnd);
}

std::vector<std::string> EventIntroPopup::GetMilestoneVisDatas() const {
    return EventPopupItemLists::GetMilestoneVisDatas(m_Data ? m_Data->VisData().Get() : nullptr);
}

// The intro of an event with exchanges.

bool EventIntroExchangesPopup::CanShow(const Ref<EventPopupData>& data) const {
    Ref<EventComponentExchangesController> exchanges;
    // The base check must stay on the left: it proves data and its EventState non-null before they
    // are used on the right. The controller found here is dropped, and OnOpen looks it up again.
    return EventIntroPopup::CanShow(data) && data->EventState->TryGetController(exchanges);
}

void EventIntroExchangesPopup::OnOpen(const Ref<EventPopupData>& data) {
    EventIntroPopup::OnOpen(data);
    if (!m_Data) return;
    if (!m_Data->EventState->TryGetController(m_Controller))
        throw engine::InvalidOperationException("Can't find EventController of type EventComponentExchangesController");
    // A new ID for each opening, so two showings of the same event can be told apart. It is made
    // after the base OnOpen, which clears the old one.
    m_AnalyticsInstanceUUID = engine::Guid::NewGuid().ToString();
    SetupDisplayWidgets();
}

void EventIntroExchangesPopup::SetupDisplayWidgets() {
    const Ref<EventComponentExchangesData> row = m_Controller->Data();
    // A missing row becomes an empty list instead of a skipped call, so the currency widgets still
    // go through the list helper.
    const std::vector<Ref<EventCurrencyData>> currencies = row ? row->GetCurrencies() : decltype(currencies){};
    UIUtil::DisplayWithWidgetList(
        currencies,
        [this](const Ref<EventCurrencyData>& currency, ItemVisDataWidget& widget) {
            SetupCurrencyDisplayWidget(currency, widget);
        },
        m_ItemWidgets);
    UIUtil::DisplayWithWidgetList(
        GetMilestoneVisDatas(),
        [this](const std::string& dispenserID, ItemDispenserDisplayEntryWidget& widget) {
            SetupRewardDisplayWidget(dispenserID, widget);
            // The first setup is what gives the widget its entry; the second repeats it with a
            // press handler of this popup. Without an entry there is no tooltip to open, and
            // OnWidgetClicked reads Entry() unchecked, so the handler is bound only when there is
            // one.
            if (widget.Entry())
                widget.SetupWithCustomOnClick(widget.Entry(), Bind(this, &EventIntroExchangesPopup::OnWidgetClicked),
                                              UberButton::PressCallbackType::OnAnimEnd);
        },
        m_DisplayWidgets);
}

void EventIntroExchangesPopup::OnWidgetClicked(const Ref<ItemDispenserDisplayEntryWidget>& widget) {
    MenuManager::Instance()->OpenMenu<TooltipOverlayMenu>(
        New<TooltipMenuData>(widget->GetTransform(), widget->Entry()->TooltipData, false));
}

// The intro of an event with a milestone track.

bool EventIntroMilestonePopup::CanShow(const Ref<EventPopupData>& data) const {
    // Both controllers are required. An event with a reward track but no gameplay controller is
    // refused here and left to another intro.
    Ref<IEventRewardController> rewards;
    Ref<IEventGameplayController> gameplay;
    return EventIntroPopup::CanShow(data) && data->EventState->TryGetController(rewards) &&
           data->EventState->TryGetController(gameplay);
}

std::string EventIntroMilestonePopup::ID() const {
    // Until OnOpen has found a gameplay controller there is nothing to ask, and the ID is empty.
    const Ref<IEventController> controller = Cast<IEventController>(m_GameplayController);
    return controller ? controller->AnalyticsCallToAction() : std::string();
}

void EventIntroMilestonePopup::OnOpen(const Ref<EventPopupData>& data) {
    EventIntroPopup::OnOpen(data);
    if (!m_Data) return;
    if (!m_Data->EventState->TryGetController(m_GameplayController))
        throw engine::InvalidOperationException("Can't find EventController of type IEventGameplayController");
    if (!m_Data->EventState->TryGetController(m_RewardController))
        throw engine::InvalidOperationException("Can't find EventController of type IEventRewardController");
    m_AnalyticsInstanceUUID = engine::Guid::NewGuid().ToString();
    SetupDisplayWidgets();
}

void EventIntroMilestonePopup::SetupDisplayWidgets() {
    UIUtil::DisplayWithWidgetList(
        GetMilestoneVisDatas(),
        [this](const std::string& dispenserID, ItemDispenserDisplayEntryWidget& widget) {
            // Unlike the exchanges intro, this binds no press handler of its own, so a preview
            // without an entry needs no further care here.
            SetupRewardDisplayWidget(dispenserID, widget);
        },
        m_DisplayWidgets);
}

// The service.

void EventIntroPopupDirector::OnCreate() {
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                          Bind(this, &EventIntroPopupDirector::OnGameStateTransitionFinished));
    m_Subscriptions.Add<EventMessage>(EventMessage::Type::OnMainPhase,
                                      Bind(this, &EventIntroPopupDirector::OnEventMainPhase));
    // May find nothing this early; the arrival in the hub tries again while the list is empty.
    if (MenuManager::Exists()) m_Popups = EventPopupBase::GetSortedEventPopups<EventIntroPopup>();
}

void EventIntroPopupDirector::OnEventMainPhase(const Ref<EventState>& eventState) {
    // The hub's fetch may bring an event, or an event may enter Main, after the arrival's walk: it is queued then.
    // One that enters Main while the hub is still arriving waits for the arrival's walk, which starts the stay.
    if (m_InHub && GameStateManager::GetGameState() == GameState::MainMenu) TryEnqueueMenu(eventState);
}

void EventIntroPopupDirector::OnDestroy() {
    m_Subscriptions.Clear();
    m_Popups.clear();
}

// A missing feature token counts as locked. The phase is not looked at, so true may also be the
// answer for an event that has not reached Main.
bool EventIntroPopupDirector::CanShowIntroPopup(const Ref<EventState>& eventState) {
    const Ref<FeatureTokenData> events = FeatureTokenData::Events();
    return eventState && events && FeatureManager::Instance()->IsUnlocked(events) &&
           !AccountPrefs::GetBool(EventIntroPopup::SeenKey(eventState->EventID()));
}

bool EventIntroPopupDirector::WillEventIntroPopupBeShown(std::string_view eventID) {
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    Ref<EventState> state;
    return events && events->TryGetEvent(eventID, state) && CanShowIntroPopup(state);
}

// True means that the intro is in hand for this stay, whether queued by this call or an earlier
// one; false means it is seen, locked or has no fitting popup. If an event was queued by the
// arrival's walk and its Main message comes later, the second call returns true and queues
// nothing.
bool EventIntroPopupDirector::TryEnqueueMenu(const Ref<EventState>& eventState) {
    const auto data = New<EventPopupData>(eventState);
    Ref<EventIntroPopup> popup;
    if (!CanShowIntroPopup(eventState) || !TryGetIntroPopup(data, popup)) return false;
    // Once per stay in the hub: the queue holds it until it opens, or until the stay ends.
    if (!m_QueuedThisStay.insert(eventState->EventID()).second) return true;
    MenuManager::Instance()->EnqueueMenu(popup->GetType(), EventPopupBase::QueuePriority, data);
    return true;
}

bool EventIntroPopupDirector::TryGetIntroPopup(const Ref<EventPopupData>& data, Ref<EventIntroPopup>& popup) const {
    // The first match wins, so the sorted order matters: the plain intro's CanShow asks for no
    // more than Main, and placed before the variants it would take their events.
    for (const Ref<EventIntroPopup>& candidate : m_Popups) {
        if (candidate && candidate->Accepts(data)) {
            popup = candidate;
            return true;
        }
    }
    // Cleared on failure, so the caller never goes on with a popup from an earlier search.
    popup = nullptr;
    return false;
}

bool EventIntroPopupDirector::OpenIntroPopupByEventState(const Ref<EventState>& eventState) {
    const auto data = New<EventPopupData>(eventState);
    Ref<EventIntroPopup> popup;
    // Skips the seen, feature and once per stay checks, but a popup must still accept the event.
    // Opening writes the seen preference as usual, so the next arrival will not queue this intro.
    if (!TryGetIntroPopup(data, popup)) return false;
    MenuManager::Instance()->OpenMenu(popup->GetType(), data);
    return true;
}

void EventIntroPopupDirector::OnGameStateTransitionFinished(const GameStateMessage::StateChange& change) {
    m_InHub = change.State == GameState::MainMenu;
    if (!m_InHub) return;
    // The hub's popups register with its scene, after this service was made for the state.
    if (m_Popups.empty() && MenuManager::Exists()) m_Popups = EventPopupBase::GetSortedEventPopups<EventIntroPopup>();
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    // Emptied before the walk, because an intro queued in the last stay but never opened is still
    // unseen and must be allowed in again. It also comes before the null check, so a new stay
    // starts even when there are no events to walk yet.
    m_QueuedThisStay.clear();
    if (!events) return;
    // Walks the account's events without sorting out phases; TryEnqueueMenu refuses those that no
    // popup accepts.
    for (const Ref<EventState>& event : events->GetEvents()) TryEnqueueMenu(event);
}
