#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/messaging/message_subscriptions.h"
#include "items/inventory.h"
#include "liveops/events/components/event_component_ui.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/menu_kinds.h"

class EventState;
class EventTimerWidget;
class EventVisData;
class ItemData;

/// The base of the popups that an event's UI component opens for its event. A popup switches to its post look when
/// any event enters Post and closes when any event ends, while it is open; it does not ask which event it was.
class EventBaseMenu : public PopupMenuT<IEventUIController>, public IMenuUpdateHandler {
    QUOR_TYPE(EventBaseMenu);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    void OnUpdate() override {}

protected:
    void Awake() override;
    void OnDestroy() override;
    /// Sets the timer up with the UI controller, then opens the popup's own content.
    void OnOpen(const Ref<IEventUIController>& controller) override;
    virtual void OnEventPost(const Ref<EventState>& eventState);
    virtual void OnEventEnded(const Ref<EventState>& eventState);
    virtual void OnOpenInternal() {}
    virtual void SetMenuPostState() {}

    Ref<EventTimerWidget> m_TimerWidget;

private:
    MessageSubscriptions m_EventSubscriptions;
};

/// The item lists that the intro and outro popups show.
namespace EventPopupItemLists {

using ItemList = std::vector<std::pair<Ref<ItemData>, int32_t>>;

/// The reward previews of an event's milestone looks, in list order; none without them.
std::vector<std::string> GetMilestoneVisDatas(const EventVisData* visData);
/// The event currencies taken at the event's end: negative entries of catalogued items that convert into soft
/// currency, with their quantity made positive.
ItemList GetCosts(const Inventory& rewards);
/// The entries of at least 1 of catalogued items.
ItemList GetRewards(const Inventory& rewards);

} // namespace EventPopupItemLists
