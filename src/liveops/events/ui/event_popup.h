#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "items/inventory.h"
#include "ui/menus/menu_data.h"
#include "ui/menus/menu_kinds.h"
#include "ui/menus/menu_manager.h"

class EventState;
class EventVisData;
class EventVisDataWidget;
struct EventContext;
struct EventStateServer;

/// The record of every event popup: which event it is about, and how that event looks.
class EventPopupDataBase : public IMenuData {
public:
    virtual std::string ID() const = 0;
    virtual Ref<EventVisData> VisData() const = 0;
};

/// A popup about an event that the account holds.
class EventPopupData : public EventPopupDataBase {
public:
    explicit EventPopupData(Ref<::EventState> eventState) : EventState(std::move(eventState)) {}

    std::string ID() const override;
    Ref<EventVisData> VisData() const override;

    const Ref<::EventState> EventState;
};

/// A popup about an event as the server reported it, which the account may no longer hold.
class EventPopupDataServer : public EventPopupDataBase {
public:
    /// Throws, as the table's plain get does, when the record names an unknown look.
    explicit EventPopupDataServer(Ref<::EventStateServer> record);

    std::string ID() const override;
    Ref<EventVisData> VisData() const override { return m_VisData; }

    const Ref<::EventStateServer> EventStateServer;

private:
    Ref<EventVisData> m_VisData;
};

/// An ended event's leftover currency conversion, which the server has made already and the inventory takes once.
class EventOutroPopupData : public EventPopupDataServer {
public:
    EventOutroPopupData(Ref<::EventStateServer> record, Inventory rewards);

    const Ref<EventContext>& AnalyticsContext() const { return m_AnalyticsContext; }
    bool IsApplied() const { return m_Applied; }
    /// Routes the conversion to the inventory unless it has been already; with `playSequence` the reward sequence
    /// shows what was given.
    void ApplyExchange(bool playSequence);

    Inventory Rewards;

private:
    Ref<EventContext> m_AnalyticsContext;
    bool m_Applied = false;
};

/// What every event popup has: the event's looks, a call to action, and a rank among the popups that may show the
/// same record.
class EventPopupBase : public PopupMenu, public IQueueableMenu {
    QUOR_TYPE(EventPopupBase);

public:
    static constexpr MenuManager::QueuePriority QueuePriority = MenuManager::QueuePriority::Medium;

    /// Every registered popup that is a `T`, the highest display priority first.
    template <class T>
    static std::vector<Ref<T>> GetSortedEventPopups() {
        std::vector<Ref<T>> popups = MenuManager::Instance()->GetMenus<T>();
        std::stable_sort(popups.begin(), popups.end(),
                         [](const Ref<T>& x, const Ref<T>& y) { return x->DisplayPriority() > y->DisplayPriority(); });
        return popups;
    }

    int32_t DisplayPriority() const { return m_DisplayPriority; }
    virtual bool Accepts(const Ref<EventPopupDataBase>& data) const = 0;
    bool CloseOnBackgroundClicked() const override { return true; }
    void OnDequeued() override {}

protected:
    void Awake() override;
    /// Closes the popup.
    virtual void OnCallToActionClicked();
    void SetupVisData(const Ref<EventPopupDataBase>& data) const;

    Ref<EventVisDataWidget> m_VisDataWidget;
    Ref<UberButton> m_CallToActionButton;
    int32_t m_DisplayPriority = 0;
};

/// The typed base of an event popup over its record `T`.
template <class T>
class EventPopup : public PopupMenuT<T, EventPopupBase> {
public:
    bool Accepts(const Ref<EventPopupDataBase>& data) const final {
        const Ref<T> typed = Cast<T>(data);
        return typed && CanShow(typed);
    }
    virtual bool CanShow(const Ref<T>& data) const = 0;

protected:
    void OnOpen(const Ref<T>& data) override { this->SetupVisData(data); }
};
