/*
 * Runs an event's exchange popup, with a daily and a special shelf whose rows trade a cost for
 * rewards. Opening it takes the exchanges controller from the event's UI controller, hands it to
 * both shelves, resets the tabs and then enables the current shelf, which builds its rows from the
 * controller's present set. A tab press goes back to the popup, which closes both shelves and
 * enables the chosen one. Rows send requests through that shared controller and refresh when an
 * ExchangesComponentUpdate message arrives. The popup also drives the refresh countdown and the
 * post-event look.
 */
#include "liveops/events/ui/event_exchanges_popup.h"

#include <algorithm>

#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/engine_object.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/exchange/cost_button.h"
#include "items/rewards/reward_sequence_util.h"
#include "items/sets/item_set.h"
#include "liveops/events/components/event_component_exchanges.h"
#include "liveops/events/components/event_component_milestone.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_exchange_set_data.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_vis_data_widget.h"
#include "liveops/milestones/milestone_rewards_widget.h"
#include "run/ui/readouts/simple_readout_item.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"
#include "ui/util/core_ui_util.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(EventExchageWidget) {
    QUOR_FIELDS(m_RedeemButton, m_ExampleRewardWidget);
    QUOR_FIELD(m_ExchangesCounterLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_ExchangesCounterText);
}

QUOR_REGISTER(EventExchangeTabWidget) {
    QUOR_FIELDS(m_Button);
}

QUOR_REGISTER(EventExchangeContainerWidget) {
    QUOR_FIELDS(m_ExchangeWidget, m_ScrollRect, m_TabWidget);
}

QUOR_REGISTER(EventExchangeDailyContainerWidget) {
    QUOR_FIELDS(m_MilestoneWidget);
}
QUOR_REGISTER(EventExchangeSpecialContainerWidget) {}

QUOR_REGISTER(EventExchangesPopup) {
    QUOR_FIELDS(m_VisDataWidget, m_RefreshTimerText, m_RefreshTimerContainer, m_CurrencyWidgets, m_PointsWidget,
                m_MilestoneWidget, m_BannerImage, m_PostText, m_TabWidgetDaily, m_TabWidgetSpecial, m_DailyContainer,
                m_SpecialContainer);
}

QUOR_REGISTER(EventExchangeWihoutMilestonePopup) {}

namespace {

// Turns a null collection into an empty list, so a shelf with no set yet simply shows no rows.
std::vector<Ref<EventExchangeSetData>> RowsOf(const Ref<EventExchangeSetCollection>& collection) {
    return collection ? collection->List() : std::vector<Ref<EventExchangeSetData>>();
}

} // namespace

// One exchange.

void EventExchageWidget::Awake() {
    // The button's state picks the handler: active sends the exchange, inactive explains that the
    // player can't afford it, and locked explains that the limit is reached.
    m_RedeemButton->RegisterOnActivePressed(Bind(this, &EventExchageWidget::ExchangeRequest));
    m_RedeemButton->RegisterOnInactivePressed(Bind(this, &EventExchageWidget::ShowNoResourcesTooltip));
    m_RedeemButton->RegisterOnLockedPressed(Bind(this, &EventExchageWidget::ShowLimitReachedTooltip));
    m_Subscriptions.Add<EventMessage>(EventMessage::Type::ExchangesComponentUpdate,
                                      Bind(this, &EventExchageWidget::UpdateVisuals));
    // This widget is the pattern for the reward entries, so it stays hidden and never appears as
    // an entry without data.
    UIUtil::SetShown(m_ExampleRewardWidget, false);
}

void EventExchageWidget::OnDestroy() {
    // Drops the subscription so that no update message reaches a destroyed row.
    m_Subscriptions.Clear();
}

void EventExchageWidget::Setup(const Ref<EventExchangeSetData>& data,
                               const Ref<EventComponentExchangesController>& controller) {
    m_Data = data;
    m_Controller = controller;
    VisualSetup();
}

void EventExchageWidget::VisualSetup() {
    const Ref<ItemDispenserData> dispenser = m_Data->Dispenser();
    const auto summary = dispenser ? dispenser->GetSummary(true) : nullptr;
    const auto display = summary ? summary->CreateDisplaySummary() : nullptr;
    if (display && m_ExampleRewardWidget)
        UIUtil::DisplayWithExpandableWidgetList(display->GetEntries(), &EventExchageWidget::DisplayReward,
                                                m_ItemRewardWidgets, m_ExampleRewardWidget);
    SetupCostButton();
    UpdateText();
}

