/*
 * Keeps one live event in step with its server record and the clock. TryCreate checks the record
 * against the looks and component tables, then builds the state and its controllers. After that
 * UpdateFromServer and Update both go through UpdatePhase, which compares the clock's phase with
 * m_UpdatedPhase and, on a difference, tells the controllers first, the message listeners second
 * and the breadcrumb last. OnDestroy does not take that path: it sets the ended state itself and
 * destroys the controllers.
 */
#include "liveops/events/event_state.h"

#include <cmath>
#include <ranges>

#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/time/chrono.h"
#include "core/util/util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "liveops/breadcrumbs/account_breadcrumbs.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_small_components.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_util.h"

using Core::DebugUtil::DevException;
using Core::DebugUtil::Warning;

namespace {

/// The server's phase is taken on trust within a second of a moment: the two clocks are never closer than that. A
/// device clock that was behind the server's stays behind it by as much, so the server may be that much further on.
/// Phases follow one another in time, so the server's lies between those of the two ends.
bool PhaseMatchesWithinASecond(const EventTiming& timing, EventPhase serverPhase) {
    const int64_t now = Chrono::UtcNowTimestamp();
    // Rounded up because moments are whole seconds: a lead of 1500 ms counts as 2, so at now = 100
    // the phases at 99 and at 103 bound what the server may report.
    const auto lead = static_cast<int64_t>(std::ceil(Chrono::ServerLeadMS() / 1000.0));
    // The comparison relies on the numeric order of EventPhase following time; a phase inserted
    // out of order would break it.
    return timing.GetPhase(now - 1) <= serverPhase && serverPhase <= timing.GetPhase(now + 1 + lead);
}

// Any difference is logged as a warning, but only one beyond the clock tolerance is raised as a
// DevException.
void CheckPhase(const EventStateServer& record) {
    const EventTiming timing(record);
    const EventPhase client = timing.CurrentPhase();
    if (record.GetPhase() == client) return;
    const std::string text = Format("client is in {0} and server is in {1}, client ts {2}", engine::EnumName(client),
                                    record.state, Chrono::UtcNowTimestamp());
    Warning(Concat("Event ", record.event_id, " might be out of sync with server, ", text));
    if (!PhaseMatchesWithinASecond(timing, record.GetPhase())) {
        DevException(
            Concat("EventState() ", record.event_id, " client calculated a different phase than the server, ", text));
    }
}

} // namespace

Ref<EventState> EventState::TryCreate(const EventStateServer& record) {
    Ref<EventVisData> visData = EventVisDB::GetOrDefault(record.vis_data_id);
    if (!visData) {
        Warning(Concat("Event ", record.event_id, " has no vis data ", record.vis_data_id));
        return nullptr;
    }
    // A single component ID missing from the catalogue rejects the whole event. This runs before
    // anything is built, so a refused record leaves no controllers or breadcrumb behind.
    for (const auto& [id, component] : record.components) {
        if (!EventComponentCatalog::CatalogContains(id)) {
            Warning(
                Concat("Event ", record.event_id, " has component ", id, " with invalid ID, not matching data exists"));
            return nullptr;
        }
    }
    if (!Core::Util::IsRelease()) CheckPhase(record);
    const Ref<EventState> state = New<EventState>(record, std::move(visData));
    // The controllers receive `this`, so they are created after construction, once a Ref already
    // holds the state.
    state->CreateControllers(record);
    // Needed here because UpdatePhase does nothing until the phase changes: an event created
    // during Main would otherwise have no breadcrumb.
    state->UpdateBreadcrumb();
    return state;
}

EventState::EventState(const EventStateServer& record, Ref<EventVisData> visData)
    : m_EventID(record.event_id), m_PrimaryVisData(std::move(visData)), m_Timing(record) {
    // Starting from the clock's phase means that the phase an event is created in is not announced
    // as a change; hooks and messages begin with the next one.
    m_UpdatedPhase = m_Timing.CurrentPhase();
}

