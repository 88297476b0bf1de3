/*
 * Runs an event's exchange shop, from its table row to the redeemed reward. The row resolves its
 * IDs to points, currencies and refreshed sets, and creates the controller, which holds the last
 * server state and a timer to the next refresh. Every new state, whether sent by the server,
 * returned by a request or made locally when the timer ends, goes through `ApplyState`, which
 * restarts the timer and tells listeners. The shelf on show is not part of that state: it is
 * worked out from the time since the event became active and the refresh period.
 */
#include "liveops/events/components/event_component_exchanges.h"

#include "account/account_message.h"
#include "analytics/model/analytics_contexts.h"
#include "analytics/model/analytics_message.h"
#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/exception.h"
#include "engine/base/guid.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory_transaction.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"

// `m_Currencies` is not registered, since `GetCurrencies` derives it from the two currency IDs.
QUOR_REGISTER(EventComponentExchangesData) {
    QUOR_FIELDS(m_ExchangeRefreshedSetID, m_ListRefreshFrequency, m_PointsID, m_EventCurrencyID01, m_EventCurrencyID02);
}
QUOR_REGISTER(EventComponentExchangesDB) {}

using Core::DebugUtil::DevException;

// The row.

Ref<EventPointsData> EventComponentExchangesData::GetPointsData() const {
    return EventPointsDB::GetOrDefault(m_PointsID);
}

// Looks the currencies up on the first call and keeps the result, so later calls return the same
// vector. An ID without a row is skipped, so the list holds zero to two entries and a position in
// it does not tell which field it came from.
const std::vector<Ref<EventCurrencyData>>& EventComponentExchangesData::GetCurrencies() const {
    if (!m_Currencies) {
        m_Currencies.emplace();
        for (const std::string* id : {&m_EventCurrencyID01, &m_EventCurrencyID02}) {
            if (Ref<EventCurrencyData> currency = EventCurrencyDB::GetOrDefault(*id)) m_Currencies->push_back(currency);
        }
    }
    return *m_Currencies;
}

std::vector<Ref<EventExchangeRefreshedSetData>> EventComponentExchangesData::ExchangeRefreshedSet() const {
    Ref<EventExchangeRefreshedSetDB::Collection> sets;
    if (!EventExchangeRefreshedSetDB::TryGetCollection(m_ExchangeRefreshedSetID, sets)) return {};
    return {sets->begin(), sets->end()};
}

// Lists the daily exchanges of a refreshed set before its special ones, then goes on to the next
// set. An exchange that several sets share appears once for each.
std::vector<std::string> EventComponentExchangesData::ExchangeSetIDs() const {
    std::vector<std::string> ids;
    for (const Ref<EventExchangeRefreshedSetData>& refreshed : ExchangeRefreshedSet()) {
        for (const auto& set :
             {refreshed->GetDailyActualExchangeSetCollection(), refreshed->GetSpecialActualExchangeSetCollection()}) {
            if (!set) continue;
            for (const Ref<EventExchangeSetData>& exchange : *set) ids.push_back(exchange->ID());
        }
    }
    return ids;
}

// Adds the IDs as written, without looking them up. If both fields name the same currency it is
// added twice here, and `OnDataPostImport` reduces it to one in `KeyIDs`.
void EventComponentExchangesData::AddKeyDependencies(std::vector<std::string>& keyIDs) const {
    for (const std::string* id : {&m_EventCurrencyID01, &m_EventCurrencyID02}) {
        if (!id->empty()) keyIDs.push_back(*id);
    }
}

Ref<EventControllerBase> EventComponentExchangesData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentExchangesController::TryCreate(this, eventState, serverComponent);
}

void EventComponentExchangesDB::AddValidationDependencies(TypeList& dependencies) {
    // These are the tables that the row's own IDs point into.
    dependencies.push_back(&TypeOf<EventExchangeRefreshedSetDB>());
    dependencies.push_back(&TypeOf<EventPointsDB>());
    dependencies.push_back(&TypeOf<EventCurrencyDB>());
}

// State.

void EventComponentExchangesController::OnInitialize(const Ref<EventComponentExchangesServerState>& state) {
    // The period is read from the row only here, before the first state is applied. Later updates
    // leave it alone, so a period set by `TimerCheatRequest` outlasts them.
    if (const Ref<EventComponentExchangesData> row = Data()) m_ListRefreshFrequency = row->ListRefreshFrequency();
    ApplyState(state);
}

