#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/ref.h"

class EventComponentData;
class EventScheduleBaseData;
class EventSchedulePersonalData;
class ISchedulableEvent;

/// Lookups shared by the live-event tables and states.
namespace EventUtil {

inline constexpr const char* CheatEventPrefix = "Cheat";

/// The events that the cheat pages schedule begin with "Cheat".
bool IsCheat(std::string_view id);
/// The components of a set in set order (skipping unknown ones), else the one component of that ID, else nothing.
std::vector<Ref<EventComponentData>> GetEventComponentData(std::string_view componentOrSetID);
/// Whether the ID names a component or a component set.
bool IsComponentOrSet(std::string_view componentOrSetID);
/// The component IDs that a row's three component entries name, in entry order, each set expanded in set order.
std::vector<std::string> ExpandComponentEntries(const std::string& entry01, const std::string& entry02,
                                                const std::string& entry03);
/// A component entry of a row: its field's name and its value.
using ComponentEntry = std::pair<std::string_view, const std::string*>;
/// Empty, or the message for the first entry that is neither a component nor a set.
std::string ValidateComponentEntries(std::initializer_list<ComponentEntry> entries);
/// The account holds the event's completion key.
bool IsPersonalEventComplete(const EventSchedulePersonalData& personalEvent);
/// The dated row of that ID, else the personal one.
bool TryGetPersonalOrScheduledEventData(std::string_view eventID, Ref<EventScheduleBaseData>& row);
/// The keys of event2, in its order, that event1 needs too and that may not be shared, joined with ", ".
bool CalculateKeyCollisions(const ISchedulableEvent& event1, const ISchedulableEvent& event2, std::string& keys);
/// As `CalculateKeyCollisions`, for two schedule rows that may run at the same time.
bool CalculateKeyAndScheduleCollisions(const EventScheduleBaseData& row1, const EventScheduleBaseData& row2,
                                       std::string& keys);

} // namespace EventUtil
