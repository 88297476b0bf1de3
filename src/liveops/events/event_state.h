#pragma once

#include <string>
#include <vector>

#include "core/messaging/messaging.h"
#include "engine/base/ref.h"
#include "liveops/events/components/event_controller_base.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_timing.h"

struct EventStateServer;

/// Something that depends on keys, so that two of them running at once can be checked for keys they both need.
class ISchedulableEvent : public virtual Object {
public:
    virtual const std::string& ID() const = 0;
    virtual void AddKeyDependencies(std::vector<std::string>& keyIDs) const = 0;
};

/// One live event of the account: its timing, looks and one controller per component, in the server's order. The
/// events substate owns it; it owns its controllers.
class EventState : public ISchedulableEvent, public IMessageData, public IEventTimerController {
public:
    /// None, after a warning, when the looks row or a component row is unknown.
    static Ref<EventState> TryCreate(const EventStateServer& record);

    const std::string& ID() const override { return m_EventID; }
    std::string EventID() const override { return m_EventID; }
    const Ref<EventVisData>& PrimaryVisData() const { return m_PrimaryVisData; }
    EventTiming Timing() const override { return m_Timing; }
    EventPhase UpdatedPhase() const { return m_UpdatedPhase; }
    const std::vector<Ref<EventControllerBase>>& Controllers() const { return m_Controllers; }

    void UpdateFromServer(const EventStateServer& record);
    /// True when the phase changed.
    bool Update();
    /// Ends the state for good; its controllers are destroyed without their `OnEnded`.
    void OnDestroy();

    template <class T>
    bool TryGetController(Ref<T>& controller) const {
        return TryGetFirstController(m_Controllers, controller);
    }
    /// Throws `ArgumentException` when there is none.
    template <class T>
    Ref<T> GetController() const {
        Ref<T> controller;
        if (!TryGetController(controller)) ThrowNoController(TypeOf<T>().Name());
        return controller;
    }
    template <class T>
    std::vector<Ref<T>> GetControllers() const {
        std::vector<Ref<T>> controllers;
        for (const Ref<EventControllerBase>& candidate : m_Controllers) {
            if (!candidate->IsValid()) continue;
            if (const Ref<T> typed = Cast<T>(candidate)) controllers.push_back(typed);
        }
        return controllers;
    }
    Ref<EventControllerBase> GetControllerByEventState() const;
    Ref<EventVisData> GetEventVisData(EventVisType kind) const;
    /// In Main, the event's breadcrumb loses its New mark.
    void ClearIsNewBreadcrumb() const;
    void AddKeyDependencies(std::vector<std::string>& keyIDs) const override;
    bool IsValid() const { return !m_Destroyed; }
    bool IsCheat() const;
    std::string ToString() const;

    /// Use `TryCreate`, which checks the record first.
    EventState(const EventStateServer& record, Ref<EventVisData> visData);

private:
    void CreateControllers(const EventStateServer& record);
    bool UpdatePhase();
    void UpdateBreadcrumb() const;
    void Log(std::string_view text) const;
    [[noreturn]] static void ThrowNoController(std::string_view typeName);

    std::string m_EventID;
    Ref<EventVisData> m_PrimaryVisData;
    EventTiming m_Timing;
    std::vector<Ref<EventControllerBase>> m_Controllers;
    EventPhase m_UpdatedPhase = EventPhase::None;
    bool m_Destroyed = false;
};