void EventExchageWidget::SetupCostButton() {
    Ref<IItemSet> cost;
    const Ref<ItemDispenserData> dispenser = m_Data->Dispenser();
    // A row needs both a dispenser and a cost set. If either is absent, the error names the row by
    // its ID and the button is not initialised here, but VisualSetup still goes on to the counter.
    if (!dispenser || !dispenser->TryGetCostItemSet(cost)) {
        Core::DebugUtil::DevException("EventExchageWidget.Setup() Couldn't get IItemSet from EventExchangeSetData " +
                                      m_Data->ID());
        return;
    }
    // The lock check is passed as a callback, not as a result, so the button can ask again after
    // the exchange count has changed.
    m_RedeemButton->Initialize(Bind(this, &EventExchageWidget::ButtonLockCheck), cost, nullptr);
}

void EventExchageWidget::UpdateText() {
    // The counter is optional in the layout. The text receives the count first and the limit
    // second, for example 2 and 5 after two of five exchanges.
    if (m_ExchangesCounterText)
        LocUtil::LocalizeAndAssignText(m_ExchangesCounterText, m_ExchangesCounterLoc, GetExchangeCount(),
                                       m_Data->ExchangeLimit());
}

void EventExchageWidget::UpdateVisuals(const NullMessageData&) {
    // The message reaches rows on a hidden shelf too. Those are skipped, because enabling their
    // shelf sets every listed row up again with fresh counts.
    if (!m_Data || !GetSceneObject()->ActiveInHierarchy() || !Enabled()) return;
    UpdateText();
    // The count may just have hit the limit or the player's funds may have changed, so the button
    // has to work out its state anew.
    m_RedeemButton->ForceUpdate();
}

void EventExchageWidget::DisplayReward(const Ref<ItemDispenserDisplaySummaryEntry>& entry,
                                       ItemDispenserDisplayEntryWidget& widget) {
    widget.Setup(entry, UberButton::PressCallbackType::OnAnimEnd);
}

bool EventExchageWidget::ButtonLockCheck() const {
    // True means that an exchange is still allowed. With a limit of 3, a count of 2 gives true and
    // a count of 3 gives false. A row without data gives false.
    return m_Data && GetExchangeCount() < m_Data->ExchangeLimit();
}

// Asks the controller each time and keeps no copy, so the counter and the lock check agree. Before
// Setup it reads as 0.
int32_t EventExchageWidget::GetExchangeCount() const {
    return m_Controller && m_Data ? m_Controller->GetExchangeCount(*m_Data) : 0;
}

void EventExchageWidget::ExchangeRequest() {
    // Calling front() on an empty vector is undefined behaviour, so a row with no reward widgets
    // throws here and sends no request.
    if (m_ItemRewardWidgets.empty()) throw engine::OutOfRangeException("m_ItemRewardWidgets");
    // The start position is taken from the first reward shown, and is set before the request so
    // that it is already in place when the rewards are presented.
    RewardSequenceUtil::RequestStartPosition(m_ItemRewardWidgets.front()->GetTransform());
    m_Controller->ExchangeRequest(m_Data);
}

void EventExchageWidget::ShowLimitReachedTooltip() {
    ShowTooltip("EventExchangeLimitReached");
}

void EventExchageWidget::ShowNoResourcesTooltip() {
    ShowTooltip("EventExchangeCantAfford");
}

void EventExchageWidget::ShowTooltip(const std::string& key) {
    MenuManager::Instance()->OpenMenu<TooltipOverlayMenu>(
        New<TooltipMenuData>(m_RedeemButton->GetTransform(), TooltipDB::Get(key), true));
}

// A tab.

void EventExchangeTabWidget::Setup(const Ref<EventExchangeContainerWidget>& container,
                                   const Ref<EventExchangesPopup>& popup) {
    m_ContainerWidget = container;
    m_Popup = popup;
    // Setup runs again on each opening of the popup, but the callback must be added only once, or
    // one press would be handled several times. The selected tab's button is active, so only a
    // press on an unselected tab gets through.
    if (!std::exchange(m_Registered, true))
        m_Button->RegisterOnInactivePressed(Bind(this, &EventExchangeTabWidget::OnButtonClicked));
    // Each tab starts unselected. The popup enables the current shelf afterwards, and that marks
    // the right tab.
    SetActive(false);
}

void EventExchangeTabWidget::SetActive(bool active) {
    m_Button->SetActive(active);
}

void EventExchangeTabWidget::OnButtonClicked() {
    // The popup and the shelf are held weakly, so the tab doesn't keep them alive, and each must
    // be locked before use.
    const Ref<EventExchangesPopup> popup = m_Popup.Lock();
    if (popup) popup->OnTabClicked(m_ContainerWidget.Lock());
}

// A shelf.

