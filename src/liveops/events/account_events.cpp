/*
 * Keeps the device's set of live events in step with the server's. State arrives from a login, a
 * fetch or a scheduling cheat, and all of them end in UpdateState, which applies currency
 * exchanges, drops, updates or creates events, and then tidies analytics marks and breadcrumbs.
 * The tick advances the events and starts a fetch when one of them reports a change. m_State
 * remembers which one-time effects were handled, and m_ApplyingLogin tells whether they should be
 * marked without being applied.
 */
#include "liveops/events/account_events.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/prefs/feature_prefs_progress.h"
#include "account/quor_account.h"
#include "account/server/login_response.h"
#include "analytics/model/analytics_contexts.h"
#include "app/states/game_state_manager.h"
#include "core/logging/debug_util.h"
#include "core/logging/str.h"
#include "core/services/director.h"
#include "core/time/chrono.h"
#include "debug/commands/cheat_message.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_data.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_schedule_data.h"
#include "liveops/events/ui/event_outro_popup.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"

// These three records must outlast the session: without them a restart would send phase analytics
// again and hand out exchanges and initial grants a second time.
QUOR_REGISTER(AccountEventsState) {
    QUOR_FIELDS(m_SentPhaseAnalytics, m_HandledExchanges, m_HandledInitialGrants);
}

QUOR_REGISTER(AccountEvents) {}

namespace {

constexpr const char* LogContext = "[Events]";
/// "Menu_Events_": the tags of one event's breadcrumbs begin with it.
constexpr size_t EventTagPrefixLength = 12;

bool Contains(const std::vector<std::string>& ids, std::string_view id) {
    return std::ranges::find(ids, id) != ids.end();
}

// Joins the two IDs so that components of one event are tracked apart: "spring" and "shop" give
// "spring/shop".
std::string GrantID(std::string_view eventID, std::string_view componentID) {
    return Concat(eventID, "/", componentID);
}

} // namespace

bool AccountEvents::IsFeatureUnlocked() {
    // A missing token table or a missing events token counts as locked, so an early call gets an
    // answer and not an error.
    if (!FeatureTokenDB::Exists()) return false;
    const Ref<FeatureTokenData> token = FeatureTokenDB::GetOrDefault(FeatureTokenData::EventsName);
    return token && FeatureManager::Instance()->IsUnlocked(token);
}

void AccountEvents::OnCreate() {
    QuorAccountSubstate::OnCreate();
    Chrono::Register(this, 0);
}

void AccountEvents::OnDestroy() {
    QuorAccountSubstate::OnDestroy();
    Chrono::Deregister(this);
    // An unfinished fetch is stopped because its routine holds a reference to this object and
    // would otherwise apply a reply after the teardown.
    if (m_UpdateStateTask && !m_UpdateStateTask->Complete()) m_UpdateStateTask->Stop();
    m_UpdateStateTask = nullptr;
    // The map is emptied before the events are destroyed, so that an event's OnDestroy finds no
    // half-destroyed neighbours in it and can't disturb the loop, which runs over the copy.
    const auto events = m_Events;
    m_Events.clear();
    for (const auto& [id, event] : events) event->OnDestroy();
}

void AccountEvents::LogEvents(std::string_view text) const {
    Log(LogContext, text);
}

// The server's state.

void AccountEvents::OnInitializeFromServer(const LoginResponse& login) {
    // The login's state is only stored here; StartLoading applies it once the game is in play.
    m_PendingStateFromLogin = login.events;
}

void AccountEvents::OnUpdateFromServer(const LoginResponse& login) {
    // A reconnect keeps the device's inventory, so its one-time grants are applied as a fetch's are.
    if (GameStateManager::IsInGame()) UpdateState(login.events);
}

// While the flag is set, exchanges and initial grants are recorded as handled but not applied,
// because the inventory that came with the login already holds them.
void AccountEvents::ApplyLoginState(const EventsStateServer::Events& events) {
    m_ApplyingLogin = true;
    try {
        UpdateState(events);
    } catch (...) {
        // The flag must fall on failure too. Left set, it would make later fetches mark their
        // grants as handled without giving them.
        m_ApplyingLogin = false;
        throw;
    }
    m_ApplyingLogin = false;
}

