/*
 * Lets a tester pick an event, set its phase lengths and ask the server to schedule it. Two
 * strings steer the page: with both empty it shows the chooser, with only m_EventID set the timing
 * form, and with m_Result set the outcome. Choose checks the ID on selection, and the Schedule
 * button checks the timing before anything is sent. The reply arrives later through callbacks that
 * overwrite m_Result, and "Ok" leads back to the chooser.
 */
#include "debug/cheatmenu/pages/events/cheat_menu_events_schedule.h"

#include "core/time/chrono.h"
#include "core/util/gui_util.h"
#include "core/util/util.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/base/strings.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "liveops/events/account_events.h"
#include "liveops/events/event_schedule_data.h"
#include "liveops/events/event_state.h"
#include "liveops/events/event_util.h"

QUOR_REGISTER(CheatMenuEventsPageEventSchedule) {}

using engine::Gui;

namespace {

constexpr float TopSpace = 5;
constexpr float IDSpace = 10;
constexpr float CancelWidth = 60;
constexpr float IDLabelWidth = 24;

// Without AccountEvents the list is empty, so the validation loops over it find no conflict.
std::vector<Ref<EventState>> AccountEventStates() {
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    return events ? events->GetEvents() : std::vector<Ref<EventState>>();
}

// Finds the event's data among personal and scheduled events. On failure the error text is filled
// in, so callers can return false directly.
bool FindRow(const std::string& id, Ref<EventScheduleBaseData>& row, std::string& error) {
    if (EventUtil::TryGetPersonalOrScheduledEventData(id, row)) return true;
    error = Concat("No event data exist with ID '", id, "'");
    return false;
}

} // namespace

void CheatMenuEventsPageEventSchedule::OnBecameActive() {
    // The chooser's rows are taken when the page becomes active, while ValidateEventID reads the
    // database anew. Clearing both strings below makes the page start at the chooser.
    m_SchedulableEvents = EventSchedulePersonalDB::GetValues();
    m_EventID.clear();
    m_Result.clear();
}

void CheatMenuEventsPageEventSchedule::DrawGUI() {
    CheatMenuPage::DrawGUI();
    Gui::Space(TopSpace);
    // The result is tested first because m_EventID is still set while an outcome shows, and
    // DrawResult prints it.
    if (!m_Result.empty()) return DrawResult();
    if (m_EventID.empty()) return DrawSelection();
    DrawScheduling();
}

void CheatMenuEventsPageEventSchedule::DrawResult() {
    Gui::Label("Attempt to schedule:");
    Gui::Label(m_EventID);
    Gui::Label("Result:");
    // The tint is shared GUI state, so the previous one is saved and put back; otherwise
    // everything drawn later would take on the result's colour.
    const Color tint = Gui::Tint();
    // Only text equal to Scheduled shows green; any other text shows red.
    Gui::SetTint(m_Result == Scheduled ? Color::Green : Color::Red);
    Gui::Label(m_Result);
    Gui::SetTint(tint);
    if (!Gui::Button("Ok")) return;
    // Clearing both strings returns to the chooser. The timing values and the custom ID are kept,
    // so another attempt can reuse them.
    m_EventID.clear();
    m_Result.clear();
}

void CheatMenuEventsPageEventSchedule::Choose(const std::string& id) {
    m_EventID = id;
    m_Result.clear();
    // The error is written straight into m_Result. A rejected ID therefore leads to the result
    // view, while an accepted one leaves it empty and leads to the timing form.
    ValidateEventID(m_Result);
}

void CheatMenuEventsPageEventSchedule::DrawSelection() {
    Gui::Label("Choose Event");
    for (const Ref<EventSchedulePersonalData>& row : std::vector(m_SchedulableEvents)) {
        // The type is tested before the button, so rows that aren't cheat events draw none. Their
        // IDs can still be typed in below.
        if (row->IsCheatType() && Gui::Button(row->ID())) Choose(row->ID());
    }
    Gui::Space(IDSpace);
    {
        const auto row = Core::GUIUtil::UsableHorizontal::Use();
        Gui::Label("ID: ", nullptr, {.Width = IDLabelWidth});
        m_CustomID = Gui::TextField(m_CustomID);
    }
    // The enabled state is shared by later controls, so it is switched back on right after this
    // one button.
    Gui::SetEnabled(!m_CustomID.empty());
    const bool useCustom = Gui::Button("Use Custom ID");
    Gui::SetEnabled(true);
    if (useCustom) Choose(m_CustomID);
}

void CheatMenuEventsPageEventSchedule::DrawScheduling() {
    {
        const auto row = Core::GUIUtil::UsableHorizontal::Use();
        Gui::Label(m_EventID);
        // Clearing the ID brings back the chooser on the next pass. Leaving the scope also ends
        // the horizontal group, even on this early return.
        if (Gui::Button("Cancel", nullptr, {.Width = CancelWidth})) return m_EventID.clear();
    }
    Gui::Label("Timing (duration in sec)");
    m_Schedule.Delay = DrawTimeBox("Delay", m_Schedule.Delay);
    m_Schedule.PreDuration = DrawTimeBox("   Pre", m_Schedule.PreDuration);
    m_Schedule.MainDuration = DrawTimeBox(" Main", m_Schedule.MainDuration);
    m_Schedule.PostDuration = DrawTimeBox(" Post", m_Schedule.PostDuration);
    if (!Gui::Button("Schedule")) return;
    std::string error;
    if (!ValidateTiming(error)) {
        m_Result = error;
        return;
    }
    // Set before the request goes out, so that a reply replaces this text and not the other way
    // round.
    m_Result = Literals::SentRequest;
    // Both callbacks hold a Ref to the page, which keeps it alive until the reply even if the menu
    // has gone. A failed call reports its error type and code as the result.
    Director::Get<AccountEvents>()->_CheatScheduleEvent(
        std::string(engine::Trim(m_EventID)), m_Schedule,
        [page = Ref<CheatMenuEventsPageEventSchedule>(this)](const auto& response) { page->OnRespond(response); },
        [page = Ref<CheatMenuEventsPageEventSchedule>(this)](RPC::ErrorType error, int code) {
            page->m_Result = Format("Refused: {0} {1}", error, code);
        });
}

