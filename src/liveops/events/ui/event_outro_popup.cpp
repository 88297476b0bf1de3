/*
 * Shows what an ended event's leftover items were converted into, and applies that conversion when
 * the popup closes. The service takes in a conversion, checks it, and either queues the popup in
 * the hub or holds the data until the main menu is reached. On arrival there it queues again what
 * has not been applied yet, followed by what was held. A conversion that no popup accepts at that
 * point is applied directly, without a reveal.
 */
#include "liveops/events/ui/event_outro_popup.h"

#include <algorithm>

#include "analytics/model/analytics_contexts.h"
#include "app/states/game_state_manager.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/director_marks.h"
#include "data/tables/data_catalog.h"
#include "engine/reflect/register.h"
#include "items/exchange/exchange_item_data.h"
#include "items/rewards/item_quantity_widget.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/ui/event_base_menu.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(EventOutroPopup) {
    QUOR_FIELDS(m_CostWidgetExample, m_RewardWidgetExample);
}

QUOR_REGISTER(EventOutroPopupDirector) {
    // Both marks cover the same states, so the service and its waiting conversions outlive the
    // change from a battle to the hub.
    type.Mark(GameStateDirectorCreate{GameState::MainMenu | GameState::BattleOrSandbox})
        .Mark(GameStateDirectorPersist{GameState::MainMenu | GameState::BattleOrSandbox});
}

// The popup.

std::vector<EventOutroPopup::ItemAmount> EventOutroPopup::GetCosts(const Inventory& rewards) {
    return EventPopupItemLists::GetCosts(rewards);
}

std::vector<EventOutroPopup::ItemAmount> EventOutroPopup::GetRewards(const Inventory& rewards) {
    return EventPopupItemLists::GetRewards(rewards);
}

std::string EventOutroPopup::Language() const {
    return LocUtil::CurrentLanguage();
}

void EventOutroPopup::OnOpen(const Ref<EventOutroPopupData>& data) {
    m_Data = data;
    // The flag and the data are set before the null check, so a close for missing data finds no
    // reveal pending and no conversion to apply.
    m_PlaySequenceOnClose = false;
    if (!data) return CloseMenu();
    EventPopup::OnOpen(data);
    // The two examples are templates for the lists built in SetupWidgets, so they are hidden
    // themselves.
    UIUtil::SetShown(m_CostWidgetExample, false);
    UIUtil::SetShown(m_RewardWidgetExample, false);
    m_AnalyticsID = data->ID();
    m_AnalyticsInstanceUUID = data->AnalyticsContext()->UUID();
    SetupWidgets(data->Rewards);
}

void EventOutroPopup::SetupWidgets(const Inventory& rewards) {
    UIUtil::DisplayWithExpandableWidgetList(GetCosts(rewards), &EventOutroPopup::SetupDisplayWidget, m_CostWidgets,
                                            m_CostWidgetExample);
    UIUtil::DisplayWithExpandableWidgetList(GetRewards(rewards), &EventOutroPopup::SetupDisplayWidget, m_RewardWidgets,
                                            m_RewardWidgetExample);
}

void EventOutroPopup::SetupDisplayWidget(const ItemAmount& pair, ItemQuantityWidget& widget) {
    widget.Setup(pair.first, pair.second, {});
}

void EventOutroPopup::OnCallToActionClicked() {
    // The reveal opens once the popup has closed, over the hub.
    m_PlaySequenceOnClose = true;
    // The flag has to be set before the base handles the click, because OnClosed reads it. It is
    // cleared there, so a later close by the background does not play the reveal again.
    EventPopup::OnCallToActionClicked();
}

void EventOutroPopup::OnClosed() {
    // A close by the background applies the conversion too, so that the inventory keeps to the server's.
    if (m_Data) m_Data->ApplyExchange(std::exchange(m_PlaySequenceOnClose, false));
    EventPopup::OnClosed();
}

// The service.

void EventOutroPopupDirector::OnCreate() {
    if (MenuManager::Exists()) m_Popups = EventPopupBase::GetSortedEventPopups<EventOutroPopup>();
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                          Bind(this, &EventOutroPopupDirector::OnGameStateChangeFinish));
}

void EventOutroPopupDirector::OnDestroy() {
    m_Subscriptions.Clear();
}