void EventExchangeContainerWidget::Awake() {
    UIUtil::SetShown(m_ExchangeWidget, false);
}

void EventExchangeContainerWidget::Setup(const Ref<IEventUIController>&, const Ref<EventExchangeRefreshedSetData>&,
                                         const Ref<EventComponentExchangesController>& exchanges) {
    m_ExchangesController = exchanges;
}

void EventExchangeDailyContainerWidget::Setup(const Ref<IEventUIController>& controller,
                                              const Ref<EventExchangeRefreshedSetData>& refreshData,
                                              const Ref<EventComponentExchangesController>& exchanges) {
    EventExchangeContainerWidget::Setup(controller, refreshData, exchanges);
    // Must run before EnableContainer, which hands this controller to the milestone widget.
    if (controller) controller->TryGetController(m_MilestonesController);
    // An event without a milestone has no track to show.
    UIUtil::SetShown(m_MilestoneWidget, m_MilestonesController != nullptr);
}

void EventExchangeDailyContainerWidget::EnableContainer() {
    EventExchangeContainerWidget::EnableContainer();
    if (m_MilestoneWidget && m_MilestonesController) m_MilestoneWidget->Setup(m_MilestonesController);
}

void EventExchangeContainerWidget::EnableContainer() {
    GetSceneObject()->SetActive(true);
    if (m_TabWidget) m_TabWidget->SetActive(true);
    UpdateExchangeWidgets();
}

// Hides the shelf but leaves its tab as it is. Changing the selection therefore needs DisableTab
// as well.
void EventExchangeContainerWidget::OnClose() {
    GetSceneObject()->SetActive(false);
}

void EventExchangeContainerWidget::UpdateExchangeWidgets() {
    if (!m_ExchangeWidget) {
        Core::DebugUtil::DevException("EventExchangesPopup.UpdateExchangeWidgets() m_ExchangeWidget is null");
        return;
    }
    // The rows are read from the controller at each enabling, not from the set data passed to
    // Setup, so a shelf shown after a refresh lists the new exchanges.
    UIUtil::DisplayWithExpandableWidgetList(
        GetExchangeSetCollection(),
        [this](const Ref<EventExchangeSetData>& row, EventExchageWidget& widget) {
            widget.Setup(row, m_ExchangesController);
        },
        m_ExchangeWidgets, m_ExchangeWidget);
}

std::vector<Ref<EventExchangeSetData>> EventExchangeContainerWidget::GetExchangeSetCollection() const {
    return m_ExchangesController ? RowsOf(m_ExchangesController->GetActualRefreshedSetData())
                                 : std::vector<Ref<EventExchangeSetData>>();
}

// Only the source of the rows differs from the base shelf. UpdateExchangeWidgets calls this
// override, so the rest of the row handling is shared.
std::vector<Ref<EventExchangeSetData>> EventExchangeSpecialContainerWidget::GetExchangeSetCollection() const {
    return m_ExchangesController ? RowsOf(m_ExchangesController->GetActualSpecialRefreshedSetData())
                                 : std::vector<Ref<EventExchangeSetData>>();
}

void EventExchangeContainerWidget::OnContainerClicked() {
    EnableContainer();
    if (m_TabWidget) m_TabWidget->SetActive(true);
    if (m_ScrollRect) {
        // A newly chosen shelf returns to a fixed scroll position. StopMovement follows so that
        // leftover momentum can't carry the list away from it.
        m_ScrollRect->SetVerticalNormalizedPosition(1);
        m_ScrollRect->StopMovement();
    }
}

void EventExchangeContainerWidget::DisableTab() {
    if (m_TabWidget) m_TabWidget->SetActive(false);
}

// The popup.

void EventExchangesPopup::Awake() {
    EventBaseMenu::Awake();
    // Both shelves start hidden, so that opening the popup shows only the current one, which is
    // the daily shelf until a tab is pressed.
    CloseBothContainers();
    m_CurrentContainerWidget = m_DailyContainer;
    m_RefreshTimerTextHelper = TimerTextHelper(m_RefreshTimerText);
}

Ref<IGameMenuDisplayHandler> EventExchangesPopup::GetDisplayHandler() {
    return New<CanvasDisplayHandler>(*this);
}

