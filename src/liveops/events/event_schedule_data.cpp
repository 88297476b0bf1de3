/*
 * Turns schedule rows as written in the sheets into checked, usable events. On import, component
 * entries are expanded into one list, and a dated row's local dates become UTC and analytics
 * strings; an unreadable date leaves both strings empty. Validation and `GetTiming` read those
 * derived values instead of converting again, so import has to come first. Each row checks its own
 * fields, then the two tables compare rows in pairs for keys that cannot be shared. Personal
 * events have durations and a trigger instead of dates, so their comparison also covers completion
 * keys.
 */
#include "liveops/events/event_schedule_data.h"

#include "core/build_config.h"
#include "core/time/chrono.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/time_zone.h"
#include "engine/device/system_info.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/event_util.h"

QUOR_ENUM(EventScheduleData::TimeZone, UTC, Van, Ldn);
QUOR_ENUM(EventSchedulePersonalTrgData::Condition, Equal, GreaterThanEqual, GreaterThan, LesserThan, LesserThanEqual);

QUOR_REGISTER(EventScheduleBaseData) {
    type.Abstract();
    QUOR_FIELDS(m_VisData, m_Hidden, m_ComponentID01, m_ComponentID02, m_ComponentID03, m_ComponentIDs);
}

// The UTC and analytics strings are derived in `OnDataPostImport`, yet are registered beside the
// columns they come from.
QUOR_REGISTER(EventScheduleData) {
    QUOR_FIELDS(m_TimeZone, m_PreStart, m_StartDateTime, m_StartTimeSpan, m_EndDateTime, m_EndTimeSpan, m_PostEnd,
                m_PreStartUTC, m_StartTimeUTC, m_EndTimeUTC, m_PostEndUTC, m_StartTimeAnalytics, m_EndTimeAnalytics,
                m_PreStartTimeAnalytics, m_PostEndTimeAnalytics);
}

QUOR_REGISTER(EventSchedulePersonalData) {
    QUOR_FIELDS(m_EventCompleteKey, m_EventSchedulePersonalTrgID, m_HideScheduledEvents, m_PreDuration, m_MainDuration,
                m_PostDuration, m_SkipKeys, m_Version);
}

QUOR_REGISTER(EventScheduleDB) {
    // The server runs every dated event.
    type.Mark(EveryRowReachedAttribute{});
}
QUOR_REGISTER(EventSchedulePersonalDB) {
    // Every personal event starts on its own trigger.
    type.Mark(EveryRowReachedAttribute{});
}

QUOR_REGISTER(EventSchedulePersonalTrgData) {
    type.Abstract();
}

// The trigger kinds share the column names from `m_Variable01` on, but not their types: the first
// is a bool here, a string in `And` and a `Condition` in `KeyCount`. A column can only be read
// once the row's kind is known.
QUOR_REGISTER(EventSchedulePersonalTrgData_AlwaysTrue) {
    QUOR_FIELDS(m_Variable01);
}
QUOR_REGISTER(EventSchedulePersonalTrgData_AlwaysFalse) {
    QUOR_FIELDS(m_Variable01);
}
QUOR_REGISTER(EventSchedulePersonalTrgData_And) {
    QUOR_FIELDS(m_Variable01, m_Variable02, m_Variable03, m_Variable04, m_Variable05);
}
QUOR_REGISTER(EventSchedulePersonalTrgData_Or) {
    QUOR_FIELDS(m_Variable01, m_Variable02, m_Variable03, m_Variable04, m_Variable05);
}
QUOR_REGISTER(EventSchedulePersonalTrgData_KeyCount) {
    QUOR_FIELDS(m_Variable01, m_Variable02, m_Variable03);
}
QUOR_REGISTER(EventSchedulePersonalTrgData_CampaignComplete) {
    QUOR_FIELDS(m_Variable01, m_Variable02);
}
QUOR_REGISTER(EventSchedulePersonalTrgData_TimeSinceInstall) {
    QUOR_FIELDS(m_Variable01, m_Variable02);
}
QUOR_REGISTER(EventSchedulePersonalTrgData_TimeSincePurchase) {
    QUOR_FIELDS(m_Variable01, m_Variable02);
}
QUOR_REGISTER(EventSchedulePersonalTrgData_RealMoneySpent) {
    QUOR_FIELDS(m_Variable01);
}
QUOR_REGISTER(EventSchedulePersonalTrgData_IsTavorin) {
    QUOR_FIELDS(m_Variable01);
}
// Has no columns: `IsCheatType` recognises it by its class alone.
QUOR_REGISTER(EventSchedulePersonalTrgData_Cheat) {}

