/*
 * Moves work from the SDK's threads to the main thread through two locked queues, one for events
 * and one for responses. Events are split into id and message when they arrive, but the message is
 * parsed only on delivery, where the id decides which receiver method runs. A user state event
 * first refreshes the crash report configuration if someone signed in or out. Responses are
 * objects that carry their own work, so they need no receiver.
 */
#include "platform/tavorin/sdk/sdk_events.h"

#include "engine/base/json.h"
#include "engine/reflect/serializer.h"
#include "platform/tavorin/sdk/qx_log.h"
#include "platform/tavorin/sdk/sdk_provider.h"

#include <deque>

namespace Tavorin {

using engine::Json;
using TavorinSdk::TavorinSdkState;

namespace {

template <class T>
class ConcurrentQueue {
public:
    void Enqueue(T item) {
        const std::scoped_lock lock(m_Mutex);
        m_Items.push_back(std::move(item));
    }

    // Tests and removes under one lock, so two consumers cannot take the same item. The lock is
    // released before the caller handles the item, so a handler may enqueue more without a
    // deadlock.
    std::optional<T> TryDequeue() {
        const std::scoped_lock lock(m_Mutex);
        if (m_Items.empty()) return std::nullopt;
        T item = std::move(m_Items.front());
        m_Items.pop_front();
        return item;
    }

private:
    std::mutex m_Mutex;
    std::deque<T> m_Items;
};

// Built on first use, which C++ makes thread-safe, so an SDK thread can queue an event however
// early it calls.
ConcurrentQueue<Event::TavorinEvent>& EventQueue() {
    static ConcurrentQueue<Event::TavorinEvent> eventQueue;
    return eventQueue;
}

ConcurrentQueue<std::unique_ptr<ResponseDispatcher>>& ResponseQueue() {
    static ConcurrentQueue<std::unique_ptr<ResponseDispatcher>> responseQueue;
    return responseQueue;
}

// Held weakly, so a destroyed receiver reads as none and events wait for the next one. No lock
// guards it: register and dispatch on the main thread.
constinit Weak<Event::TavorinEventReceiver> gameAppEventReceiver;

// A missing member and a JSON null both give empty text. The record `{}` is therefore queued with
// an empty id and throws as unknown only on delivery.
std::string TextMember(const Json& record, std::string_view key) {
    const Json* member = record.Find(key);
    return member && !member->IsNull() ? member->AsString() : std::string();
}

TavorinSdkState ReadUserState(std::string_view eventMsg) {
    auto state = engine::FromJson<TavorinSdkState>(Json::Parse(eventMsg), engine::ReadOptions::Tolerant());
    TavorinEventSenderImpl::FixEmptyObjects(state);
    return state;
}

void Deliver(const Event::TavorinEvent& event, Event::TavorinEventReceiver& receiver) {
    QxLog::Log("TavorinEventSenderImpl ", event.eventId);
    if (event.eventId == Event::ON_TAVORIN_UI_HIDDEN) {
        QxLog::Log("TavorinEventSenderImpl ON_TAVORIN_UI_HIDDEN");
        receiver.OnTavorinUIHidden();
    } else if (event.eventId == Event::ON_USER_STATE_CHANGE) {
        QxLog::Log("TavorinEventSenderImpl ON_USER_STATE_CHANGE");
        const TavorinSdkState state = ReadUserState(event.eventMsg);
        // Comes before the receiver is told, so that a crash report from its handler already
        // carries the new user's configuration.
        TavorinEventSenderImpl::UpdateCrashReportConfig(state);
        receiver.OnUserStateChange(state);
    } else if (event.eventId == Event::ON_TAVORIN_UI_VISIBLE) {
        QxLog::Log("TavorinEventSenderImpl ON_TAVORIN_UI_VISIBLE");
        receiver.OnTavorinUIVisible();
    } else {
        throw NotImplementedException(Concat("Unknown SDK event '", event.eventId, "'"));
    }
}

} // namespace

void Event::RegisterEventReceiver(TavorinEventReceiver& eventReceiver) {
    TavorinEventSenderImpl::RegisterEventReceiver(eventReceiver);
}

// Read by hand, because the type table belongs to the main thread.
void TavorinEventSenderImpl::AddTavorinEvent(std::string_view qxEvent) {
    const Json record = Json::Parse(qxEvent);
    if (!record.IsObject()) throw engine::JsonException("An SDK event must be a JSON object");
    EventQueue().Enqueue({.eventId = TextMember(record, "eventId"), .eventMsg = TextMember(record, "eventMsg")});
}

void TavorinEventSenderImpl::DispatchEventsToGameApp() {
    // Takes a strong reference anew for each event: it keeps the receiver alive during its
    // handler, and notices when a handler has replaced it. The test precedes the dequeue, so no
    // event is taken out while nobody listens.
    while (const Ref<Event::TavorinEventReceiver> receiver = gameAppEventReceiver) {
        const auto event = EventQueue().TryDequeue();
        if (!event) return;
        Deliver(*event, *receiver);
    }
}

void TavorinEventSenderImpl::RegisterEventReceiver(Event::TavorinEventReceiver& eventReceiver) {
    gameAppEventReceiver = &eventReceiver;
}

void TavorinEventSenderImpl::FixEmptyObjects(TavorinSdkState& state) {
    for (auto* profile : {&state.currentProfile, &state.previousProfile}) {
        if (*profile && (*profile)->gamerProfileId.empty()) profile->reset();
    }
}

// Only a change from nobody to somebody counts. A switch from profile A to B is neither login nor
// logout, so it does not refresh the crash configuration.
bool TavorinEventSenderImpl::WasLoggedIn(const TavorinSdkState& sdkState) {
    return sdkState.currentProfile && !sdkState.previousProfile;
}

bool TavorinEventSenderImpl::WasLoggedOut(const TavorinSdkState& sdkState) {
    return !sdkState.currentProfile && sdkState.previousProfile;
}

void TavorinEventSenderImpl::UpdateCrashReportConfig(const TavorinSdkState& state) {
    if (WasLoggedIn(state) || WasLoggedOut(state)) SdkProvider::GetSdk().UpdateCrashReportConfig();
}

void ResponseManager::AddNewResponseFromAnyThread(std::unique_ptr<ResponseDispatcher> responseDispatcher) {
    // Refused here, at the caller's mistake, because the dispatch loop dereferences each entry
    // without a test.
    if (!responseDispatcher) throw engine::ArgumentNullException("responseDispatcher");
    ResponseQueue().Enqueue(std::move(responseDispatcher));
}

// Each response leaves the queue before it runs, so one that throws is dropped and those behind it
// wait for the next call. Responses added meanwhile run in the same call.
void ResponseManager::DispatchResponseOnUiThread() {
    while (const auto response = ResponseQueue().TryDequeue()) (*response)->DispatchResponse();
}

} // namespace Tavorin
