/*
 * Turns small event-schedule sheets into data tables and checks how local readings become UTC,
 * which moments a row reports and which rows validation complains about. WithSchedule joins the
 * key and component sheets with a test's own rows. The result goes either to LoadTables, after
 * which rows are read through EventScheduleDB, or to ValidateTables, whose returned text is
 * searched for messages. An empty text means that validation found nothing to report. The time
 * zone test needs no sheets and calls the zone lookup directly.
 */
#include <gmock/gmock.h>

#include "core/time/chrono.h"
#include "engine/base/time_zone.h"
#include "liveops/events/event_schedule_data.h"
#include "liveops/events/event_util.h"
#include "support/engine_test.h"
#include "support/tables.h"

using testing::HasSubstr;

namespace {

struct EventScheduleTest : EngineTest {};

// Keys A (an event key, never shared) and C (a shared currency); components that need them; a set of two.
const test::SheetTexts KeyTables = {
    {"EventKeyData", "ID\nEvKey_A"},
    {"EventCurrencyData", "ID,Sharable,PrimaryImage\nCur_EvEnergy01,T,"},
    {"EventKeyCatalogData", "ID,Database\nKeys,EventKeyDB\nCurrencies,EventCurrencyDB"},
    {"EventComponentCatalogData", "ID,Database\nRequired,EventComponentRequiredKeysDB"},
    {"EventComponentRequiredKeysData",
     "ID,EventKey01,EventKey02\nNeedsA,EvKey_A,\nNeedsC,Cur_EvEnergy01,\n"
     "NeedsAC,EvKey_A,Cur_EvEnergy01"},
    {"EventComponentSetData", "ID,SetID,ComponentID\nS1,Both,NeedsA\nS2,Both,NeedsC"},
    {"EventVisData", "ID,PrimaryImage,SecondaryImage\nVis,,"},
};

// Each row must fill the eleven columns of the header below, so an unused second component still
// needs its comma. The personal sheet is added even when a test has no such rows: the default is a
// header alone, which gives a table without rows.
test::SheetTexts WithSchedule(const std::string& rows, const std::string& personal = "ID,ComponentID01") {
    test::SheetTexts sheets = KeyTables;
    sheets.emplace("EventScheduleData",
                   "ID,VisData,ComponentID01,ComponentID02,TimeZone,PreStart,StartDateTime,"
                   "StartTimeSpan,EndDateTime,EndTimeSpan,PostEnd\n" +
                       rows);
    sheets.emplace("EventSchedulePersonalData", personal);
    return sheets;
}

TEST_F(EventScheduleTest, LocalReadingsOfLondonAndVancouverBecomeUtcWithTheirDaylightSaving) {
    engine::TimeZone london;
    engine::TimeZone vancouver;
    ASSERT_TRUE(engine::TimeZone::TryFind(EventScheduleData::LondonZoneID, london));
    ASSERT_TRUE(engine::TimeZone::TryFind(EventScheduleData::VancouverZoneID, vancouver));
    // This is the Windows name of London's zone, and the lookup must refuse it.
    EXPECT_FALSE(engine::TimeZone::TryFind("GMT Standard Time", london));
    // The refused lookup was handed the same variable, so London is found again before the cases
    // refer to it.
    ASSERT_TRUE(engine::TimeZone::TryFind(EventScheduleData::LondonZoneID, london));
    // The offset in force at the reading is taken off it. London in July is one hour ahead, so
    // 10:00 becomes 09:00. Vancouver is eight hours behind in winter and seven in summer, so 01:00
    // and 03:00 on 14 March lie only one hour apart in UTC, at 09:00 and 10:00.
    const struct {
        const engine::TimeZone& Zone;
        DateTime Local;
        DateTime Utc;
    } cases[] = {
        {london, {2021, 7, 1, 10}, {2021, 7, 1, 9}},
        {london, {2021, 1, 1, 10}, {2021, 1, 1, 10}},
        // Either side of London's spring change (01:00 UTC, 28 March 2021) and its autumn one (31 October).
        {london, {2021, 3, 28, 0, 59}, {2021, 3, 28, 0, 59}},
        {london, {2021, 3, 28, 2, 0}, {2021, 3, 28, 1, 0}},
        {london, {2021, 10, 31, 0, 30}, {2021, 10, 30, 23, 30}},
        {london, {2021, 10, 31, 2, 0}, {2021, 10, 31, 2, 0}},
        // A reading the clocks skip is the moment of the change; one they show twice is its first moment.
        {london, {2021, 3, 28, 1, 30}, {2021, 3, 28, 1, 0}},
        {london, {2021, 10, 31, 1, 30}, {2021, 10, 31, 0, 30}},
        {vancouver, {2021, 3, 14, 1, 0}, {2021, 3, 14, 9, 0}},
        {vancouver, {2021, 3, 14, 3, 0}, {2021, 3, 14, 10, 0}},
        {vancouver, {2021, 11, 7, 0, 0}, {2021, 11, 7, 7, 0}},
        {vancouver, {2021, 11, 7, 2, 0}, {2021, 11, 7, 10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Zone.ID() + " " + c.Local.ToString());
        EXPECT_EQ(c.Zone.ToUtc(c.Local), c.Utc);
    }
    // The way back adds the summer hour again: 09:00 UTC is 10:00 in London.
    EXPECT_EQ(london.FromUtc({2021, 7, 1, 9}), DateTime(2021, 7, 1, 10));
}

TEST_F(EventScheduleTest, ADatedRowWritesItsFourMomentsInUtcFromItsZone) {
    test::LoadTables(
        WithSchedule("Ldn1,Vis,NeedsA,,Ldn,2021-06-30 10:00,2021-07-01,10:00,2021-07-08,10:00,2021-07-09 10:00\n"
                     "Ldn2,Vis,NeedsA,,Ldn,2020-12-31 10:00,2021-01-01,10:00,2021-01-08,10:00,2021-01-09 10:00\n"
                     "Van1,Vis,Both,NeedsA,Van,2021-06-30 10:00,2021-07-01,10:00,2021-07-08,10:00,2021-07-09 10:00\n"));
    const Ref<EventScheduleData> summer = EventScheduleDB::Get("Ldn1");
    // The start is written as a day and a time span: 2021-07-01 plus 10:00 is 10:00 in London, or
    // 09:00 UTC in summer. Ldn2 has the same clock times in January, when London's offset is zero,
    // and keeps its 10:00.
    EXPECT_EQ(summer->StartTimeUTC(), "2021-07-01T09:00:00+00:00");
    // The same moment as above, but with milliseconds and a Z in place of the numeric offset.
    EXPECT_EQ(summer->StartTimeAnalytics(), "2021-07-01T09:00:00.000Z");
    EXPECT_EQ(summer->PreStartUTC(), "2021-06-30T09:00:00+00:00");
    EXPECT_EQ(EventScheduleDB::Get("Ldn2")->StartTimeUTC(), "2021-01-01T10:00:00+00:00");
    // Van1 names the set Both and then NeedsA, which is also a member of that set. The set is
    // expanded in place and the repeated NeedsA is kept.
    const Ref<EventScheduleData> pacific = EventScheduleDB::Get("Van1");
    // Vancouver is seven hours behind UTC in July, so 10:00 there is 17:00.
    EXPECT_EQ(pacific->EndTimeUTC(), "2021-07-08T17:00:00+00:00");
    EXPECT_EQ(pacific->GetTiming().StartTime(), Chrono::DateTimeToTimestamp({2021, 7, 1, 17}));
    // A set of two and one of its members: three entries.
    EXPECT_EQ(pacific->Components(), (std::vector<std::string>{"NeedsA", "NeedsC", "NeedsA"}));
}

TEST_F(EventScheduleTest, RowsThatRunAtOnceMayNotShareAKeyThatIsNotSharable) {
    // B starts at the very moment A's post phase ends, 2021-01-06 00:00, and equal moments count
    // as an overlap. A needs EvKey_A through NeedsA and B through NeedsAC.
    const std::string touching =
        "A,Vis,NeedsA,,UTC,2021-01-01,2021-01-02,00:00,2021-01-05,00:00,2021-01-06\n"
        "B,Vis,NeedsAC,,UTC,2021-01-06,2021-01-06,00:00,2021-01-07,00:00,2021-01-08\n";
    EXPECT_THAT(test::ValidateTables(WithSchedule(touching)),
                HasSubstr("Scheduled Events A and B main and/or post phases overlap and are both dependent on Keys "
                          "'EvKey_A' which cannot be shared"));

    // Starting B's main phase one second later is enough. Its pre phase still begins at A's post
    // end, which shows that pre phases take no part in the comparison.
    const std::string apart =
        "A,Vis,NeedsA,,UTC,2021-01-01,2021-01-02,00:00,2021-01-05,00:00,2021-01-06\n"
        "B,Vis,NeedsA,,UTC,2021-01-06,2021-01-06,00:00:01,2021-01-07,00:00,2021-01-08\n";
    EXPECT_EQ(test::ValidateTables(WithSchedule(apart)), "");

    // A shared currency never collides.
    const std::string shared =
        "A,Vis,NeedsC,,UTC,2021-01-01,2021-01-02,00:00,2021-01-05,00:00,2021-01-06\n"
        "B,Vis,NeedsC,,UTC,2021-01-01,2021-01-02,00:00,2021-01-05,00:00,2021-01-06\n";
    // Both rows have the same times throughout, so it is the T in the currency's Sharable column
    // that keeps the report empty.
    EXPECT_EQ(test::ValidateTables(WithSchedule(shared)), "");

    // B encloses A: neither end of B lies within A, so the pair (A, B) passes, and (B, A) is the one reported.
    const std::string enclosing =
        "A,Vis,NeedsA,,UTC,2021-01-03,2021-01-04,00:00,2021-01-05,00:00,2021-01-06\n"
        "B,Vis,NeedsA,,UTC,2021-01-01,2021-01-02,00:00,2021-01-09,00:00,2021-01-10\n";
    // A runs from 4 to 6 January, inside B's 2 to 10 January. Seen from B, both ends of A lie
    // within its span, and a hit in one direction is enough for a report.
    const std::string report = test::ValidateTables(WithSchedule(enclosing));
    EXPECT_THAT(report, HasSubstr("Scheduled Events B and A"));
    EXPECT_THAT(report, testing::Not(HasSubstr("Scheduled Events A and B")));
}

TEST_F(EventScheduleTest, APersonalRowCollidesByKeysAloneAndACheatRowWithNothing) {
    test::SheetTexts sheets =
        WithSchedule("A,Vis,NeedsA,,UTC,2021-01-01,2021-01-02,00:00,2021-01-05,00:00,2021-01-06\n",
                     "ID,VisData,ComponentID01,EventCompleteKey,EventSchedulePersonalTrgID,MainDuration\n"
                     "P,Vis,NeedsAC,EvKey_A,Never,60\nCheat_P,Vis,NeedsA,,CheatTrg,60");
    sheets.emplace("EventSchedulePersonalTrgData", "ID,Type\nNever,AlwaysFalse\nCheatTrg,Cheat");
    const std::string report = test::ValidateTables(sheets);
    // P has no dates to compare, and even a trigger of type AlwaysFalse doesn't exempt it from the
    // key check.
    EXPECT_THAT(report, HasSubstr("Scheduled Event A and Personal Event P are both dependent on Keys 'EvKey_A'"));
    // Cheat_P needs EvKey_A as well. It must be absent from the whole report, so its
    // EventCompleteKey is left empty: a cheat row with one is reported, as the next test shows.
    EXPECT_THAT(report, testing::Not(HasSubstr("Cheat_P")));
}

TEST_F(EventScheduleTest, BadRowsAreReportedByName) {
    test::SheetTexts sheets = WithSchedule(
        "NoDate,Vis,NeedsA,,UTC,2021-01-01,someday,00:00,2021-01-05,00:00,2021-01-06\n"
        "NoComponent,Vis,Nothing,,UTC,2021-01-01,2021-01-02,00:00,2021-01-05,00:00,2021-01-06\n",
        "ID,VisData,ComponentID01,EventCompleteKey,EventSchedulePersonalTrgID,MainDuration\n"
        "Short,Vis,NeedsA,EvKey_A,Never,0\nCheatWithKey,Vis,NeedsA,EvKey_A,CheatTrg,60");
    sheets.emplace("EventSchedulePersonalTrgData", "ID,Type\nNever,AlwaysFalse\nCheatTrg,Cheat");
    // One report gathers the problems of both tables, so a bad row doesn't hide those after it.
    const std::string report = test::ValidateTables(sheets);
    EXPECT_THAT(report, HasSubstr("NoDate"));
    EXPECT_THAT(report, HasSubstr("Unable to parse StartDate 'someday'"));
    EXPECT_THAT(report, HasSubstr("m_ComponentID01 Nothing doesn't reference a valid EventComponentData or "
                                  "EventComponentSetData"));
    EXPECT_THAT(report, HasSubstr("Main duration must be more than zero , current value :0"));
    // The text names the trigger row's ID, CheatTrg, and not its Type, which is Cheat.
    EXPECT_THAT(report, HasSubstr("EventCompleteKey must be empty for events of type CheatTrg"));
}

} // namespace