void AccountEvents::StartLoading(GameState gameState, const Ref<Object>&) {
    // A waiting login state takes precedence over a fetch. Outside the game it stays stored for a
    // later call, and the return keeps a fetch from starting meanwhile.
    if (m_PendingStateFromLogin) {
        // The exchange empties the member before the state is applied, so one login is applied
        // once, even if applying it throws.
        if (GameStateManager::IsInGame()) ApplyLoginState(*std::exchange(m_PendingStateFromLogin, std::nullopt));
        return;
    }
    if (gameState == GameState::MainMenu) TryUpdateEventState();
}

bool AccountEvents::IsLoadingDone() {
    // Loading waits for a running fetch, so a fetch that never completed would hold it up.
    return !UpdateInProgress();
}

bool AccountEvents::UpdateInProgress() const {
    return m_UpdateStateTask && !m_UpdateStateTask->Complete();
}

void AccountEvents::TryUpdateEventState() {
    // One fetch runs at a time. A call made during a fetch is dropped, not queued.
    if (UpdateInProgress()) return LogEvents("TryUpdateEventState: Already in progress");
    if (!IsFeatureUnlocked()) return LogEvents("TryUpdateEventState: Event's not unlocked");
    LogEvents("TryUpdateEventState: Updating");
    m_UpdateStateTask = Core::TaskManager::Instance()->CreateTask(UpdateStateRoutine());
    m_UpdateStateTask->Start();
}

Routine AccountEvents::UpdateStateRoutine() {
    // The coroutine outlives the call that made it, so it holds its own reference to keep this
    // object alive across the wait.
    const Ref<AccountEvents> self = this;
    const Ref<RPC::RequestResponse<EventsStateServer>> request =
        New<QuorRPC::Command::UpdateEventsState>()->RequestResponse<EventsStateServer>();
    if (!request) co_return;
    co_await request;
    // A failure changes nothing; the next occasion fetches again.
    if (!request->IsSuccess() || !request->Response()) co_return;
    // A task whose routine throws never completes, and would hold the hub's loading and every later fetch.
    try {
        self->UpdateState(request->Response()->events);
    } catch (const std::exception& error) {
        self->LogError(LogContext, Concat("Update state failed: ", error.what()));
    }
}

// Brings m_Events in line with the received records. Suppose a and b are held, and the reply has b
// hidden and c in its main phase with components: a is dropped for having no record, b is dropped
// as hidden, and c is created and announced. Records may be null, and a null one counts as absent.
void AccountEvents::UpdateState(const std::optional<EventsStateServer::Events>& received) {
    if (!IsFeatureUnlocked()) return LogEvents("Recieved server update, but events are locked");
    static const EventsStateServer::Events None;
    if (!received) LogEvents("Recieved server update, no events");
    // No events at all is treated as an empty set and not as a failure, so the events still held
    // are removed below.
    const EventsStateServer::Events& events = received ? *received : None;
    LogEvents("Update state");

    // Exchanges are read from the raw records, because an ended event is removed from m_Events
    // below or never enters it.
    ApplyExchanges(events);
    for (const auto& [id, record] : events) {
        if (record && record->IsEnded()) FeaturePrefsProgress::ClearFeaturesKeys(record->event_id);
    }
    // The IDs are collected first because the next loop erases from m_Events, which must not
    // happen while iterating over it.
    std::vector<std::string> held;
    for (const auto& [id, event] : m_Events) held.push_back(id);
    for (const std::string& id : held) {
        const Ref<EventStateServer>* record = FindValue(events, id);
        if (record && *record) continue;
        // This reference keeps the event alive after its erasure, so that OnDestroy runs on a
        // valid object that lookups no longer find.
        const Ref<EventState> event = m_Events.at(id);
        m_Events.erase(id);
        event->OnDestroy();
    }
    for (const auto& [id, record] : events) {
        if (!record) continue;
        const Ref<EventState>* found = FindValue(m_Events, record->event_id);
        if (found) {
            const Ref<EventState> event = *found;
            if (record->IsEndedOrHidden()) {
                m_Events.erase(record->event_id);
                event->OnDestroy();
            } else {
                event->UpdateFromServer(*record);
            }
        } else if (record->IsEndedOrHidden()) {
            continue;
        } else if (!record->components.empty()) {
            if (const Ref<EventState> created = EventState::TryCreate(*record)) {
                // The event is stored before it is announced, so a listener that looks it up by ID
                // finds it.
                m_Events.emplace(record->event_id, created);
                RouteArrival(created);
            } else {
                LogError(LogContext, "Couldn't create state for event " + record->event_id);
            }
        } else {
            // A developer's mistake on the server: logged, and the event is left out.
            LogError(LogContext, Concat("EventDirector.OnResponse() ", record->event_id, " has no components"));
        }
    }
    // Both cleanups compare their records with m_Events, so they must follow the loops above.
    // EventsChanged comes last, when the set is final.
    TrySendPhaseAnalytics();
    RemoveOldBreadcrumbs();
    LogEvents(Format("Updated {0} {1} ({2})\n{3}", m_Events.size(), Chrono::UtcNow().ToString(),
                     Chrono::UtcNowTimestamp(), Core::Str::Finish()));
    EventsChanged();
}

