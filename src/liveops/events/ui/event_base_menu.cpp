/*
 * Ties an event popup to the event phase messages and builds the item lists for popups.
 * Subscriptions last from Awake to OnDestroy, longer than the popup is open, so both handlers test
 * IsOpen before acting.
 */
#include "liveops/events/ui/event_base_menu.h"

#include "engine/reflect/register.h"
#include "items/exchange/exchange_item_data.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_timer_widget.h"

QUOR_REGISTER(EventBaseMenu) {
    QUOR_FIELDS(m_TimerWidget);
}

void EventBaseMenu::Awake() {
    PopupMenuT::Awake();
    // The bound members are virtual, so a derived popup may take the messages over.
    m_EventSubscriptions.Add<EventMessage>(EventMessage::Type::OnPostPhase, Bind(this, &EventBaseMenu::OnEventPost));
    m_EventSubscriptions.Add<EventMessage>(EventMessage::Type::OnEnded, Bind(this, &EventBaseMenu::OnEventEnded));
}

void EventBaseMenu::OnDestroy() {
    // Dropped before the base class tears down, so that no event message reaches a popup in the
    // middle of its destruction.
    m_EventSubscriptions.Clear();
    PopupMenuT::OnDestroy();
}

void EventBaseMenu::OnOpen(const Ref<IEventUIController>& controller) {
    // The timer widget is optional. It is set up before OnOpenInternal, so derived content can
    // count on it.
    if (m_TimerWidget) m_TimerWidget->Setup(controller);
    OnOpenInternal();
}

void EventBaseMenu::OnEventPost(const Ref<EventState>&) {
    if (IsOpen()) SetMenuPostState();
}

void EventBaseMenu::OnEventEnded(const Ref<EventState>&) {
    if (IsOpen()) CloseMenu();
}

namespace EventPopupItemLists {

namespace {

// Gives an empty Ref for an ID that is not a catalogued item; the callers test for that and leave
// the entry out.
Ref<ItemData> CataloguedItem(const std::string& id) {
    Ref<ItemData> item;
    KeyCatalog::TryGetFromCatalog(id, item);
    return item;
}

} // namespace

std::vector<std::string> GetMilestoneVisDatas(const EventVisData* visData) {
    const Ref<EventVisMilestoneData> milestone = visData ? visData->VisMilestoneData() : nullptr;
    return milestone ? milestone->DispenserIDs() : std::vector<std::string>();
}

ItemList GetCosts(const Inventory& rewards) {
    ItemList costs;
    for (const auto& [id, quantity] : rewards) {
        if (quantity >= 0) continue;
        const Ref<ItemData> item = CataloguedItem(id);
        Ref<ExchangeItemData> exchange;
        // The exchange row serves only as a test that one exists. An entry of -5 is listed as 5;
        // an entry of 0 appears neither here nor in GetRewards.
        if (item && ExchangeItemDB::TryGetSoftCurrencyExchange(id, exchange)) costs.emplace_back(item, -quantity);
    }
    return costs;
}

ItemList GetRewards(const Inventory& rewards) {
    ItemList items;
    for (const auto& [id, quantity] : rewards) {
        if (quantity < 1) continue;
        if (const Ref<ItemData> item = CataloguedItem(id)) items.emplace_back(item, quantity);
    }
    return items;
}

} // namespace EventPopupItemLists
