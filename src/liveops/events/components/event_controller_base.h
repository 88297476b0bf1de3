#pragma once

#include <string>
#include <string_view>

#include "engine/base/ref.h"
#include "engine/reflect/type.h"
#include "liveops/events/event_timing.h"

class EventComponentData;
class Inventory;
class ItemDispenserData;
class MainHubEventButtonWidget;
class EventState;
struct EventComponentStateServer;

namespace engine {
class Json;
}

/// Shows what a claim or an exchange gave, as its dispenser's reward sequence says; nothing for no items.
void PlayRewardSequence(const Inventory& items, const Ref<ItemDispenserData>& dispenser);

/// What a component kind reads its server state into; the exchanges' record is the network's own.
class IEventComponentServerState : public virtual Object {};

/// The state of the kinds that keep none.
struct EventComponentEmptyServerState : public IEventComponentServerState {};

/// What timer widgets hold: an event's ID and timing.
class IEventTimerController : public virtual Object {
public:
    virtual std::string EventID() const = 0;
    virtual EventTiming Timing() const = 0;
};

/// What menus and widgets hold of a controller.
class IEventController : public virtual IEventTimerController {
public:
    virtual Ref<EventState> Event() const = 0;
    virtual Ref<EventComponentData> ComponentData() const = 0;
    virtual void HandleCallToAction(const std::string& eventIntroMenuContextUUID) = 0;
    virtual std::string AnalyticsCallToAction() const = 0;
};

/// The base of every component controller. It is owned by its event's state, and is told of the event's phases,
/// ticks and server updates until it is destroyed.
class EventControllerBase : public IEventController {
public:
    virtual std::string ToString() const;
    void HandleCallToAction(const std::string&) override {}
    std::string AnalyticsCallToAction() const override { return {}; }
    virtual bool IsValid() const { return !m_Destroyed; }
    virtual void UpdateFromServer(const EventComponentStateServer& serverComponent) = 0;
    virtual void OnPrePhase() {}
    virtual void OnMainPhase() {}
    virtual void OnPostPhase() {}
    virtual void OnEnded() {}
    /// The hub's button of the event, for a component that shows something on it.
    virtual void RegisterMainHubEventButton(const Ref<MainHubEventButtonWidget>& button) {}
    virtual void OnUpdate() {}

    /// Marks the controller destroyed, then lets it let go of what it registered.
    void Destroy();
    void Log(std::string_view text) const;
    void LogWarning(std::string_view text) const;
    void LogError(std::string_view text) const;

protected:
    virtual void OnDestroy() {}

private:
    std::string LogText(std::string_view text) const;

    bool m_Destroyed = false;
};

/// What every typed component controller does, whatever its row and state types.
class EventComponentControllerBase : public EventControllerBase {
public:
    std::string EventID() const override;
    Ref<EventState> Event() const override { return m_Event.Lock(); }
    EventTiming Timing() const override;
    Ref<EventComponentData> ComponentData() const override { return m_Data; }
    void UpdateFromServer(const EventComponentStateServer& serverComponent) override;

    /// Binds the controller to its event and row, and hands it its first state.
    void Initialize(const Ref<EventState>& eventState, const Ref<EventComponentData>& data, const Ref<Object>& state);

protected:
    /// The component's state read into a record of `type`. A state that does not read, or a missing one of a kind
    /// that keeps state, is logged with the event and component and gives none.
    static Ref<Object> DeserializeServerState(const engine::Type& type,
                                              const EventComponentStateServer& serverComponent,
                                              const EventState& event);
    virtual const engine::Type& ServerStateType() const = 0;
    virtual void OnInitializeState(const Ref<Object>& state) = 0;
    virtual void OnUpdateFromServerState(const Ref<Object>& state) = 0;

private:
    Weak<EventState> m_Event;
    Ref<EventComponentData> m_Data;
};

/// The typed base of a kind's controller: `TController` is the kind's controller, `TData` its row and
/// `TServerState` the record its `state_json` reads into.
template <class TController, class TData, class TServerState>
class EventComponentController : public EventComponentControllerBase {
public:
    /// A controller always gets a state: one that does not read becomes a default record.
    static Ref<TController> TryCreate(const Ref<TData>& componentData, const Ref<EventState>& eventState,
                                      const EventComponentStateServer& serverComponent) {
        Ref<TServerState> state =
            Cast<TServerState>(DeserializeServerState(TypeOf<TServerState>(), serverComponent, *eventState));
        if (!state) state = New<TServerState>();
        const Ref<TController> controller = New<TController>();
        controller->Initialize(eventState, componentData, state);
        return controller;
    }

    Ref<TData> Data() const { return Cast<TData>(ComponentData()); }

protected:
    virtual void OnInitialize([[maybe_unused]] const Ref<TServerState>& state) {}
    virtual void OnUpdateFromServer([[maybe_unused]] const Ref<TServerState>& state) {}

private:
    const engine::Type& ServerStateType() const final { return TypeOf<TServerState>(); }
    void OnInitializeState(const Ref<Object>& state) final { OnInitialize(Cast<TServerState>(state)); }
    void OnUpdateFromServerState(const Ref<Object>& state) final { OnUpdateFromServer(Cast<TServerState>(state)); }
};

/// The first valid controller of `controllers` that is a `T`; none and false when there is none.
template <class T, class Range>
bool TryGetFirstController(const Range& controllers, Ref<T>& controller) {
    for (const auto& candidate : controllers) {
        if (!candidate || !candidate->IsValid()) continue;
        if (Ref<T> typed = Cast<T>(candidate)) {
            controller = std::move(typed);
            return true;
        }
    }
    controller = nullptr;
    return false;
}
