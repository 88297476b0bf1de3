#pragma once

#include <string>
#include <vector>

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/ref.h"
#include "liveops/events/components/event_controller_base.h"
#include "liveops/events/event_timing.h"
#include "ui/menus/menu_data.h"

class EventState;
class EventVisData;

/// What a timer widget counts down from: an event's timing.
class IEventTimerController : public virtual Object {
public:
    virtual std::string EventID() const = 0;
    virtual EventTiming Timing() const = 0;
};

/// What an event's menus are opened with: the event's UI component, which names the looks the menu shows and the
/// controllers it works with.
class IEventUIController : public virtual IEventTimerController, public virtual IMenuData {
public:
    virtual Ref<EventState> Event() const = 0;
    /// The event's looks that the UI component uses; none when the event lacks them.
    virtual Ref<EventVisData> VisData() const = 0;
    /// The valid controllers of the event that the component works with, in the event's order.
    virtual std::vector<Ref<EventControllerBase>> FilteredControllers() const = 0;

    template <class T>
    bool TryGetController(Ref<T>& controller) const {
        for (const Ref<EventControllerBase>& candidate : FilteredControllers()) {
            if (const Ref<T> typed = Cast<T>(candidate)) {
                controller = typed;
                return true;
            }
        }
        controller = nullptr;
        return false;
    }
    /// Throws `ArgumentException` when there is none.
    template <class T>
    Ref<T> GetController() const {
        Ref<T> controller;
        if (!TryGetController(controller)) {
            throw engine::ArgumentException(Concat(
                "EventComponentUIController.GetController() Could not find Controller of Type ", TypeOf<T>().Name()));
        }
        return controller;
    }
};