void CheatMenuEventsPageEventSchedule::OnRespond(const Ref<QuorRPC::DevCommand::AddEventScheduleResponse>& response) {
    // The server's message is shown as it came, and DrawResult compares it with Scheduled to pick
    // the colour.
    m_Result = response->message;
}

// Checks in order that the event exists, that it shares no keys with an uncompleted personal
// event, and that it isn't scheduled already. The first failure sets the error and ends the check;
// on success the error is empty.
bool CheatMenuEventsPageEventSchedule::ValidateEventID(std::string& error) const {
    error.clear();
    Ref<EventScheduleBaseData> chosen;
    if (!FindRow(m_EventID, chosen, error)) return false;
    std::string keys;
    for (const Ref<EventSchedulePersonalData>& row : EventSchedulePersonalDB::GetValues()) {
        // Other cheat events and completed personal events don't block the choice, so they are
        // passed over before keys are compared.
        if (row->IsCheatType() || EventUtil::IsPersonalEventComplete(*row)) continue;
        if (!EventUtil::CalculateKeyCollisions(*chosen, *row, keys)) continue;
        error = Concat("Cheat Event ", m_EventID, " and uncompleted Personal Event ", row->ID(),
                       " are both dependent on Keys '", keys, "' which cannot be shared");
        return false;
    }
    for (const Ref<EventState>& event : AccountEventStates()) {
        // This is a substring match, so an account event whose ID merely contains the chosen one
        // counts as already scheduled: "sale" is blocked by "sale_07".
        if (event->ID().find(m_EventID) == std::string::npos) continue;
        error = Concat("Event ID '", m_EventID, "' is already scheduled '", event->ID(), "'");
        return false;
    }
    return true;
}

bool CheatMenuEventsPageEventSchedule::ValidateTiming(std::string& error) const {
    error.clear();
    const auto length = [](int32_t seconds) { return static_cast<float>(seconds); };
    // The checks stop at the first bad interval, so one error is reported at a time. Main is the
    // only phase that may not be zero.
    if (!ValidateInterval("Delay", length(m_Schedule.Delay), true, error) ||
        !ValidateInterval("Pre", length(m_Schedule.PreDuration), true, error) ||
        !ValidateInterval("Main", length(m_Schedule.MainDuration), false, error) ||
        !ValidateInterval("Post", length(m_Schedule.PostDuration), true, error))
        return false;
    Ref<EventScheduleBaseData> chosen;
    if (!FindRow(m_EventID, chosen, error)) return false;
    // The phases are placed as if the event were scheduled at this moment, which gives real times
    // to compare with the account's events.
    const EventTiming timing = GetTiming(m_Schedule);
    std::string keys;
    for (const Ref<EventState>& event : AccountEventStates()) {
        // Two events conflict only if their main or post phases overlap and they also share keys.
        // Either condition alone is allowed.
        if (!event->Timing().MainOrPostPhaseOverlaps(timing)) continue;
        if (!EventUtil::CalculateKeyCollisions(*chosen, *event, keys)) continue;
        error = Concat("Cheat Event ", m_EventID, " main and/or post phases overlaps ", event->ID(),
                       " and are both dependent on Keys '", keys, "' which cannot be shared");
        return false;
    }
    return true;
}

bool CheatMenuEventsPageEventSchedule::ValidateInterval(const std::string& name, float duration, bool allowZero,
                                                        std::string& error) {
    // Zero is tested separately because it means a skipped phase. A length between zero and
    // MIN_INTERVAL is refused even where zero is allowed.
    if (Core::Util::GreaterThanEquals(duration, MIN_INTERVAL)) return true;
    if (allowZero && Core::Util::Approximately(duration, 0.0f)) return true;
    error = Format("Duration {0} must be greater than {1}s", name, MIN_INTERVAL);
    if (allowZero) error += " or 0s";
    return false;
}

// Each phase starts where the one before it ends, counted from the current UTC time. With now at
// 1000, a delay of 60, pre 30, main 300 and post 0, the four times are 1060, 1090, 1390 and 1390.
// The sums are held in 64 bits, as the timestamp is.
EventTiming CheatMenuEventsPageEventSchedule::GetTiming(const QuorRPC::Command::EventSchedule& schedule) {
    const int64_t now = Chrono::UtcNowTimestamp();
    const int64_t pre = now + schedule.Delay;
    const int64_t start = pre + schedule.PreDuration;
    const int64_t end = start + schedule.MainDuration;
    return EventTiming(pre, start, end, end + schedule.PostDuration);
}
