#pragma once

#include <string>
#include <vector>

#include "debug/cheatmenu/pages/events/cheat_menu_events.h"
#include "debug/commands/dev_commands.h"
#include "liveops/events/event_timing.h"

class EventSchedulePersonalData;

/// Puts an event on the account's schedule now, with chosen phase lengths, once its ID names an event row and neither
/// its keys nor its Main and Post phases clash with the account's events; the server's answer is shown.
class CheatMenuEventsPageEventSchedule : public CheatMenuEvents::CheatMenuEventsPage {
    QUOR_TYPE(CheatMenuEventsPageEventSchedule);

public:
    struct Literals {
        static constexpr const char* SentRequest = "The request has been sent";
    };
    /// The shortest phase, in seconds.
    static constexpr float MIN_INTERVAL = 10.0f;
    static constexpr const char* Scheduled = "event has been successfully scheduled";

    std::string Name() const override { return "Schedule"; }
    bool IsAvailable() const override { return true; }
    void OnBecameActive() override;
    void DrawGUI() override;

    bool ValidateEventID(std::string& error) const;
    bool ValidateTiming(std::string& error) const;
    static bool ValidateInterval(const std::string& name, float duration, bool allowZero, std::string& error);
    /// Where the phases would fall if the schedule began now.
    static EventTiming GetTiming(const QuorRPC::Command::EventSchedule& schedule);

    QuorRPC::Command::EventSchedule m_Schedule{0, 30, 180, 30};
    std::string m_CustomID;
    std::string m_EventID;
    std::string m_Result;

private:
    void DrawResult();
    void DrawSelection();
    void DrawScheduling();
    void Choose(const std::string& id);
    void OnRespond(const Ref<QuorRPC::DevCommand::AddEventScheduleResponse>& response);

    std::vector<Ref<EventSchedulePersonalData>> m_SchedulableEvents;
};