void EventComponentExchangesController::OnUpdateFromServer(const Ref<EventComponentExchangesServerState>& state) {
    ApplyState(state);
}

// A null state changes nothing and tells nobody, so a reply without an update keeps the former
// one. The state must be stored before the seconds are computed, because they are read from it. A
// refresh time already past leaves the timer as it was, but listeners are still told.
void EventComponentExchangesController::ApplyState(const Ref<EventComponentExchangesServerState>& state) {
    if (!state) return;
    m_ServerState = state;
    if (const int64_t seconds = GetSecondsToNextRefresh(); seconds > 0) m_Timer.InitTimer(seconds);
    EventMessage::Route(EventMessage::Type::ExchangesComponentUpdate, NullMessageData::Empty);
}

void EventComponentExchangesController::OnUpdate() {
    m_Timer.Update();
    // Without a server state there is no refresh time to advance, so a finished timer does
    // nothing.
    if (m_Timer.IsDone() && m_ServerState) FakeServerUpdate();
}

// The new state carries no purchase counts, so `GetExchangeCount` answers 0 for every exchange
// after a refresh. With a period of 3600 and a refresh 9000 seconds overdue, three ticks move it
// to 5400 overdue, 1800 overdue and then 1800 ahead, where the timer starts again.
void EventComponentExchangesController::FakeServerUpdate() {
    // Between server updates the shop refreshes by itself, one period a tick until the refresh lies ahead.
    const auto state = New<EventComponentExchangesServerState>();
    state->refresh_ts = m_ServerState->refresh_ts + m_ListRefreshFrequency;
    ApplyState(state);
}

// Negative once the refresh time has passed, and 0 before any state has arrived.
int64_t EventComponentExchangesController::GetSecondsToNextRefresh() const {
    return m_ServerState ? m_ServerState->refresh_ts - Chrono::UtcNowTimestamp() : 0;
}

int32_t EventComponentExchangesController::GetExchangeCount(const EventExchangeSetData& exchange) const {
    const int32_t* count = m_ServerState ? FindValue(m_ServerState->purchase_counts, exchange.ID()) : nullptr;
    return count ? *count : 0;
}

// Shelves.

std::vector<Ref<EventExchangeRefreshedSetData>> EventComponentExchangesController::GetAllPossibleRefreshedSets() const {
    const Ref<EventComponentExchangesData> row = Data();
    if (!row) {
        DevException("EventComponentExchangesController.GetAllPossibleRefreshedSets: Data is null");
        return {};
    }
    return row->ExchangeRefreshedSet();
}

// The sets take turns, one per period, starting over after the last; an offset of 0 is the current
// one. With three sets, a period of 3600 and 9000 seconds elapsed, two periods are complete and
// offset 0 gives index 2, while offset 1 wraps to index 0. Offset -1 during the first period gives
// none.
Ref<EventExchangeRefreshedSetData> EventComponentExchangesController::GetRefreshedSetData(int64_t refreshOffset) const {
    const std::vector<Ref<EventExchangeRefreshedSetData>> sets = GetAllPossibleRefreshedSets();
    const auto elapsed = static_cast<int64_t>(Timing().TimeElapsedSinceActive());
    // A period of zero or less counts as no periods passed, which also avoids dividing by zero.
    const int64_t periods = m_ListRefreshFrequency > 0 ? elapsed / m_ListRefreshFrequency : 0;
    const int64_t sum = refreshOffset + periods;
    const auto count = static_cast<int64_t>(sets.size());
    // The remainder keeps the sign of the sum, so the set before the first is none.
    const int64_t index = count > 0 ? sum % count : sum;
    if (index < 0) return nullptr;
    if (index >= count) {
        DevException("Could not find exchange refreshed set data");
        return nullptr;
    }
    return sets[static_cast<size_t>(index)];
}

Ref<EventExchangeSetCollection> EventComponentExchangesController::GetActualRefreshedSetData() const {
    const Ref<EventExchangeRefreshedSetData> refreshed = GetRefreshedSetData(0);
    return refreshed ? refreshed->GetDailyActualExchangeSetCollection() : nullptr;
}

Ref<EventExchangeSetCollection> EventComponentExchangesController::GetActualSpecialRefreshedSetData() const {
    const Ref<EventExchangeRefreshedSetData> refreshed = GetRefreshedSetData(0);
    return refreshed ? refreshed->GetSpecialActualExchangeSetCollection() : nullptr;
}

