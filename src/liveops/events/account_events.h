#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "account/account_substate.h"
#include "core/services/director_marks.h"
#include "core/tasks/task_manager.h"
#include "core/time/updatable.h"
#include "engine/base/event.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_state.h"

namespace QuorRPC::Command {
struct EventSchedule;
}
namespace QuorRPC::DevCommand {
struct AddEventScheduleResponse;
}

/// What the events substate keeps on the device: the phase last reported of each event, and which of the server's
/// one-time grants (an ended event's currency conversion, a generator's first items) the inventory already holds.
class AccountEventsState : public DiskDirectorData {
    QUOR_TYPE(AccountEventsState);

public:
    OrderedMap<std::string, EventPhase> m_SentPhaseAnalytics;
    /// Events whose leftover currency conversion has been applied.
    std::vector<std::string> m_HandledExchanges;
    /// Event ID, "/" and component ID of each generator whose initial items have been applied.
    std::vector<std::string> m_HandledInitialGrants;
};

/// The account's live events: one `EventState` per event that the server lists, ticked once a second, fetched again
/// whenever the hub loads and whenever an event changes phase. Nothing is fetched or applied while events are locked.
class AccountEvents : public QuorAccountSubstate<AccountEventsState>, public IUpdatable, public ILoadingDirector {
public:
    static bool IsFeatureUnlocked();

    DiskDirectorType Type() const override { return DiskDirectorType::ClientServer; }
    bool LoadFromDiskBeforeServer() const override { return true; }
    void OnCreate() override;
    void OnDestroy() override;

    bool TryGetEvent(std::string_view id, Ref<EventState>& state) const;
    /// Throws `ArgumentException` for an unknown ID.
    Ref<EventState> GetEvent(std::string_view id) const;
    /// The events whose clock phase is `phase`, in map order; every event for `None`.
    std::vector<Ref<EventState>> GetEvents(EventPhase phase = EventPhase::None) const;
    std::vector<Ref<EventState>> GetSortedEvents(
        const std::function<bool(const Ref<EventState>&, const Ref<EventState>&)>& comparison,
        EventPhase phase = EventPhase::None) const;
    std::vector<Ref<EventState>> GetSortedEventsEndingFirst(EventPhase phase = EventPhase::None) const;
    std::vector<Ref<EventState>> GetSortedEventsEndingLast(EventPhase phase = EventPhase::None) const;

    template <class T>
    bool TryGetController(EventPhase phase, Ref<T>& controller) const {
        for (const Ref<EventState>& event : GetEvents(phase)) {
            if (event->TryGetController(controller)) return true;
        }
        controller = nullptr;
        return false;
    }
    template <class T>
    std::vector<Ref<T>> GetControllers(EventPhase phase = EventPhase::None) const {
        std::vector<Ref<T>> controllers;
        for (const Ref<EventState>& event : GetEvents(phase)) {
            for (Ref<T>& controller : event->GetControllers<T>()) controllers.push_back(std::move(controller));
        }
        return controllers;
    }
    template <class T>
    bool ControllersExist(EventPhase phase = EventPhase::None) const {
        Ref<T> controller;
        return TryGetController(phase, controller);
    }
    bool UpdateInProgress() const;

    void TryUpdateEventState();
    void UpdateState(const std::optional<EventsStateServer::Events>& events);
    /// Raised after each server update of the events, which follows every change of phase too: what shows the
    /// events' items (the readouts of an event's generated currency, say) looks again.
    engine::Event<> EventsChanged;
    /// Ends an event early.
    void ExpireEvent(const std::string& eventID);
    /// Tells the inventory's listeners that a personal event's completion key has arrived.
    static void TryClaimCompleteKey(const std::string& personalEventId);
    /// True, once per generator, when its initial items are still to be applied; the items of a login reply's
    /// generators are in that reply's inventory already.
    bool TakeInitialGrant(const std::string& eventID, const std::string& componentID);

    void StartLoading(GameState gameState, const Ref<Object>& context) override;
    bool IsLoadingDone() override;
    double DeltaTime() const override { return 1; }
    void OnUpdate(double deltaTime) override;

    /// A refusal reaches `onRefused`, so that the sender need not wait for ever.
    void _CheatScheduleEvent(const std::string& eventID, const QuorRPC::Command::EventSchedule& schedule,
                             std::function<void(const Ref<QuorRPC::DevCommand::AddEventScheduleResponse>&)> callback,
                             std::function<void(RPC::ErrorType, int)> onRefused = nullptr);
    static void _CheatTryClaimCompleteKey(const std::string& personalEventId);
    /// Gives, in one transaction, the completion key of every personal event that the account lacks.
    static void _CheatClaimEveryCompleteKey();
    void _CheatRemoveEvent(const std::string& eventID);
    void _CheatExpireEvent(const std::string& eventID);

private:
    void OnInitializeFromDisk(bool) override {}
    void OnInitializeFromServer(const LoginResponse& login) override;
    void OnUpdateFromServer(const LoginResponse& login) override;

    Routine UpdateStateRoutine();
    void ApplyLoginState(const EventsStateServer::Events& events);
    void ApplyExchanges(const EventsStateServer::Events& events);
    static void RouteArrival(const Ref<EventState>& event);
    void TrySendPhaseAnalytics();
    void RemoveOldBreadcrumbs() const;
    void LogEvents(std::string_view text) const;

    OrderedMap<std::string, Ref<EventState>> m_Events;
    /// The events that a tick walks, kept from tick to tick so that a tick allocates nothing.
    std::vector<Ref<EventState>> m_Ticking;
    Ref<Core::TaskManager::Task> m_UpdateStateTask;
    std::optional<EventsStateServer::Events> m_PendingStateFromLogin;
    /// Set while a login reply's events are applied: their one-time grants are in its inventory.
    bool m_ApplyingLogin = false;
};