void AccountEvents::ApplyExchanges(const EventsStateServer::Events& events) {
    for (const auto& [id, record] : events) {
        if (!record || !record->is_exchanged || record->expiration_exchanges.empty()) continue;
        // The server converts once, and reports it in every state after; the inventory takes it once. The mark is
        // kept on the device before the conversion is applied: a kill in between leaves it to the next login's
        // inventory, which holds it already.
        if (Contains(m_State->m_HandledExchanges, record->event_id)) continue;
        m_State->m_HandledExchanges.push_back(record->event_id);
        Dirty("Leftover currency exchanged");
        // On login the mark alone is enough. Applying the exchange as well would count it twice.
        if (m_ApplyingLogin) continue;
        Ref<EventOutroPopupData> data;
        const Ref<EventOutroPopupDirector> outro = Director::Get<EventOutroPopupDirector>();
        // A queued popup takes the exchange over. If there is no popup director or it refuses, the
        // exchange is applied directly below, reusing the data if the director filled it in.
        if (outro && outro->TryEnqueueMenu(record, record->expiration_exchanges, data)) continue;
        if (!data) data = New<EventOutroPopupData>(record, record->expiration_exchanges);
        data->ApplyExchange(false);
    }
}

void AccountEvents::RouteArrival(const Ref<EventState>& event) {
    // An event that arrives already in a phase is announced as entering it, so that what lists events (the hub's
    // buttons, the event list) shows it; its controllers' phase hooks are not run again.
    switch (event->UpdatedPhase()) {
        case EventPhase::Pre: EventMessage::Route(EventMessage::Type::OnPrePhase, event); break;
        case EventPhase::Main: EventMessage::Route(EventMessage::Type::OnMainPhase, event); break;
        case EventPhase::Post: EventMessage::Route(EventMessage::Type::OnPostPhase, event); break;
        // An event that is over or has no phase yet is not announced.
        case EventPhase::Ended:
        case EventPhase::None: break;
    }
}

// Claims the one-time grant of a component and returns true when the caller should hand out the
// items. The first call during a fetch gives true and later ones false. A first call during a
// login gives false but still leaves the mark, so a later fetch doesn't grant the items again.
bool AccountEvents::TakeInitialGrant(const std::string& eventID, const std::string& componentID) {
    const std::string id = GrantID(eventID, componentID);
    if (Contains(m_State->m_HandledInitialGrants, id)) return false;
    m_State->m_HandledInitialGrants.push_back(id);
    Dirty("Initial items generated");
    return !m_ApplyingLogin;
}

void AccountEvents::TrySendPhaseAnalytics() {
    for (const auto& [id, event] : m_Events) {
        const EventPhase phase = event->Timing().CurrentPhase();
        // Analytics go out once per phase. An event recorded as Pre that is now in Main is sent
        // and recorded as Main; the next call finds the phases equal and skips it.
        if (const EventPhase* sent = FindValue(m_State->m_SentPhaseAnalytics, id); sent && *sent == phase) continue;
        EventMessage::Route(EventMessage::Type::SendPhaseAnalytics, event);
        m_State->m_SentPhaseAnalytics[id] = phase;
        Dirty(Format("Need to send analytics for {0} {1}", id, engine::EnumName(phase)));
    }
    // Marks of events no longer held are dropped, which keeps the saved map small and lets an
    // event that returns under the same ID report its phase again. They are collected first so
    // that the map isn't changed while it is being read.
    std::vector<std::string> gone;
    for (const auto& [id, phase] : m_State->m_SentPhaseAnalytics) {
        if (!m_Events.contains(id)) gone.push_back(id);
    }
    if (gone.empty()) return;
    Dirty("Remove ended events");
    for (const std::string& id : gone) m_State->m_SentPhaseAnalytics.erase(id);
}

