#pragma once

#include <string>
#include <vector>

#include "core/messaging/message_subscriptions.h"
#include "core/services/director.h"
#include "core/states/game_state_message.h"
#include "engine/base/containers.h"
#include "liveops/events/ui/event_popup.h"

namespace engine {
class Image;
}

class EventComponentExchangesController;
class IEventGameplayController;
class IEventRewardController;
class EventTimerWidget;
class ItemData;
class ItemDispenserDisplayEntryWidget;
class ItemVisDataWidget;

/// Announces a live event once, when it is in Main: its looks and a call to action that leads to the event's menu.
/// The exchanges variant also shows the event's currencies and reward previews.
class EventIntroPopup : public EventPopup<EventPopupData>, public IAnalyticsGameMenu {
    QUOR_TYPE(EventIntroPopup);

public:
    static constexpr const char* ANALYTICS_ACTION_ACCEPT = "accept";
    static constexpr const char* ANALYTICS_ACTION_REJECT = "reject";
    /// Appended to the event ID: the account preference that says its intro was shown.
    static constexpr const char* SeenKeySuffix = "_DIDSHOWINTROPOPUP";

    static std::string SeenKey(const std::string& eventID) { return eventID + SeenKeySuffix; }

    bool CanShow(const Ref<EventPopupData>& data) const override;
    void CloseClicked() override;
    std::string ID() const override { return m_Data ? m_Data->ID() : std::string(); }
    std::string UUID() const override { return m_AnalyticsInstanceUUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return m_AnalyticsActionDone; }

protected:
    void OnOpen(const Ref<EventPopupData>& data) override;
    void OnClosed() override;
    void OnCallToActionClicked() override;
    virtual void OpenEventMenu();
    virtual void SetupDisplayWidgets() {}
    virtual void SetupCurrencyDisplayWidget(const Ref<ItemData>& item, ItemVisDataWidget& widget);
    virtual void SetupRewardDisplayWidget(const std::string& dispenserID, ItemDispenserDisplayEntryWidget& widget);
    /// The reward previews of the event's milestone looks, in their order.
    std::vector<std::string> GetMilestoneVisDatas() const;

    Ref<EventTimerWidget> m_TimerWidget;
    Ref<engine::Image> m_BackgroundImage;
    Ref<engine::Image> m_HeaderImage;
    Ref<engine::Image> m_FooterLoadingImage;
    Ref<engine::Image> m_FooterLoadedImage;
    Ref<EventPopupData> m_Data;
    std::string m_AnalyticsInstanceUUID;
    std::string m_AnalyticsActionDone;
};

/// The intro of an event with exchanges: its currencies and the rewards that its milestone looks preview.
class EventIntroExchangesPopup : public EventIntroPopup {
    QUOR_TYPE(EventIntroExchangesPopup);

public:
    bool CanShow(const Ref<EventPopupData>& data) const override;
    std::string ID() const override { return "event_exchange_intro"; }

private:
    void OnOpen(const Ref<EventPopupData>& data) override;
    void SetupDisplayWidgets() override;
    void OnWidgetClicked(const Ref<ItemDispenserDisplayEntryWidget>& widget);

    std::vector<Ref<ItemVisDataWidget>> m_ItemWidgets;
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_DisplayWidgets;
    Ref<EventComponentExchangesController> m_Controller;
};

/// The intro of an event played in battle with a milestone track: the rewards that its milestone looks preview.
class EventIntroMilestonePopup : public EventIntroPopup {
    QUOR_TYPE(EventIntroMilestonePopup);

public:
    bool CanShow(const Ref<EventPopupData>& data) const override;
    /// The gameplay controller's call to action.
    std::string ID() const override;

private:
    void OnOpen(const Ref<EventPopupData>& data) override;
    void SetupDisplayWidgets() override;

    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_DisplayWidgets;
    Ref<IEventGameplayController> m_GameplayController;
    Ref<IEventRewardController> m_RewardController;
};

/// Queues the intro of each event in Main that the account has not seen, at every arrival in the hub.
class EventIntroPopupDirector : public IDirector {
    QUOR_TYPE(EventIntroPopupDirector);

public:
    static bool CanShowIntroPopup(const Ref<EventState>& eventState);
    /// Whether an event of the account with that ID, in any phase, still has its intro to show.
    static bool WillEventIntroPopupBeShown(std::string_view eventID);

    bool TryEnqueueMenu(const Ref<EventState>& eventState);
    bool TryGetIntroPopup(const Ref<EventPopupData>& data, Ref<EventIntroPopup>& popup) const;
    /// Opens the popup at once, whether the event's intro was seen or not.
    bool OpenIntroPopupByEventState(const Ref<EventState>& eventState);
    bool DebugCanShowMenu(const Ref<EventState>&) const { return false; }
    void DebugShowMenu(const Ref<EventState>&) {}

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnGameStateTransitionFinished(const GameStateMessage::StateChange& change);
    void OnEventMainPhase(const Ref<EventState>& eventState);

    std::vector<Ref<EventIntroPopup>> m_Popups;
    /// The events whose intro was queued since the last arrival in the hub.
    OrderedSet<std::string> m_QueuedThisStay;
    /// From the end of an arrival in the hub until a change to another state ends.
    bool m_InHub = false;
    MessageSubscriptions m_Subscriptions;
};
