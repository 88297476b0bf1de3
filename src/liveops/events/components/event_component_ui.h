#pragma once

#include <string>
#include <vector>

#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_controller_base.h"
#include "liveops/events/event_definition_data.h"
#include "ui/menus/menu_data.h"

/// What event menus hold as their menu data: the event's looks, its timing and the controllers the menu works with.
class IEventUIController : public virtual IEventTimerController, public virtual IMenuData {
public:
    virtual Ref<EventState> Event() const = 0;
    /// The event's looks that the UI component uses.
    virtual Ref<EventVisData> VisData() const = 0;
    /// The valid controllers of the event that the component works with, in the event's order.
    virtual std::vector<Ref<EventControllerBase>> FilteredControllers() const = 0;

    /// The first such `T`.
    template <class T>
    bool TryGetController(Ref<T>& controller) const {
        return TryGetFirstController(FilteredControllers(), controller);
    }
    /// Throws `ArgumentException` when the UI's controllers hold no `T`.
    template <class T>
    Ref<T> GetController() const {
        Ref<T> controller;
        if (!TryGetController(controller)) ThrowNoController(TypeOf<T>().Name());
        return controller;
    }

private:
    [[noreturn]] static void ThrowNoController(const std::string& typeName);
};

/// The base of UI component rows: which looks of the event the UI uses, and up to three components or sets whose
/// controllers it works with (none: the whole event).
class EventComponentUIBaseData : public EventComponentData {
    QUOR_TYPE(EventComponentUIBaseData);

public:
    EventVisType VisDataType() const { return m_VisDataType; }
    /// Built after import: the three entries' component IDs, sets expanded in set order.
    const std::vector<std::string>& FilteredComponents() const { return m_FilteredComponentIds; }
    void OnDataPostImport() override;

protected:
    /// Empty, or the message for the first entry that names neither a component nor a set.
    std::string ValidateFilteredComponents() const;

private:
    EventVisType m_VisDataType = EventVisType::Primary;
    std::string m_FilteredComponent01;
    std::string m_FilteredComponent02;
    std::string m_FilteredComponent03;
    std::vector<std::string> m_FilteredComponentIds;
};

/// The event's menu and its widget in the event list.
class EventComponentUIData : public EventComponentUIBaseData, public virtual IDataValidate {
    QUOR_TYPE(EventComponentUIData);

public:
    bool ShowInEventList() const { return m_ShowInEventList; }
    const std::string& ListWidgetPrefabName() const { return m_ListWidgetPrefabName; }
    const std::string& MainMenuPrefabName() const { return m_MainMenuPrefabName; }
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;
    std::string OnDataValidate() override;

private:
    bool m_ShowInEventList = false;
    std::string m_ListWidgetPrefabName;
    std::string m_MainMenuPrefabName;
};

class EventComponentUIDB : public EventComponentDBBase<EventComponentUIDB, EventComponentUIData> {};

namespace EventUIDetail {
/// The event's valid controllers, or only those whose component ID is in `filter` when it is not empty.
std::vector<Ref<EventControllerBase>> FilteredControllers(const Ref<EventState>& event,
                                                          const std::vector<std::string>& filter);
Ref<EventVisData> VisData(const Ref<EventState>& event, EventVisType visType);
} // namespace EventUIDetail

/// The base of UI controllers: `TMainController` is the kind's controller and `TData` a row of
/// `EventComponentUIBaseData`. Its lookups search the row's filtered components, or the whole event.
template <class TMainController, class TData, class TServerState>
class EventComponentUIBaseController : public EventComponentController<TMainController, TData, TServerState>,
                                       public IEventUIController {
public:
    Ref<EventState> Event() const override { return EventComponentControllerBase::Event(); }
    Ref<EventVisData> VisData() const override {
        const Ref<TData> row = this->Data();
        return row ? EventUIDetail::VisData(Event(), row->VisDataType()) : nullptr;
    }
    std::vector<Ref<EventControllerBase>> FilteredControllers() const override {
        const Ref<TData> row = this->Data();
        return row ? EventUIDetail::FilteredControllers(Event(), row->FilteredComponents())
                   : std::vector<Ref<EventControllerBase>>{};
    }
    using IEventUIController::GetController;
    using IEventUIController::TryGetController;
};

/// Opens the event's menu, the one whose name the row gives.
class EventComponentUIController
    : public EventComponentUIBaseController<EventComponentUIController, EventComponentUIData,
                                            EventComponentEmptyServerState> {
public:
    /// Raises a developer error when no event menu has the row's name.
    void OpenMenu();
    /// Opens the menu of the event's first UI component of the primary looks, else of its first UI component.
    static void OpenPrimaryMainMenu(const Ref<EventState>& eventState);
};