void AccountEvents::RemoveOldBreadcrumbs() const {
    const Ref<AccountBreadcrumbs> breadcrumbs = Director::Get<AccountBreadcrumbs>();
    if (!breadcrumbs) return;
    const std::string_view prefix = BreadcrumbUtility::EventMenuTag;
    for (const std::string& tag : breadcrumbs->GetAllTags()) {
        // Passes over tags from other menus, the event menu's own tag, and tags too short to hold
        // an event ID.
        if (!tag.starts_with(prefix) || tag == prefix || tag.size() < EventTagPrefixLength) continue;
        // The rest of the tag after the prefix is the event's ID: "Menu_Events_spring" gives
        // "spring". Its breadcrumbs go if no such event is held.
        if (!m_Events.contains(tag.substr(EventTagPrefixLength))) Breadcrumb::RemoveBreadcrumbsByTag(tag);
    }
}

// Lookups.

bool AccountEvents::TryGetEvent(std::string_view id, Ref<EventState>& state) const {
    const Ref<EventState>* found = FindValue(m_Events, id);
    // A miss sets the output to null, so an earlier value in the caller's variable doesn't
    // survive.
    state = found ? *found : nullptr;
    return static_cast<bool>(state);
}

// For callers that know the event is held, since a miss throws. TryGetEvent suits an ID that may
// be gone.
Ref<EventState> AccountEvents::GetEvent(std::string_view id) const {
    Ref<EventState> state;
    if (!TryGetEvent(id, state))
        throw engine::ArgumentException(Concat("EventDirector.GetEvent() Event ", id, " does not exist"));
    return state;
}

std::vector<Ref<EventState>> AccountEvents::GetEvents(EventPhase phase) const {
    std::vector<Ref<EventState>> events;
    for (const auto& [id, event] : m_Events) {
        // EventPhase::None means no filter here and returns all held events, whatever their phase.
        if (phase == EventPhase::None || event->Timing().CurrentPhase() == phase) events.push_back(event);
    }
    return events;
}

std::vector<Ref<EventState>> AccountEvents::GetSortedEvents(
    const std::function<bool(const Ref<EventState>&, const Ref<EventState>&)>& comparison, EventPhase phase) const {
    std::vector<Ref<EventState>> events = GetEvents(phase);
    // The comparison must be a strict ordering that returns false for equal events, as std::sort
    // requires. Events that compare equal may come out in any order.
    std::sort(events.begin(), events.end(), comparison);
    return events;
}

std::vector<Ref<EventState>> AccountEvents::GetSortedEventsEndingFirst(EventPhase phase) const {
    return GetSortedEvents(
        [](const Ref<EventState>& a, const Ref<EventState>& b) {
            // With 300, 60 and 900 seconds remaining, the order is 60, 300, 900.
            return a->Timing().CurrentTimeRemaining() < b->Timing().CurrentTimeRemaining();
        },
        phase);
}

std::vector<Ref<EventState>> AccountEvents::GetSortedEventsEndingLast(EventPhase phase) const {
    return GetSortedEvents(
        [](const Ref<EventState>& a, const Ref<EventState>& b) {
            // The same comparison reversed: 900, 300, 60.
            return a->Timing().CurrentTimeRemaining() > b->Timing().CurrentTimeRemaining();
        },
        phase);
}

// The tick.

void AccountEvents::OnUpdate(double) {
    bool changed = false;
    m_Ticking.clear();
    // The tick runs over a list of references, so an event whose update leads to a change in
    // m_Events neither breaks the loop nor is freed during it.
    for (const auto& [id, event] : m_Events) m_Ticking.push_back(event);
    // The |= calls Update on each event even after one has reported a change; a short-circuiting
    // || would leave the rest without their tick.
    for (const Ref<EventState>& event : m_Ticking) changed |= event->Update();
    m_Ticking.clear();
    if (!changed) return;
    // Analytics for the new phase go out at once from the device's own timing, and the fetch then
    // brings the server's state.
    TrySendPhaseAnalytics();
    TryUpdateEventState();
}

// Expiry and completion keys.