// The data is created before the checks, so the caller receives it even when the result is false
// and no popup will show it. Hidden events and conversions that are not a real exchange stop here
// without an error.
bool EventOutroPopupDirector::TryEnqueueMenu(const Ref<EventStateServer>& record, const Inventory& rewards,
                                             Ref<EventOutroPopupData>& data) {
    data = New<EventOutroPopupData>(record, rewards);
    if (record->hidden || !IsValidEventExchange(&rewards)) return false;
    if (!data->VisData()) {
        Core::DebugUtil::Error(Concat("[Events] Event ", record->event_id, " has no vis data ", record->vis_data_id,
                                      "; its conversion is applied without the outro popup"));
        return false;
    }
    // In the main menu the popup can be queued at once, and the result then depends on whether a
    // popup accepts the data. In other states the data waits and the result is true.
    if (GameStateManager::GetGameState() == GameState::MainMenu) return TryEnqueueMenu(data);
    const auto waiting = std::ranges::find_if(
        m_PopupQueue, [&](const Ref<EventOutroPopupData>& queued) { return queued->ID() == data->ID(); });
    // The server reports an event's whole conversion each time: a later copy replaces the waiting one.
    if (waiting != m_PopupQueue.end()) {
        (*waiting)->Rewards = rewards;
        // The caller gets the waiting object rather than the new one, since that is the one the
        // popup will show. If a report of 30 spent is followed by one of 40 for the same event,
        // one popup remains and shows 40.
        data = *waiting;
        return true;
    }
    m_PopupQueue.push_back(data);
    return true;
}

bool EventOutroPopupDirector::TryEnqueueMenu(const Ref<EventOutroPopupData>& data) {
    Ref<EventOutroPopup> popup;
    if (!TryGetOutroPopup(data, popup)) return false;
    MenuManager::Instance()->EnqueueMenu(popup->GetType(), EventPopupBase::QueuePriority, data);
    // The data is remembered so that it can be queued again on the next arrival in the main menu.
    // The check keeps such a repeat from listing it twice.
    if (!engine::ContainsItem(m_Enqueued, data)) m_Enqueued.push_back(data);
    return true;
}

// An exchange needs at least two entries, one of them a negative amount of an exchangeable
// currency. With such a currency, -30 together with 300 of another item passes; -30 alone fails on
// the size, and 30 with 300 fails for want of a cost.
bool EventOutroPopupDirector::IsValidEventExchange(const Inventory* rewards) {
    if (!rewards || rewards->size() < 2) return false;
    return std::ranges::any_of(*rewards, [](const Inventory::Entry& entry) {
        return entry.second < 0 && ExchangeItemDB::IsCurrencyExchangable(entry.first);
    });
}

bool EventOutroPopupDirector::TryGetOutroPopup(const Ref<EventOutroPopupData>& data,
                                               Ref<EventOutroPopup>& popup) const {
    // The first popup that accepts the data wins, so the sorted order of the list decides between
    // several.
    for (const Ref<EventOutroPopup>& candidate : m_Popups) {
        if (candidate && candidate->Accepts(data)) {
            popup = candidate;
            return true;
        }
    }
    popup = nullptr;
    return false;
}

void EventOutroPopupDirector::OnGameStateChangeFinish(const GameStateMessage::StateChange& change) {
    if (change.State != GameState::MainMenu) return;
    // The hub's popups register with its scene, after this service was made for the state.
    if (m_Popups.empty() && MenuManager::Exists()) m_Popups = EventPopupBase::GetSortedEventPopups<EventOutroPopup>();
    // Applied conversions leave the list first, so they are not shown a second time.
    std::erase_if(m_Enqueued, [](const Ref<EventOutroPopupData>& data) { return data->IsApplied(); });
    // The loop runs over a copy because TryEnqueueMenu can append to m_Enqueued meanwhile. Earlier
    // entries go ahead of those that waited.
    std::vector<Ref<EventOutroPopupData>> arrivals(m_Enqueued.begin(), m_Enqueued.end());
    arrivals.insert(arrivals.end(), m_PopupQueue.begin(), m_PopupQueue.end());
    m_PopupQueue.clear();
    for (const Ref<EventOutroPopupData>& data : arrivals) {
        // Without a popup to show it, the conversion is applied as it stands.
        if (!TryEnqueueMenu(data)) data->ApplyExchange(false);
    }
}
