#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/messaging/message_subscriptions.h"
#include "core/services/director.h"
#include "core/states/game_state_message.h"
#include "liveops/events/ui/event_popup.h"

class ItemData;
class ItemQuantityWidget;

/// Shows what an ended event's leftover currency became: the currency taken and what was given for it. The
/// conversion reaches the inventory when the popup closes, however it closes; the call to action also plays it.
class EventOutroPopup : public EventPopup<EventOutroPopupData>, public IAnalyticsGameMenu {
    QUOR_TYPE(EventOutroPopup);

public:
    using ItemAmount = std::pair<Ref<ItemData>, int32_t>;

    /// The event currencies taken, as positive amounts: the negative entries whose item has a soft-currency exchange.
    static std::vector<ItemAmount> GetCosts(const Inventory& rewards);
    /// The entries of at least 1 whose item is known.
    static std::vector<ItemAmount> GetRewards(const Inventory& rewards);

    bool CanShow(const Ref<EventOutroPopupData>&) const override { return true; }
    bool CloseOnEscapeButton() const override { return false; }
    std::string ID() const override { return m_AnalyticsID; }
    std::string UUID() const override { return m_AnalyticsInstanceUUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return {}; }

private:
    void OnOpen(const Ref<EventOutroPopupData>& data) override;
    void OnCallToActionClicked() override;
    void OnClosed() override;
    void SetupWidgets(const Inventory& rewards);
    static void SetupDisplayWidget(const ItemAmount& pair, ItemQuantityWidget& widget);

    Ref<ItemQuantityWidget> m_CostWidgetExample;
    Ref<ItemQuantityWidget> m_RewardWidgetExample;
    Ref<EventOutroPopupData> m_Data;
    std::vector<Ref<ItemQuantityWidget>> m_CostWidgets;
    std::vector<Ref<ItemQuantityWidget>> m_RewardWidgets;
    std::string m_AnalyticsID;
    std::string m_AnalyticsInstanceUUID;
    bool m_PlaySequenceOnClose = false;
};

/// Takes each ended event's conversion from the events substate and has an outro popup apply it in the hub. Outside
/// the hub a conversion waits for the next arrival there; one that a popup does not take is applied at once.
class EventOutroPopupDirector : public IDirector {
    QUOR_TYPE(EventOutroPopupDirector);

public:
    /// True when a popup will apply the conversion, false when the caller must apply `data` itself. `data` is set in
    /// either case, to the record that holds the conversion.
    bool TryEnqueueMenu(const Ref<EventStateServer>& record, const Inventory& rewards, Ref<EventOutroPopupData>& data);
    bool TryEnqueueMenu(const Ref<EventOutroPopupData>& data);
    /// Whether the change is a conversion: two entries at least, one of them a negative count of an exchangeable item.
    static bool IsValidEventExchange(const Inventory* rewards);
    bool TryGetOutroPopup(const Ref<EventOutroPopupData>& data, Ref<EventOutroPopup>& popup) const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnGameStateChangeFinish(const GameStateMessage::StateChange& change);

    std::vector<Ref<EventOutroPopup>> m_Popups;
    /// Waiting outside the hub, one record per event.
    std::deque<Ref<EventOutroPopupData>> m_PopupQueue;
    /// Given to the menu queue and not applied yet; a change of state empties that queue, so they are given again at
    /// the next arrival in the hub.
    std::vector<Ref<EventOutroPopupData>> m_Enqueued;
    MessageSubscriptions m_Subscriptions;
};