// Null components, unknown rows and rows that yield no controller are passed over, so
// m_Controllers can be shorter than the record's component list.
void EventState::CreateControllers(const EventStateServer& record) {
    for (const auto& [id, component] : record.components) {
        if (!component) continue;
        const Ref<EventComponentData> row = EventComponentCatalog::GetFromCatalog(component->component_id);
        if (!row) continue;
        if (Ref<EventControllerBase> controller = row->TryCreateEventController(this, *component)) {
            m_Controllers.push_back(std::move(controller));
        }
    }
}

void EventState::UpdateFromServer(const EventStateServer& record) {
    // A record for another event is dropped before anything has been changed.
    if (record.event_id != m_EventID) {
        DevException(Concat("EventState.UpdateFromServer() Trying to update ", m_EventID,
                            " from a different events state ", record.event_id));
        return;
    }
    // The timing is replaced before the controllers are updated, so one that asks its event for
    // the time sees the new moments. The phase is compared last, when controllers without a
    // component are gone and receive no hook.
    m_Timing = EventTiming(record);
    // Walking backwards keeps the erase below harmless to the loop: with three controllers,
    // removing index 1 shifts only the old index 2, which has been visited, and index 0 comes
    // next.
    for (size_t index = m_Controllers.size(); index-- > 0;) {
        const Ref<EventControllerBase> controller = m_Controllers[index];
        const Ref<EventComponentData> row = controller->ComponentData();
        // Matched by the row's ID rather than by position. A controller without a row, an ID the
        // record no longer has and a null entry all lead to removal.
        const Ref<EventComponentStateServer>* component = row ? FindValue(record.components, row->ID()) : nullptr;
        if (component && *component) {
            controller->UpdateFromServer(**component);
        } else {
            Log(Format("Destroy component {0}", controller->ToString()));
            controller->Destroy();
            m_Controllers.erase(m_Controllers.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    UpdatePhase();
}

// Compares only the last handled phase with the current one, so phases that passed in between are
// not replayed: going from Pre straight to Post runs OnPostPhase and no OnMainPhase.
bool EventState::UpdatePhase() {
    const EventPhase phase = m_Timing.CurrentPhase();
    if (phase == m_UpdatedPhase) return false;
    Log(Format("Phase changed from {0} to {1}", engine::EnumName(m_UpdatedPhase), engine::EnumName(phase)));
    // Stored before the hooks run, so that a hook reading UpdatedPhase sees the new phase and a
    // nested update does not announce it again.
    m_UpdatedPhase = phase;
    // A copy: a hook may take a controller away.
    const std::vector<Ref<EventControllerBase>> controllers = m_Controllers;
    for (const Ref<EventControllerBase>& controller : controllers) {
        switch (phase) {
            case EventPhase::Pre: controller->OnPrePhase(); break;
            case EventPhase::Main: controller->OnMainPhase(); break;
            case EventPhase::Post: controller->OnPostPhase(); break;
            case EventPhase::Ended: controller->OnEnded(); break;
            case EventPhase::None: break;
        }
    }
    // Messages carry a Ref, which also keeps this state alive while the listeners run.
    const Ref<EventState> self = this;
    switch (phase) {
        case EventPhase::Pre: EventMessage::Route(EventMessage::Type::OnPrePhase, self); break;
        case EventPhase::Main: EventMessage::Route(EventMessage::Type::OnMainPhase, self); break;
        case EventPhase::Post: EventMessage::Route(EventMessage::Type::OnPostPhase, self); break;
        case EventPhase::Ended: EventMessage::Route(EventMessage::Type::OnEnded, self); break;
        case EventPhase::None: break;
    }
    UpdateBreadcrumb();
    return true;
}

bool EventState::Update() {
    // The phase is settled first, so controllers get the hook of a new phase before their first
    // OnUpdate in it.
    const bool changed = UpdatePhase();
    if (EventPhaseExtensions::IsActive(m_UpdatedPhase)) {
        // An index with the size read anew each round, as OnUpdate may change the list and
        // iterators would not survive that. The Ref taken inside keeps the running controller
        // alive if it is removed.
        for (size_t index = 0; index < m_Controllers.size(); ++index) {
            const Ref<EventControllerBase> controller = m_Controllers[index];
            controller->OnUpdate();
        }
    }
    return changed;
}

void EventState::OnDestroy() {
    Log("Destroyed");
    m_Destroyed = true;
    // The invalid timing and the Ended phase belong together: a later Update then sees no change
    // and skips OnUpdate. With only one of them set, it would announce a phase change on a
    // destroyed state.
    m_Timing = EventTiming::INVALID;
    m_UpdatedPhase = EventPhase::Ended;
    // Iterates over a copy, as Destroy may alter m_Controllers.
    for (const Ref<EventControllerBase>& controller : std::vector(m_Controllers)) controller->Destroy();
    // Sent whatever the phase was before, so listeners must cope with a second OnEnded for an
    // event that had already run out.
    EventMessage::Route(EventMessage::Type::OnEnded, Ref<EventState>(this));
}

void EventState::UpdateBreadcrumb() const {
    if (!Director::Get<AccountBreadcrumbs>()) return;
    // The breadcrumb exists for Main alone; every other phase removes it, which also covers a new
    // timing that moves the event back to Pre.
    if (m_UpdatedPhase == EventPhase::Main) {
        Breadcrumb::GetOrCreate(m_EventID, true, false,
                                {BreadcrumbUtility::EventMenuTag, BreadcrumbUtility::GetEventTag(m_EventID)});
    } else {
        Director::Get<AccountBreadcrumbs>()->Remove(m_EventID);
    }
}

void EventState::ClearIsNewBreadcrumb() const {
    if (m_UpdatedPhase != EventPhase::Main || !Director::Get<AccountBreadcrumbs>()) return;
    Ref<Breadcrumb> breadcrumb;
    // Looks the breadcrumb up without creating one, so an event that has none stays that way.
    if (Breadcrumb::TryGet(m_EventID, breadcrumb)) breadcrumb->SetIsNew(false);
}

Ref<EventControllerBase> EventState::GetControllerByEventState() const {
    for (const Ref<EventControllerBase>& controller : m_Controllers) {
        // Checks validity before asking for the event, and returns the first match in list order.
        if (controller->IsValid() && controller->Event().Get() == this) return controller;
    }
    throw engine::ArgumentException(
        Concat("EventState.GetControllerByEventState() Could not find Controller with event state ", m_EventID));
}

// Primary looks need no controller. Other kinds come from the secondary looks controller; without
// one the problem is reported and the primary looks stand in.
Ref<EventVisData> EventState::GetEventVisData(EventVisType kind) const {
    if (kind == EventVisType::Primary) return m_PrimaryVisData;
    Ref<EventComponentSecondaryVisController> secondary;
    if (TryGetController(secondary)) return secondary->GetEventVisData(kind);
    DevException(Format("EventState.GetEventVisData() Trying to get Vis Data of type {0} for event {1} but it does not "
                        "have a Secondary Vis component attached.",
                        engine::EnumName(kind), m_EventID) +
                 "This shouldn't be possible, seems like we need to write more validation code to prevent this from "
                 "being allowed?");
    return m_PrimaryVisData;
}

void EventState::AddKeyDependencies(std::vector<std::string>& keyIDs) const {
    for (const Ref<EventControllerBase>& controller : m_Controllers) {
        if (const Ref<EventComponentData> row = controller->ComponentData()) row->AddKeyDependencies(keyIDs);
    }
}

bool EventState::IsCheat() const {
    return EventUtil::IsCheat(m_EventID);
}

std::string EventState::ToString() const {
    return Concat(m_EventID, "-", m_Destroyed ? std::string("DESTROYED") : m_Timing.ToString());
}

void EventState::Log(std::string_view text) const {
    Core::DebugUtil::Log(Concat("[Events] ", m_EventID, " ", text));
}

// Kept out of the GetController template, so the header needs neither the exception type nor the
// text formatting.
void EventState::ThrowNoController(std::string_view typeName) {
    throw engine::ArgumentException(Concat("EventState.GetController() Could not find Controller of Type ", typeName));
}