QUOR_REGISTER(EventSchedulePersonalTrgDB) {}

// Components.

void EventScheduleBaseData::OnDataPostImport() {
    // Assigns the whole list, so importing a row again replaces the components and does not add to
    // them.
    m_ComponentIDs = EventUtil::ExpandComponentEntries(m_ComponentID01, m_ComponentID02, m_ComponentID03);
}

void EventScheduleBaseData::AddKeyDependencies(std::vector<std::string>& keyIDs) const {
    for (const std::string& id : m_ComponentIDs) {
        Ref<EventComponentData> component;
        // An ID that the catalog does not know adds no keys and raises no error here; bad entries
        // are reported by `OnDataValidate`.
        if (EventComponentCatalog::TryGetFromCatalog(id, component)) component->AddKeyDependencies(keyIDs);
    }
}

std::string EventScheduleBaseData::OnDataValidate() {
    if (m_ComponentID01.empty()) return "ComponentID01 cannot be null or empty";
    std::string bad = EventUtil::ValidateComponentEntries({{"m_ComponentID01", &m_ComponentID01},
                                                           {"m_ComponentID02", &m_ComponentID02},
                                                           {"m_ComponentID03", &m_ComponentID03}});
    if (!bad.empty()) return bad;
    // Reached when the entries themselves passed but the expanded list is still empty, so the
    // message quotes all three.
    if (m_ComponentIDs.empty()) {
        return Concat("No valid components exist. [", m_ComponentID01, "] / [", m_ComponentID02, "] / [",
                      m_ComponentID03, "]");
    }
    return {};
}

// Dated events.

namespace {

bool TryParseDate(const std::string& text, DateTime& date) {
    if (!DateTime::TryParse(text, date)) return false;
    // Drops any time in the text: "2021-05-01 09:30" gives midnight of 1 May. The time of day
    // comes from its own column and would otherwise be counted twice.
    date = date.Date();
    return true;
}

const char* PlatformName() {
    return Core::BuildConfig::Current().Platform == Core::BuildPlatform::IOS ? "IOS" : "Android";
}

int64_t ReadTimestamp(const std::string& utc) {
    DateTime moment;
    // An empty or unreadable text gives 0, so a moment that failed to import shows up as timestamp
    // 0, not as an error.
    return DateTime::TryParse(utc, moment) ? Chrono::DateTimeToTimestamp(moment) : 0;
}

} // namespace

// UTC returns before any lookup, so such rows work even where the zone database is incomplete. Of
// the other values, the one that is not `Ldn` is read as Vancouver; a new zone needs its own case
// here.
DateTime EventScheduleData::LocalizedDateTime(DateTime local, TimeZone zone) {
    if (zone == TimeZone::UTC) return local;
    const char* id = zone == TimeZone::Ldn ? LondonZoneID : VancouverZoneID;
    engine::TimeZone found;
    if (!engine::TimeZone::TryFind(id, found)) {
        // A missing zone is a fault of the device's database and not of the row's text, so it
        // throws where unreadable text gives none. Nothing in `ReadUtc` or `OnDataPostImport`
        // catches it, so it ends the row's import.
        throw engine::ArgumentException(
            Concat("EventScheduleData.LocalizedDateTime() Could not find time zone ID ", id, "\n",
                   Format("platform: {0} model: {1}", PlatformName(), engine::SystemInfo::DeviceModel())));
    }
    // The offset depends on the date, because of daylight saving: 16:00 in London is 15:00 UTC on
    // 1 July but 16:00 UTC on 1 January.
    return found.ToUtc(local);
}

std::string EventScheduleData::DateTimeToString(DateTime moment) {
    // The offset is appended as plain text and nothing is converted, so the moment must already be
    // UTC. Fractions of a second are lost here, while the analytics form keeps milliseconds.
    return moment.ToString("yyyy-MM-ddTHH:mm:ss") + "+00:00";
}

std::string EventScheduleData::DateTimeToAnalyticsString(DateTime moment) {
    return moment.ToString("yyyy-MM-dd'T'HH:mm:ss.fff'Z'");
}

std::optional<DateTime> EventScheduleData::ReadUtc(TimeZone zone, const std::string& date,
                                                   const std::string& timeOfDay) {
    DateTime day;
    TimeSpan time;
    if (!TryParseDate(date, day) || !TimeSpan::TryParse(timeOfDay, time)) return std::nullopt;
    // The time is added before the conversion, so the offset is the one in force at that hour and
    // not at midnight, which matters on days when the clocks change. The UTC date can differ from
    // the written one: Vancouver 2021-07-01 with 20:00 becomes 2021-07-02 03:00 UTC.
    return LocalizedDateTime(day + time, zone);
}

