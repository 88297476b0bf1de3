/*
 * Draws three immediate-mode debug pages over the account's events. Each draw asks the
 * `AccountEvents` director for the events again, so the pages hold no copy between frames. The
 * state page sorts events into personal, cheat and scheduled sections and passes only an event's
 * ID to the cheat operations when a button is pressed. The other two pages list the controllers of
 * events by phase, and open intro popups for events in their Main phase.
 */
#include "debug/cheatmenu/pages/events/cheat_menu_events_state_pages.h"

#include <ranges>

#include "account/account_inventory.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/util/gui_util.h"
#include "engine/base/format.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "items/keys/key_data.h"
#include "liveops/events/account_events.h"
#include "liveops/events/event_schedule_data.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_intro_popup.h"
#include "ui/util/core_ui_util.h"

QUOR_REGISTER(CheatMenuEvents::CheatMenuEventsPageEventState) {}
QUOR_REGISTER(CheatMenuEvents::CheatMenuEventsPageEventControllers) {}
QUOR_REGISTER(CheatMenuEvents::CheatMenuEventsPageEventPopupPage) {}

using Core::GUIUtil::UsableHorizontal;
using Core::GUIUtil::UsableVertical;
using engine::Gui;

namespace {

/// Not stretched across the row.
constexpr float CompleteWidth = 80;

// Gives an empty list when there is no `AccountEvents`, so callers can loop over the result
// without a null check.
std::vector<Ref<EventState>> AllEvents() {
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    return events ? events->GetEvents() : std::vector<Ref<EventState>>();
}

// An ID counts as personal as soon as the personal table has a row for it, rows of cheat type
// included.
bool IsPersonalRow(std::string_view id) {
    return EventSchedulePersonalDB::GetOrDefault(id) != nullptr;
}

/// Draws with its own tint, and gives the one before back.
class Tinted {
public:
    // Restoring in the destructor also covers early returns such as the one in `DrawEvent`.
    // Copying is deleted because a second owner would restore the tint twice.
    explicit Tinted(Color color) : m_Before(Gui::Tint()) { Gui::SetTint(color); }
    ~Tinted() { Gui::SetTint(m_Before); }
    Tinted(const Tinted&) = delete;
    Tinted& operator=(const Tinted&) = delete;

private:
    Color m_Before;
};

} // namespace

// ---- Event State -------------------------------------------------------------------------------------------------

Color CheatMenuEvents::CheatMenuEventsPageEventState::PhaseColor(EventPhase phase) {
    switch (phase) {
        case EventPhase::None: return Color::Yellow;
        case EventPhase::Pre: return Color::Cyan;
        case EventPhase::Main: return Color::Green;
        case EventPhase::Post: return Color::Blue;
        case EventPhase::Ended: return Color::Red;
    }
    // Reached only by a value outside the phases listed above.
    return Color::White;
}

void CheatMenuEvents::CheatMenuEventsPageEventState::DrawGUI() {
    CheatMenuPage::DrawGUI();
    // The list is this draw's own copy and keeps its references, so a button pressed halfway
    // through does not change the vector being walked.
    const std::vector<Ref<EventState>> events = AllEvents();
    Gui::Label("Personal", &TitleStyle());
    for (const Ref<EventSchedulePersonalData>& row : EventSchedulePersonalDB::GetValues()) {
        if (row->IsCheatType()) continue;
        // A row with a matching event is drawn from that event's live timing. A row without one
        // has no timing, so `DrawPersonalRow` works out its phase.
        const auto event = std::ranges::find_if(events, [&](const auto& state) { return state->ID() == row->ID(); });
        if (event != events.end()) {
            DrawEvent(**event);
        } else {
            DrawPersonalRow(*row);
        }
    }
    Gui::Label("Cheat", &TitleStyle());
    for (const Ref<EventState>& event : events) {
        if (event->IsCheat()) DrawEvent(*event);
    }
    Gui::Label("Scheduled", &TitleStyle());
    for (const Ref<EventState>& event : events) {
        if (!event->IsCheat() && !IsPersonalRow(event->ID())) DrawEvent(*event);
    }
}

