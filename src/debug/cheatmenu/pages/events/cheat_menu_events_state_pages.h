#pragma once

#include "debug/cheatmenu/pages/events/cheat_menu_events.h"
#include "liveops/events/event_timing.h"

class EventSchedulePersonalData;

/// Every personal, cheat and scheduled event, coloured by phase, with ways to complete, remove and expire them.
class CheatMenuEvents::CheatMenuEventsPageEventState : public CheatMenuEvents::CheatMenuEventsPage {
    QUOR_TYPE(CheatMenuEvents::CheatMenuEventsPageEventState);

public:
    std::string Name() const override { return "Event State"; }
    int Priority() const override { return EventStatePriority; }
    bool IsAvailable() const override { return true; }
    void DrawGUI() override;

    static Color PhaseColor(EventPhase phase);

private:
    static void DrawEvent(const EventState& event);
    static void DrawPersonalRow(const EventSchedulePersonalData& row);
};

/// The controllers of every event that has begun, by phase.
class CheatMenuEvents::CheatMenuEventsPageEventControllers : public CheatMenuEvents::CheatMenuEventsPage {
    QUOR_TYPE(CheatMenuEvents::CheatMenuEventsPageEventControllers);

public:
    std::string Name() const override { return "Controllers"; }
    int Priority() const override { return ControllerPriority; }
    bool IsAvailable() const override { return true; }
    void DrawGUI() override;
};

/// Opens the intro popup of an event in its Main phase.
class CheatMenuEvents::CheatMenuEventsPageEventPopupPage : public CheatMenuEvents::CheatMenuEventsPage {
    QUOR_TYPE(CheatMenuEvents::CheatMenuEventsPageEventPopupPage);

public:
    std::string Name() const override { return "Popups"; }
    int Priority() const override { return PopupPriority; }
    bool IsAvailable() const override { return true; }
    void DrawGUI() override;
};