// Unlike the form with two texts, this one keeps the time of day found in the text.
std::optional<DateTime> EventScheduleData::ReadUtc(TimeZone zone, const std::string& dateTime) {
    DateTime moment;
    if (!DateTime::TryParse(dateTime, moment)) return std::nullopt;
    return LocalizedDateTime(moment, zone);
}

// Without a moment both strings are emptied, so values of an earlier import cannot outlive a date
// that no longer reads. Validation relies on the empty string as the sign of failure.
void EventScheduleData::WriteMoment(const std::optional<DateTime>& moment, std::string& utc, std::string& analytics) {
    utc = moment ? DateTimeToString(*moment) : std::string();
    analytics = moment ? DateTimeToAnalyticsString(*moment) : std::string();
}

void EventScheduleData::OnDataPostImport() {
    // Must be called, as this override hides the base's: without it the component list would stay
    // empty and validation would reject the row.
    EventScheduleBaseData::OnDataPostImport();
    WriteMoment(ReadUtc(m_TimeZone, m_StartDateTime, m_StartTimeSpan), m_StartTimeUTC, m_StartTimeAnalytics);
    WriteMoment(ReadUtc(m_TimeZone, m_EndDateTime, m_EndTimeSpan), m_EndTimeUTC, m_EndTimeAnalytics);
    WriteMoment(ReadUtc(m_TimeZone, m_PreStart), m_PreStartUTC, m_PreStartTimeAnalytics);
    WriteMoment(ReadUtc(m_TimeZone, m_PostEnd), m_PostEndUTC, m_PostEndTimeAnalytics);
}

EventTiming EventScheduleData::GetTiming() const {
    // The order is pre, start, end, post. The strings are parsed again on each call.
    return {ReadTimestamp(m_PreStartUTC), ReadTimestamp(m_StartTimeUTC), ReadTimestamp(m_EndTimeUTC),
            ReadTimestamp(m_PostEndUTC)};
}

std::string EventScheduleData::OnDataValidate() {
    if (std::string error = EventScheduleBaseData::OnDataValidate(); !error.empty()) return error;
    DateTime date;
    TimeSpan time;
    // The start and end texts are parsed again only to name the one at fault; the parsed values
    // are dropped. This comes before the checks of the UTC strings, which cannot tell a bad date
    // from a bad time.
    if (!TryParseDate(m_StartDateTime, date)) return Concat("Unable to parse StartDate '", m_StartDateTime, "'");
    if (!TimeSpan::TryParse(m_StartTimeSpan, time)) return Concat("Unable to parse StartTime '", m_StartTimeSpan, "'");
    if (!TryParseDate(m_EndDateTime, date)) return Concat("Unable to parse EndDate '", m_EndDateTime, "'");
    if (!TimeSpan::TryParse(m_EndTimeSpan, time)) return Concat("Unable to parse EndTime '", m_EndTimeSpan, "'");
    if (m_StartTimeUTC.empty()) {
        return Concat("StartDate '", m_StartDateTime, "' and/or StartTime '", m_StartTimeSpan, "' is not valid date");
    }
    if (m_EndTimeUTC.empty()) {
        return Concat("EndDate '", m_EndDateTime, "' and/or EndTime '", m_EndTimeSpan, "' is not valid date");
    }
    // Pre-start and post-end are single texts, so the empty UTC string is enough to name the
    // culprit.
    if (m_PreStartUTC.empty()) return Concat("PreStart '", m_PreStart, "' is not valid date time");
    if (m_PostEndUTC.empty()) return Concat("PostEnd '", m_PostEnd, "' is not valid date time");
    return {};
}

// Personal events.

bool EventSchedulePersonalData::TryGetEventCompleteKey(Ref<KeyData>& key) const {
    return KeyCatalog::TryGetFromCatalog(m_EventCompleteKey, key);
}

// A trigger ID without a row counts as not being a cheat, so such an event still needs a
// completion key.
bool EventSchedulePersonalData::IsCheatType() const {
    const Ref<EventSchedulePersonalTrgData> trigger =
        EventSchedulePersonalTrgDB::GetOrDefault(m_EventSchedulePersonalTrgID);
    return Is<EventSchedulePersonalTrgData_Cheat>(trigger);
}

