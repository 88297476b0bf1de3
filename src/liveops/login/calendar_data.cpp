/*
 * Registers the login calendar tables and checks their references. A calendar is a set of day rows
 * that share a month group ID, and the same kind of ID marks a calendar as unscheduled. Validation
 * covers a day's cost and the group IDs of the unscheduled rows.
 */
#include "liveops/login/calendar_data.h"

#include <algorithm>

#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/sets/item_set.h"
#include "store/ads/ad_key_data.h"

QUOR_REGISTER(CalendarData) {
    QUOR_FIELDS(m_Days, m_MonthGroupID);
    QUOR_FIELD(m_DispenserID).Mark(Data::Validate::String::ForeignKey<ItemDispenserDB>());
    // The ad key may stay blank, which means that the day offers no ad; the dispenser above has no
    // such allowance.
    QUOR_FIELD(m_AdKeyID).Mark(Data::Validate::String::ForeignKey<AdKeyDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_HighlightFX, m_Cost, m_MonthlyOffer);
}
QUOR_REGISTER(CalendarDB) {
    // The daily login rewards walk every calendar.
    type.Mark(EveryRowReachedAttribute{});
}
QUOR_REGISTER(CalendarScheduling) {
    QUOR_FIELDS(m_StartDate, m_EndDate);
}
QUOR_REGISTER(CalendarSchedulingDB) {
    // The server schedules every calendar by these rows.
    type.Mark(EveryRowReachedAttribute{});
}
QUOR_REGISTER(UnschduledCalendar) {
    QUOR_FIELDS(m_CalendarMonthGroupID);
}
QUOR_REGISTER(UnscheduledCalendarDB) {}

bool CalendarData::AdWatchOffered() const {
    return !m_AdKeyID.empty() && AdKeyDB::Contains(m_AdKeyID);
}

// An empty cost is valid. Otherwise the text may be the ID of one item set or of a group of them.
std::string CalendarData::OnDataValidate() {
    if (m_Cost.empty() || ItemSetDB::ContainsItemSet(m_Cost)) return {};
    return Concat("CostItemSetID: ", m_Cost, " could not be found in ItemSetDB's IDs or GroupIDs");
}

// The dispenser and ad tables serve the foreign keys of the day rows, and the item set table
// serves the cost check.
void CalendarDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
    dependencies.push_back(&TypeOf<AdKeyDB>());
    dependencies.push_back(&TypeOf<ItemSetDB>());
}

DateTime CalendarScheduling::StartDate() const {
    return DateTime::Parse(m_StartDate);
}

DateTime CalendarScheduling::EndDate() const {
    return DateTime::Parse(m_EndDate);
}

bool UnscheduledCalendarDB::IsUnscheduledCalendar(std::string_view monthGroupID) {
    return std::ranges::any_of(
        GetValues(), [&](const Ref<UnschduledCalendar>& row) { return row->CalendarMonthGroupID() == monthGroupID; });
}

// This searches the fixed array, not the table's rows, which is what lets OnDataValidate test the
// rows against it.
bool UnscheduledCalendarDB::ContainsCalendarMonthGroupID(std::string_view id) {
    return std::ranges::find(VALIDATE_UNSCHEDULED_CALENDAR__IDS_EXIST, id) !=
           VALIDATE_UNSCHEDULED_CALENDAR__IDS_EXIST.end();
}

// A row for a third calendar fails here until its group ID is added to the array as well. An empty
// table passes.
std::string UnscheduledCalendarDB::OnDataValidate() {
    for (const Ref<UnschduledCalendar>& row : GetValues()) {
        if (!ContainsCalendarMonthGroupID(row->CalendarMonthGroupID())) {
            return Concat("At item with ID ", row->CalendarMonthGroupID(), " is required and was not found");
        }
    }
    return {};
}
