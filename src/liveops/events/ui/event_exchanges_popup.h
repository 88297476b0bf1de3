/*
 * Declares the event's shop: a popup with two shelves, the tabs that pick between them and the
 * rows on each shelf. The popup holds one exchanges controller and one refreshed set, the types
 * that a shelf's Setup takes, and a row is in turn given a single exchange together with that kind
 * of controller. Choosing a tab comes back to the popup through OnTabClicked, which names the
 * shelf rather than the tab. Variants differ by overriding a few virtual methods: which exchanges
 * a shelf lists, and whether the milestone track is wanted.
 */
#pragma once

#include <vector>

#include "core/localization/timer_text.h"
#include "core/messaging/message_subscriptions.h"
#include "liveops/events/ui/event_base_menu.h"

namespace engine {
class Image;
class ScrollView;
class Text;
} // namespace engine

// Forward declarations are enough because these types are named here only behind Ref, Weak or a
// reference. EventExchangesPopup and EventExchangeContainerWidget are defined further down, but
// the tab class above them already has to name them.
class EventComponentExchangesController;
class EventComponentMilestoneController;
class MilestoneRewardsWidget;
class EventExchangeContainerWidget;
class EventExchangeRefreshedSetData;
class EventExchangeSetData;
class EventExchangesPopup;
class EventVisDataWidget;
class ItemData;
class ItemDispenserDisplayEntryWidget;
class ItemDispenserDisplaySummaryEntry;
class LockingCostButton;
class SimpleReadoutItem;
class UberButton;

/// One exchange of the event's shop: what it gives, its cost and how often it was made since the last refresh. Once
/// the limit is reached its button is locked, and a press says so.
class EventExchageWidget : public engine::Behaviour {
    QUOR_TYPE(EventExchageWidget);

public:
    void Setup(const Ref<EventExchangeSetData>& data, const Ref<EventComponentExchangesController>& controller);
    bool ButtonLockCheck() const;
    int32_t GetExchangeCount() const;
    // Returns a reference to the row's own member, so it must not be kept beyond the row, and it
    // shows the new exchange if Setup is called again.
    const Ref<EventExchangeSetData>& Data() const { return m_Data; }

private:
    void Awake() override;
    void OnDestroy() override;
    void VisualSetup();
    void SetupCostButton();
    void UpdateText();
    // Has the shape of a message handler whose payload is ignored, so whatever it shows has to
    // come from the row's stored state.
    void UpdateVisuals(const NullMessageData&);
    static void DisplayReward(const Ref<ItemDispenserDisplaySummaryEntry>& entry,
                              ItemDispenserDisplayEntryWidget& widget);
    void ExchangeRequest();
    void ShowLimitReachedTooltip();
    void ShowNoResourcesTooltip();
    void ShowTooltip(const std::string& key);

    Ref<LockingCostButton> m_RedeemButton;
    Ref<ItemDispenserDisplayEntryWidget> m_ExampleRewardWidget;
    std::string m_ExchangesCounterLoc;
    Ref<engine::Text> m_ExchangesCounterText;
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_ItemRewardWidgets;
    Ref<EventExchangeSetData> m_Data;
    Ref<EventComponentExchangesController> m_Controller;
    MessageSubscriptions m_Subscriptions;
};

/// The tab of a shelf. Its button is active while its shelf is shown, so only the other tab reacts to a press.
class EventExchangeTabWidget : public engine::Behaviour {
    QUOR_TYPE(EventExchangeTabWidget);

public:
    void Setup(const Ref<EventExchangeContainerWidget>& container, const Ref<EventExchangesPopup>& popup);
    void SetActive(bool active);

private:
    void OnButtonClicked();

    Ref<UberButton> m_Button;
    // The popup holds its tabs and shelves by Ref, and a shelf holds its tab by Ref too. Strong
    // references back from here would close an ownership cycle, so both are weak and may turn out
    // empty when used.
    Weak<EventExchangesPopup> m_Popup;
    Weak<EventExchangeContainerWidget> m_ContainerWidget;
    bool m_Registered = false;
};

/// One shelf of exchanges, daily or special: the rows of the refreshed set that is active now.
class EventExchangeContainerWidget : public engine::Behaviour {
    QUOR_TYPE(EventExchangeContainerWidget);

public:
    virtual void Setup(const Ref<IEventUIController>& controller, const Ref<EventExchangeRefreshedSetData>& refreshData,
                       const Ref<EventComponentExchangesController>& exchanges);
    virtual void EnableContainer();
    void OnClose();
    void UpdateExchangeWidgets();
    void OnContainerClicked();
    void DisableTab();
    const Ref<EventExchangeTabWidget>& TabWidget() const { return m_TabWidget; }
    // Hands out the live list, not a copy: changing the shelf's rows while looping over it would
    // invalidate the loop.
    const std::vector<Ref<EventExchageWidget>>& ExchangeWidgets() const { return m_ExchangeWidgets; }

protected:
    void Awake() override;
    // The point where shelves differ: a derived shelf replaces this to choose its exchanges and
    // inherits the rest of the handling.
    virtual std::vector<Ref<EventExchangeSetData>> GetExchangeSetCollection() const;