// Exchanges.

void EventComponentExchangesController::ExchangeRequest(const Ref<EventExchangeSetData>& exchange) {
    const Ref<EventComponentData> row = ComponentData();
    if (!exchange || !row) return;
    // Nothing changes locally until the reply arrives. The callback captures the exchange by
    // value, so the reference is still held then.
    New<QuorRPC::Command::EventExchangeRequest>(EventID(), row->ID(), exchange)
        ->RequestResponseWithOverlay<EventComponentExchangesServerResponse>(
            Bind(this, [this, exchange](const Ref<EventComponentExchangesServerResponse>& response) {
                return OnExchangeReply(exchange, response);
            }));
}

bool EventComponentExchangesController::OnExchangeReply(const Ref<EventExchangeSetData>& exchange,
                                                        const Ref<EventComponentExchangesServerResponse>& response) {
    // The controller may have ended while the request was under way; the reply is then dropped.
    if (!IsValid()) return true;
    // The same ID goes into the redeemed event and into the transaction's analytics context, which
    // ties the resources gained to this exchange.
    const std::string uuid = engine::Guid::NewGuid().ToString();
    // Must come before `ApplyState`, which replaces the purchase counts: the count reported is the
    // one held before this reply.
    AnalyticsMessage::Route(
        AnalyticsMessage::Type::EventExchangeRedeemed,
        AnalyticsMessage::EventExchangeRedeemed{
            .ExchangeUUID = uuid, .Controller = this, .SetData = exchange, .Count = GetExchangeCount(*exchange)});
    ApplyState(response->exchange_update);
    const Inventory& items = response->rewards.items;
    const Ref<ItemDispenserData> dispenser = ItemDispenserDB::GetOrDefault(exchange->ItemDispenserID());
    PlayRewardSequence(items, dispenser);
    const auto transaction = New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, dispenser, items);
    transaction->ResourceAnalyticsContext = New<EventExchangeAnalyticsContext>(uuid);
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, transaction);
    return true;
}

void EventComponentExchangesController::TimerCheatRequest(int32_t seconds) {
    if (seconds < 1) throw engine::ArgumentException("The refresh time must be at least 1 second");
    const Ref<EventComponentData> row = ComponentData();
    if (!row) return;
    New<QuorRPC::Command::EventExchangeTimerCheatRequest>(EventID(), row->ID(), seconds)
        ->RequestResponse<EventComponentTimerCheatResponse>(
            Bind(this, [this](const Ref<EventComponentTimerCheatResponse>& response) {
                if (!IsValid()) return true;
                // Set before the state is applied, so listeners that ask for the current shelf
                // already get it by the new period.
                m_ListRefreshFrequency = response->dev_modes.event_exchange;
                ApplyState(response->exchange_update);
                return true;
            }));
}

// Walks the reference collections, not the actual ones that the shop shows. An exchange without a
// dispenser yields an entry holding only its error and the walk goes on, so a caller must check
// `Error` before using the other fields.
std::vector<ComponentExchangeToDuplicate> EventComponentExchangesDB::GetComponentExchangeDispenserTuples() {
    std::vector<ComponentExchangeToDuplicate> tuples;
    const auto add = [&tuples](const Ref<EventComponentExchangesData>& component,
                               const Ref<EventExchangeRefreshedSetData>& refreshed,
                               const Ref<EventExchangeSetCollection>& reference) {
        if (!reference) return;
        for (const Ref<EventExchangeSetData>& exchange : *reference) {
            const Ref<ItemDispenserData> dispenser = ItemDispenserDB::GetOrDefault(exchange->ItemDispenserID());
            if (!dispenser) {
                tuples.push_back({.Error = "Couldn't retrieve dispenser from exchange set data: " + exchange->ID()});
                continue;
            }
            tuples.push_back({component, refreshed, exchange, dispenser, {}});
        }
    };
    for (const Ref<EventComponentExchangesData>& component : GetValues()) {
        for (const Ref<EventExchangeRefreshedSetData>& refreshed : component->ExchangeRefreshedSet()) {
            add(component, refreshed, refreshed->GetDailyReferenceExchangesCollection());
            add(component, refreshed, refreshed->GetSpecialReferenceExchangesCollection());
        }
    }
    return tuples;
}
