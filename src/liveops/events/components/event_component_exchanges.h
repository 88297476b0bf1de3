#pragma once

#include <string>
#include <vector>

#include "core/util/timers.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_controller_base.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_exchange_set_data.h"

class EventCurrencyData;
class EventPointsData;

/// The exchanges component's row: the refreshed sets its shop rotates through, how often, and its currencies.
class EventComponentExchangesData : public EventComponentData {
    QUOR_TYPE(EventComponentExchangesData);

public:
    const std::string& ExchangeRefreshedSetID() const { return m_ExchangeRefreshedSetID; }
    int32_t ListRefreshFrequency() const { return m_ListRefreshFrequency; }
    const std::string& PointsID() const { return m_PointsID; }
    Ref<EventPointsData> GetPointsData() const;
    /// The rows of both currencies that exist, in order.
    const std::vector<Ref<EventCurrencyData>>& GetCurrencies() const;
    /// The refreshed sets, in order.
    std::vector<Ref<EventExchangeRefreshedSetData>> ExchangeRefreshedSet() const;
    /// For each refreshed set, the IDs of its daily list, then of its special list.
    std::vector<std::string> ExchangeSetIDs() const;
    void AddKeyDependencies(std::vector<std::string>& keyIDs) const override;
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;

private:
    std::string m_ExchangeRefreshedSetID;
    int32_t m_ListRefreshFrequency = 0;
    std::string m_PointsID;
    std::string m_EventCurrencyID01;
    std::string m_EventCurrencyID02;
    mutable std::optional<std::vector<Ref<EventCurrencyData>>> m_Currencies;
};

/// An exchange of a refreshed set of an exchanges row, with its dispenser, which the generated shop duplicates;
/// without the dispenser, only the error.
struct ComponentExchangeToDuplicate {
    Ref<EventComponentExchangesData> Component;
    Ref<EventExchangeRefreshedSetData> RefreshedSet;
    Ref<EventExchangeSetData> Exchange;
    Ref<ItemDispenserData> Dispenser;
    std::string Error;
};

class EventComponentExchangesDB : public EventComponentDBBase<EventComponentExchangesDB, EventComponentExchangesData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    /// For every row, every refreshed set and every exchange of its daily then its special reference set; for the
    /// tools that build the tables.
    static std::vector<ComponentExchangeToDuplicate> GetComponentExchangeDispenserTuples();
};

/// The event shop: the current refreshed set by the time since the event's start, the purchases since the last
/// refresh, which it clears by itself at each refresh time between server updates, and the exchanges themselves.
class EventComponentExchangesController
    : public EventComponentController<EventComponentExchangesController, EventComponentExchangesData,
                                      EventComponentExchangesServerState> {
public:
    int64_t GetSecondsToNextRefresh() const;
    int32_t GetExchangeCount(const EventExchangeSetData& exchange) const;
    std::vector<Ref<EventExchangeRefreshedSetData>> GetAllPossibleRefreshedSets() const;
    /// None before the first set, and, after a developer error, for an empty collection.
    Ref<EventExchangeRefreshedSetData> GetRefreshedSetData(int64_t refreshOffset) const;
    Ref<EventExchangeSetCollection> GetActualRefreshedSetData() const;
    Ref<EventExchangeSetCollection> GetActualSpecialRefreshedSetData() const;
    Ref<EventExchangeRefreshedSetData> GetPreviousRefreshedSetData() const { return GetRefreshedSetData(-1); }
    Ref<EventExchangeRefreshedSetData> GetNextRefreshedSetData() const { return GetRefreshedSetData(1); }
    const Ref<EventComponentExchangesServerState>& ServerState() const { return m_ServerState; }
    int32_t ListRefreshFrequency() const { return m_ListRefreshFrequency; }

    void ExchangeRequest(const Ref<EventExchangeSetData>& exchange);
    /// Throws `ArgumentException` for less than a second.
    void TimerCheatRequest(int32_t seconds);

    void HandleCallToAction(const std::string& eventIntroMenuContextUUID) override {
        m_EventIntroMenuContextUUID = eventIntroMenuContextUUID;
    }
    std::string AnalyticsCallToAction() const override { return "go_to_adventure_event"; }
    void OnUpdate() override;

protected:
    void OnInitialize(const Ref<EventComponentExchangesServerState>& state) override;
    void OnUpdateFromServer(const Ref<EventComponentExchangesServerState>& state) override;

private:
    void ApplyState(const Ref<EventComponentExchangesServerState>& state);
    void FakeServerUpdate();
    bool OnExchangeReply(const Ref<EventExchangeSetData>& exchange,
                         const Ref<EventComponentExchangesServerResponse>& response);

    Ref<EventComponentExchangesServerState> m_ServerState;
    int32_t m_ListRefreshFrequency = 0;
    SafeLongTimer m_Timer;
    std::string m_EventIntroMenuContextUUID;
};