    Ref<EventExchageWidget> m_ExchangeWidget;
    Ref<engine::ScrollView> m_ScrollRect;
    Ref<EventExchangeTabWidget> m_TabWidget;
    std::vector<Ref<EventExchageWidget>> m_ExchangeWidgets;
    Ref<EventComponentExchangesController> m_ExchangesController;
};

/// The daily shelf, with the event's milestone track under it.
class EventExchangeDailyContainerWidget : public EventExchangeContainerWidget {
    QUOR_TYPE(EventExchangeDailyContainerWidget);

public:
    void Setup(const Ref<IEventUIController>& controller, const Ref<EventExchangeRefreshedSetData>& refreshData,
               const Ref<EventComponentExchangesController>& exchanges) override;
    void EnableContainer() override;
    // Declared on the daily shelf alone, while the popup keeps both shelves as base class
    // references, so a caller has to cast before it can ask for this.
    const Ref<EventComponentMilestoneController>& MilestonesController() const { return m_MilestonesController; }

private:
    Ref<EventComponentMilestoneController> m_MilestonesController;
    Ref<MilestoneRewardsWidget> m_MilestoneWidget;
};

// The special shelf changes only the choice of exchanges; setup, enabling and closing are those of
// the base shelf.
class EventExchangeSpecialContainerWidget : public EventExchangeContainerWidget {
    QUOR_TYPE(EventExchangeSpecialContainerWidget);

private:
    std::vector<Ref<EventExchangeSetData>> GetExchangeSetCollection() const override;
};

/// The event's shop: two shelves switched by tabs, the countdown to the next refresh and the currencies held.
class EventExchangesPopup : public EventBaseMenu {
    QUOR_TYPE(EventExchangesPopup);

public:
    void OnTabClicked(const Ref<EventExchangeContainerWidget>& container);
    // Being const, it cannot reassign m_CurrentContainerWidget, so CurrentContainer() still names
    // the same shelf afterwards.
    void CloseBothContainers() const;
    void SetMenuPostState(bool isPost);
    virtual bool ShowMilestoneRewards() const { return true; }
    const Ref<EventExchangeContainerWidget>& CurrentContainer() const { return m_CurrentContainerWidget; }
    void OnUpdate() override;

protected:
    void Awake() override;
    void OnOpenInternal() override;
    void OnRefocused() override;
    void OnDefocused() override;
    bool ShowsMilestoneTrack() const;
    // The base menu's hook takes no argument and means that the post state begins, hence true. A
    // derived class that declares only one of the two overloads hides the other by name.
    void SetMenuPostState() override { SetMenuPostState(true); }
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;
    void SetupTabs();
    static void SetupCurrencyWidget(const Ref<ItemData>& item, SimpleReadoutItem& widget);

    Ref<EventVisDataWidget> m_VisDataWidget;
    Ref<engine::Text> m_RefreshTimerText;
    Ref<engine::SceneObject> m_RefreshTimerContainer;
    std::vector<Ref<SimpleReadoutItem>> m_CurrencyWidgets;
    Ref<SimpleReadoutItem> m_PointsWidget;
    Ref<MilestoneRewardsWidget> m_MilestoneWidget;
    Ref<engine::Image> m_BannerImage;
    Ref<engine::Text> m_PostText;
    Ref<EventExchangeTabWidget> m_TabWidgetDaily;
    Ref<EventExchangeTabWidget> m_TabWidgetSpecial;
    Ref<EventExchangeContainerWidget> m_DailyContainer;
    Ref<EventExchangeContainerWidget> m_SpecialContainer;
    // Starts out null, so users of CurrentContainer() must allow for no shelf having been picked
    // yet.
    Ref<EventExchangeContainerWidget> m_CurrentContainerWidget;
    Ref<EventComponentExchangesController> m_ExchangesController;
    TimerTextHelper m_RefreshTimerTextHelper;
    Ref<EventExchangeRefreshedSetData> m_RefreshData;
};

/// The same shop without the milestone track.
class EventExchangeWihoutMilestonePopup : public EventExchangesPopup {
    QUOR_TYPE(EventExchangeWihoutMilestonePopup);

public:
    bool ShowMilestoneRewards() const override { return false; }
};