void AccountEvents::ExpireEvent(const std::string& eventID) {
    // Hands out the completion key before asking the server to expire the event. The fetch at the
    // end is skipped if another is running or the feature is locked.
    TryClaimCompleteKey(eventID);
    New<QuorRPC::DevCommand::ExpireEventRequest>(eventID)->Request();
    LogEvents("Expire Event Requested - Expiring Event: " + eventID);
    TryUpdateEventState();
}

namespace {

// Builds a transaction that adds one completion key, or returns null when the event has no
// personal schedule row or its row names no key. The callers choose how it is sent: as an account
// message or as a cheat.
Ref<InventoryTransaction> CompleteKeyTransaction(const std::string& personalEventId) {
    const Ref<EventSchedulePersonalData> row = EventSchedulePersonalDB::GetOrDefault(personalEventId);
    Ref<KeyData> key;
    if (!row || !row->TryGetEventCompleteKey(key)) return nullptr;
    return New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), key->ID(), 1);
}

} // namespace

void AccountEvents::TryClaimCompleteKey(const std::string& personalEventId) {
    if (const Ref<InventoryTransaction> transaction = CompleteKeyTransaction(personalEventId))
        AccountMessage::Route(AccountMessage::Type::InventoryUpdated, transaction);
}

// Development.

void AccountEvents::_CheatScheduleEvent(
    const std::string& eventID, const QuorRPC::Command::EventSchedule& schedule,
    std::function<void(const Ref<QuorRPC::DevCommand::AddEventScheduleResponse>&)> callback,
    std::function<void(RPC::ErrorType, int)> onRefused) {
    using Response = QuorRPC::DevCommand::AddEventScheduleResponse;
    New<QuorRPC::DevCommand::AddEventScheduleRequest>(eventID, schedule)
        ->RequestResponse<Response>(Bind(this,
                                         [this, callback = std::move(callback)](const Ref<Response>& response) {
                                             // The caller's callback runs before the reply is
                                             // applied, so it still sees the events as they were
                                             // before the cheat.
                                             if (callback) callback(response);
                                             LogEvents("Updating state for cheat");
                                             UpdateState(response->events);
                                             return true;
                                         }),
                                    Bind(this, [onRefused = std::move(onRefused)](RPC::ErrorType error, int code) {
                                        if (onRefused) onRefused(error, code);
                                    }));
    LogEvents(Format("Cheat requested adding event: {0} with schedule: {1}", eventID, schedule.ToString()));
    _CheatTryClaimCompleteKey(eventID);
}

void AccountEvents::_CheatTryClaimCompleteKey(const std::string& personalEventId) {
    if (const Ref<InventoryTransaction> transaction = CompleteKeyTransaction(personalEventId))
        CheatMessage::Route(CheatMessage::Type::Transaction, transaction);
}

void AccountEvents::_CheatClaimEveryCompleteKey() {
    Inventory delta;
    for (const Ref<EventSchedulePersonalData>& row : EventSchedulePersonalDB::GetValues()) {
        Ref<KeyData> key;
        // Schedule rows may share a key. If two rows name the same one, the second is skipped, so
        // the player gets one and not two.
        if (!row->TryGetEventCompleteKey(key) || delta.contains(key->ID())) continue;
        // Keys already owned are left out, so repeating the cheat adds nothing once the inventory
        // has them.
        if (QuorAccount::Inventory()->GetKeyQuantity(key->ID()) < 1) delta[key->ID()] = 1;
    }
    // With nothing to add, no message is sent. Otherwise all the keys travel in a single
    // transaction.
    if (delta.empty()) return;
    CheatMessage::Route(
        CheatMessage::Type::Transaction,
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), delta));
}

void AccountEvents::_CheatRemoveEvent(const std::string& eventID) {
    // The key is claimed through the cheat message, before the event is removed.
    _CheatTryClaimCompleteKey(eventID);
    New<QuorRPC::DevCommand::RemoveEventRequest>(eventID)->Request();
    LogEvents("Cheat requested removing event: " + eventID);
    TryUpdateEventState();
}

void AccountEvents::_CheatExpireEvent(const std::string& eventID) {
    _CheatTryClaimCompleteKey(eventID);
    // Differs from ExpireEvent in sending the request for development events and in routing the
    // key as a cheat.
    New<QuorRPC::DevCommand::ExpireDevEventRequest>(eventID)->Request();
    LogEvents("Cheat requested expiring event: " + eventID);
    TryUpdateEventState();
}