void EventExchangesPopup::OnOpenInternal() {
    const Ref<IEventUIController>& controller = MenuData();
    m_ExchangesController = controller->GetController<EventComponentExchangesController>();
    m_RefreshData = m_ExchangesController->GetRefreshedSetData(0);
    // Both shelves get the controller now, though only one is shown, because a later tab press
    // enables the other without another Setup.
    for (const Ref<EventExchangeContainerWidget>& container : {m_DailyContainer, m_SpecialContainer}) {
        if (container) container->Setup(controller, m_RefreshData, m_ExchangesController);
    }
    if (m_VisDataWidget && controller->VisData()) m_VisDataWidget->Setup(controller->VisData());
    const Ref<EventComponentExchangesData> row = m_ExchangesController->Data();
    if (row) {
        UIUtil::DisplayWithWidgetList(row->GetCurrencies(), &EventExchangesPopup::SetupCurrencyWidget,
                                      m_CurrencyWidgets);
        if (m_PointsWidget && row->GetPointsData()) m_PointsWidget->Setup(row->GetPointsData());
    }
    // Must come before the current shelf is enabled: tab setup clears every selection and would
    // otherwise wipe the mark that EnableContainer sets.
    SetupTabs();
    if (m_CurrentContainerWidget) m_CurrentContainerWidget->EnableContainer();
    const bool isPost = controller->Timing().CurrentPhase() == EventPhase::Post;
    SetMenuPostState(isPost);
    // Checked after the shelf is enabled, since enabling the daily shelf is what gives its
    // milestone widget a controller. The idle animation is left out in the post phase.
    if (!isPost && ShowMilestoneRewards() && m_MilestoneWidget && m_MilestoneWidget->Controller())
        m_MilestoneWidget->PlayIdleOnHighestReward();
}

void EventExchangesPopup::SetupTabs() {
    const Ref<EventExchangesPopup> self = this;
    if (m_TabWidgetDaily) m_TabWidgetDaily->Setup(m_DailyContainer, self);
    if (m_TabWidgetSpecial) m_TabWidgetSpecial->Setup(m_SpecialContainer, self);
}

void EventExchangesPopup::SetupCurrencyWidget(const Ref<ItemData>& item, SimpleReadoutItem& widget) {
    widget.Setup(item);
}

void EventExchangesPopup::SetMenuPostState(bool isPost) {
    // Passing the flag through, and not acting only on true, also restores the colours when the
    // event is not in its post phase.
    if (m_BannerImage) Core::UIUtil::SetGreyscale(*m_BannerImage, isPost);
    UIUtil::SetShown(m_PostText, isPost);
}

void EventExchangesPopup::OnUpdate() {
    if (!m_ExchangesController || !IsOpen()) return;
    // A refresh that is already due gives a negative time, which is shown as 0.
    const int64_t seconds = std::max<int64_t>(0, m_ExchangesController->GetSecondsToNextRefresh());
    // The countdown shows only if the refresh falls before the post phase. With 3600 seconds to
    // the refresh, it shows when 7200 remain until post, and hides when 3600 or fewer remain.
    UIUtil::SetShown(m_RefreshTimerContainer, m_ExchangesController->Timing().TimeUntilPost() > seconds);
    m_RefreshTimerTextHelper.Update(static_cast<int>(seconds));
}

void EventExchangesPopup::OnRefocused() {
    EventBaseMenu::OnRefocused();
    if (ShowsMilestoneTrack()) m_MilestoneWidget->OnRefocused();
    if (!m_ExchangesController) return;
    // The phase may have moved on while another menu was in front, so it is read again here: an
    // ended event closes the popup, and the post phase switches its look.
    const EventPhase phase = m_ExchangesController->Timing().CurrentPhase();
    if (phase == EventPhase::Ended) {
        CloseMenu();
    } else if (phase == EventPhase::Post) {
        SetMenuPostState(true);
    }
}

bool EventExchangesPopup::ShowsMilestoneTrack() const {
    // The track lives on the daily shelf, which is hidden while the special one is shown.
    return ShowMilestoneRewards() && m_MilestoneWidget && m_MilestoneWidget->GetSceneObject()->ActiveInHierarchy();
}

void EventExchangesPopup::OnDefocused() {
    EventBaseMenu::OnDefocused();
    if (ShowsMilestoneTrack()) m_MilestoneWidget->OnDefocused();
}

void EventExchangesPopup::OnTabClicked(const Ref<EventExchangeContainerWidget>& container) {
    if (!container) return;
    // The old shelf's tab has to be cleared before the pointer is replaced, as nothing after this
    // refers to the old shelf's tab.
    if (m_CurrentContainerWidget) m_CurrentContainerWidget->DisableTab();
    m_CurrentContainerWidget = container;
    // Closing comes before OnContainerClicked, which turns the chosen shelf on. In the other order
    // the new shelf would be hidden at once.
    CloseBothContainers();
    container->OnContainerClicked();
}

void EventExchangesPopup::CloseBothContainers() const {
    for (const Ref<EventExchangeContainerWidget>& container : {m_DailyContainer, m_SpecialContainer}) {
        if (container) container->OnClose();
    }
}
