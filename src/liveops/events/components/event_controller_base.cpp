/*
 * Ties a component controller to its event and row, feeds it server state and marks its end.
 * Creation and later updates read state through the same DeserializeServerState, which logs a
 * failure and returns null; TryCreate then substitutes a default record, while an update is
 * dropped. The typed template in the header casts the generic record back to the kind's own type
 * before its hooks see it.
 */
#include "liveops/events/components/event_controller_base.h"

#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_state.h"
#include "network/rpc/redaction.h"
#include "network/rpc/util.h"

using Core::DebugUtil::Error;
using Core::DebugUtil::Warning;

QUOR_REGISTER(EventComponentEmptyServerState) {}

void PlayRewardSequence(const Inventory& items, const Ref<ItemDispenserData>& dispenser) {
    if (items.empty()) return;
    const std::vector<Inventory::Entry> pairs(items.begin(), items.end());
    RewardSequenceUtil::SelectAndPlaySequenceMenu(
        RewardSequenceMenuData::CreateCurrencyOrFullScreen(
            pairs, dispenser ? dispenser->RewardSequenceModelData() : nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

// The event ID, the row ID and the timing: event "e1" with row "r1" reads "e1.r1 - DESTROYED" once
// destroyed, when the timing is no longer asked for.
std::string EventControllerBase::ToString() const {
    const Ref<EventComponentData> row = ComponentData();
    return Concat(EventID(), ".", row ? row->ID() : std::string(), " - ",
                  m_Destroyed ? std::string("DESTROYED") : Timing().ToString());
}

void EventControllerBase::Destroy() {
    // The flag goes first, so IsValid() is already false while OnDestroy runs and
    // TryGetFirstController passes this controller over. Nothing stops a second call from running
    // OnDestroy again.
    m_Destroyed = true;
    OnDestroy();
}

std::string EventControllerBase::LogText(std::string_view text) const {
    return Concat("[Events][", TypeName(), "] ", ToString(), "\n", text);
}

void EventControllerBase::Log(std::string_view text) const {
    // Needs the full name: a plain Log here would find this member and not the logging function.
    Core::DebugUtil::Log(LogText(text));
}

void EventControllerBase::LogWarning(std::string_view text) const {
    Warning(LogText(text));
}

void EventControllerBase::LogError(std::string_view text) const {
    Error(LogText(text));
}

std::string EventComponentControllerBase::EventID() const {
    // The event is held weakly and may be gone. Locking it into a local keeps it alive for the
    // call.
    const Ref<EventState> event = Event();
    return event ? event->EventID() : std::string();
}

EventTiming EventComponentControllerBase::Timing() const {
    const Ref<EventState> event = Event();
    return event ? event->Timing() : EventTiming::INVALID;
}

void EventComponentControllerBase::Initialize(const Ref<EventState>& eventState, const Ref<EventComponentData>& data,
                                              const Ref<Object>& state) {
    // Event and row are set before the state is handed over, because a kind's OnInitialize may
    // already use Event(), EventID() or Data(). The event owns its controllers, so a strong
    // reference back would keep both alive.
    m_Event = eventState;
    m_Data = data;
    OnInitializeState(state);
}

void EventComponentControllerBase::UpdateFromServer(const EventComponentStateServer& serverComponent) {
    const Ref<EventState> event = Event();
    if (!event) return;
    // A state that does not read keeps the last one.
    if (const Ref<Object> state = DeserializeServerState(ServerStateType(), serverComponent, *event)) {
        OnUpdateFromServerState(state);
    }
}

Ref<Object> EventComponentControllerBase::DeserializeServerState(const engine::Type& type,
                                                                 const EventComponentStateServer& serverComponent,
                                                                 const EventState& event) {
    if (serverComponent.state_json.IsNull()) {
        // Null is normal just for kinds that keep no state. The test is for that exact type, so a
        // record derived from it would be reported as missing its state.
        if (type == TypeOf<EventComponentEmptyServerState>()) return New<EventComponentEmptyServerState>();
        Error(Concat("[Events] ", event.EventID(), " Event component ", serverComponent.component_id,
                     " is expected state_json of type ", type.Name(), " but server sent null"));
        return nullptr;
    }
    const std::string text = serverComponent.state_json.Dump();
    if (const Ref<Object> state = RPC::Util::SafeDeserialize(type, text, RPC::TypeNameHandling::None)) {
        return state;
    }
    // The state text passes through Redact before it reaches the log; keep it so when changing
    // this message.
    Error(Concat("[Events] ", event.EventID(), " ",
                 Format("Event component {0} could not deserialize state json {1} from server to {2}",
                        serverComponent.component_id, RPC::Redact(text), type.Name())));
    return nullptr;
}