void CheatMenuEvents::CheatMenuEventsPageEventState::DrawPersonalRow(const EventSchedulePersonalData& row) {
    Ref<KeyData> key;
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    // The order matters: `key` is filled by the first call and read by the last. A row with no
    // complete key, or a missing inventory, counts as not complete.
    const bool complete = row.TryGetEventCompleteKey(key) && inventory && inventory->HasKey(key->ID());
    const EventPhase phase = complete ? EventPhase::Ended : EventPhase::None;
    // These scope objects are destroyed in reverse order of declaration, so the tint is given back
    // after the row and the box are done.
    const Tinted tint(PhaseColor(phase));
    const auto box = UsableVertical::Use(&Gui::Skin().Box);
    Gui::Label(row.ID(), &LabelStyle());
    if (phase == EventPhase::None) Gui::Label(Concat("Trigger: ", row.EventSchedulePersonalTrgID()), &LabelStyle());
    const auto line = UsableHorizontal::Use();
    Gui::Label(Format("Phase: {0}", phase), &LabelStyle());
    // The phase test comes first, so a completed row never draws the button.
    if (phase != EventPhase::Ended && Gui::Button("Complete", nullptr, {.Width = CompleteWidth}))
        AccountEvents::_CheatTryClaimCompleteKey(row.ID());
}

void CheatMenuEvents::CheatMenuEventsPageEventState::DrawEvent(const EventState& event) {
    const EventTiming& timing = event.Timing();
    const Tinted tint(PhaseColor(timing.CurrentPhase()));
    const auto box = UsableVertical::Use(&Gui::Skin().Box);
    Gui::Label(event.ID(), &LabelStyle());
    const auto line = UsableHorizontal::Use();
    Gui::Label(
        Format("Phase: {0} - {1}", timing.CurrentPhase(), Core::UIUtil::SecondsToString(timing.CurrentTimeRemaining())),
        &LabelStyle());
    // Other events show their phase and time but get no buttons.
    if (!IsPersonalRow(event.ID()) && !event.IsCheat()) return;
    // The pointer is used unchecked below. `DrawGUI` takes its events from `AllEvents`, which
    // yields none without `AccountEvents`, and a new caller would have to keep to that.
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    const std::string id = event.ID();
    if (Gui::Button("Remove")) events->_CheatRemoveEvent(id);
    if (Gui::Button("Expire")) events->_CheatExpireEvent(id);
}

// ---- Controllers -------------------------------------------------------------------------------------------------

void CheatMenuEvents::CheatMenuEventsPageEventControllers::DrawGUI() {
    CheatMenuPage::DrawGUI();
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    if (!events) return;
    // The order here is the order on screen. Events in phase None are not asked for.
    for (const EventPhase phase : {EventPhase::Pre, EventPhase::Main, EventPhase::Post, EventPhase::Ended}) {
        const std::vector<Ref<EventState>> inPhase = events->GetEvents(phase);
        if (inPhase.empty()) continue;
        Gui::Label(engine::ToString(phase), &TitleStyle());
        for (const Ref<EventState>& event : inPhase) {
            Gui::Label(event->ID(), &TitleStyle());
            for (const Ref<EventControllerBase>& controller : event->Controllers())
                Gui::Label(controller->TypeName(), &LabelStyle());
        }
    }
}

// ---- Popups ------------------------------------------------------------------------------------------------------

void CheatMenuEvents::CheatMenuEventsPageEventPopupPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    Gui::Label("Only Events in Main phase are supported", &TitleStyle());
    Gui::Label("Intro Popups", &Gui::Skin().Box);
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    const std::vector<Ref<EventState>> inMain = events ? events->GetEvents(EventPhase::Main) : AllEvents();
    // The headings above stay visible when there is nothing to list.
    if (!events || inMain.empty()) return;
    Gui::Label("Main", &TitleStyle());
    for (const Ref<EventState>& event : inMain) {
        // The call both draws the button and reports the press, so `continue` skips only the
        // action and the remaining buttons are still drawn.
        if (!Gui::Button(event->ID())) continue;
        const Ref<EventIntroPopupDirector> intros = Director::Get<EventIntroPopupDirector>();
        // Closes only once the popup has really opened; a missing director or a refusal leaves the
        // page as it is.
        if (intros && intros->OpenIntroPopupByEventState(event)) Close();
    }
}