std::string EventSchedulePersonalData::OnDataValidate() {
    if (std::string error = EventScheduleBaseData::OnDataValidate(); !error.empty()) return error;
    // The completion key is required for every kind but `Cheat`, and forbidden for that one.
    const bool cheat = IsCheatType();
    if (!cheat && m_EventCompleteKey.empty()) {
        return "EventCompleteKey cannot be empty for events of type " + m_EventSchedulePersonalTrgID;
    }
    if (cheat && !m_EventCompleteKey.empty()) {
        return "EventCompleteKey must be empty for events of type " + m_EventSchedulePersonalTrgID;
    }
    // Only the main phase must have a length; a pre or post duration of 0 passes.
    if (m_MainDuration <= 0) return Format("Main duration must be more than zero , current value :{0}", m_MainDuration);
    return {};
}

// Tables.

std::string EventScheduleDB::OnDataValidate() {
    std::string keys;
    // Stops at the first collision, so a table with several reports one per run. Dated rows are
    // compared with dated ones first, then with the personal ones.
    for (const Ref<EventScheduleData>& row1 : GetValues()) {
        for (const Ref<EventScheduleData>& row2 : GetValues()) {
            if (EventUtil::CalculateKeyAndScheduleCollisions(*row1, *row2, keys)) {
                return Concat("Scheduled Events ", row1->ID(), " and ", row2->ID(),
                              " main and/or post phases overlap and are both dependent on Keys '", keys,
                              "' which cannot be shared");
            }
        }
        // Dated and personal rows are compared only here; the personal table's own check does not
        // repeat it. A personal event has no fixed dates, so the message speaks of keys and not of
        // overlapping phases.
        for (const Ref<EventSchedulePersonalData>& personal : EventSchedulePersonalDB::GetValues()) {
            if (EventUtil::CalculateKeyAndScheduleCollisions(*row1, *personal, keys)) {
                return Concat("Scheduled Event ", row1->ID(), " and Personal Event ", personal->ID(),
                              " are both dependent on Keys '", keys, "' which cannot be shared");
            }
        }
    }
    return {};
}

std::string EventSchedulePersonalDB::OnDataValidate() {
    std::string keys;
    for (const Ref<EventSchedulePersonalData>& row1 : GetValues()) {
        for (const Ref<EventSchedulePersonalData>& row2 : GetValues()) {
            // A row would always share its keys with itself.
            if (row1->ID() == row2->ID()) continue;
            // Empty keys are let through, because cheat events must leave theirs empty and two of
            // them would otherwise clash.
            if (!row1->EventCompleteKey().empty() && row1->EventCompleteKey() == row2->EventCompleteKey()) {
                return Concat("Events ", row1->ID(), " and ", row2->ID(), " cannot have the same EventCompleteKey '",
                              row1->EventCompleteKey(), "'");
            }
            if (EventUtil::CalculateKeyAndScheduleCollisions(*row1, *row2, keys)) {
                return Concat("Personal Events ", row1->ID(), " and ", row2->ID(), " are both dependent on Keys '",
                              keys, "' which cannot be shared");
            }
        }
    }
    return {};
}

namespace {

void AddCommonDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EventVisDB>());
    dependencies.push_back(&TypeOf<EventComponentSetDB>());
    // `IsCheatType` looks triggers up while personal rows are validated; with the table absent, a
    // cheat event would be told to fill in its completion key.
    dependencies.push_back(&TypeOf<EventSchedulePersonalTrgDB>());
    EventComponentCatalog::AddValidationDependenciesAndSelf(dependencies);
    EventKeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}

} // namespace

void EventScheduleDB::AddValidationDependencies(TypeList& dependencies) {
    AddCommonDependencies(dependencies);
    // Needed for the comparison with personal rows. The personal table does not name this one in
    // return, which keeps the two from depending on each other.
    dependencies.push_back(&TypeOf<EventSchedulePersonalDB>());
}

void EventSchedulePersonalDB::AddValidationDependencies(TypeList& dependencies) {
    AddCommonDependencies(dependencies);
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}

// The "Type" text is the end of the class name: "KeyCount" finds
// `EventSchedulePersonalTrgData_KeyCount`. Renaming a trigger class therefore breaks the rows that
// use it, and a new kind has to be registered above under this prefix. The sheet name plays no
// part.
const engine::Type* EventSchedulePersonalTrgData::TypeNameToClassName(const std::string& type,
                                                                      const std::string&) const {
    return engine::TypeTable::Find("EventSchedulePersonalTrgData_" + type);
}

void EventSchedulePersonalTrgDB::AddValidationDependencies(TypeList& dependencies) {
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}
