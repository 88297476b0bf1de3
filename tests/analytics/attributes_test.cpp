#include <gmock/gmock.h>

#include "analytics/model/analytic_event.h"
#include "analytics/model/analytics_contexts.h"
#include "analytics/model/analytics_data.h"
#include "analytics/model/analytics_message.h"
#include "analytics/model/analytics_util.h"
#include "support/engine_test.h"

namespace {

using Analytics::Core::AnalyticEvent;
using Analytics::Core::StringCapPolicy;
using AttributesTest = EngineTest;

// The type prefix is part of the key, so "x" as text and "x" as a number are two attributes. The
// second AddString finds s__x again and changes "a" to "b", and the entry stays first in the
// output.
TEST_F(AttributesTest, KeysCarryTheirTypeAndAReplacedValueKeepsItsPlace) {
    AnalyticEvent event("sample");
    event.AddString("x", "a");
    event.AddInt("x", 3);
    event.AddFloat("f", 2);
    event.AddBool("b", true);
    // The last argument decides the form of the date: true writes a trailing Z, as for 0 at the
    // start of 1970, and false writes none.
    event.AddDate("t", 0, true);
    event.AddDate("local", DateTime(2024, 3, 5, 7, 8, 9, 123), false);
    event.AddString("x", "b");
    EXPECT_EQ(AttributesToJson(event.GetProperties()).Dump(),
              R"({"s__x":"b","i32__x":3,"f__f":2.0,"b__b":true,"d__t":"1970-01-01T00:00:00.000Z",)"
              R"("d__local":"2024-03-05T07:08:09.123"})");
}

TEST_F(AttributesTest, LongTextsAreCutOrReplacedByTheirUtf16Length) {
    // One UTF-16 unit below the limit of 4096. The Korean letter takes one unit and still fits,
    // though it is three bytes in UTF-8. The emoji takes two, which makes 4097, and it is dropped
    // whole because half a surrogate pair is not a character.
    const std::string almostFull(4095, 'a');
    const struct {
        std::string Text;
        std::string Cut;
    } cases[] = {
        {almostFull + "b", almostFull + "b"},
        {almostFull + "bc", almostFull + "b"},
        {almostFull + "한", almostFull + "한"},
        {almostFull + "😀", almostFull},
    };
    for (const auto& [text, cut] : cases) {
        const bool fits = text == cut;
        EXPECT_EQ(StringCapPolicy::LimitLength()->Cap(text), cut);
        EXPECT_EQ(StringCapPolicy::Replace()->Cap(text), fits ? text : R"({"data":[{"exceeded_4096_chars":"TRUE"}]})");
        AnalyticAttributes attributes;
        AnalyticsUtil::AddCharCappedProperty(text, "s__long", attributes, false);
        EXPECT_EQ(attributes.at("s__long").ToString(), cut);
        // A cut logs one warning, and taking the warnings in each round keeps them out of the next
        // count.
        EXPECT_EQ(TakeWarnings().size(), fits ? 0u : 1u);
    }
}

TEST_F(AttributesTest, ADataListGivesWayToAMarkerPast512Characters) {
    const auto listOf = [](size_t idLength) {
        AnalyticsDataList list;
        list.AddToDataList(New<AnalyticsTalentsData>(std::string(idLength, 'T'), 2));
        return list.SerializeDataListToString();
    };
    EXPECT_EQ(AnalyticsDataList().SerializeDataListToString(), AnalyticsUtil::DATA_DEFAULT_EMPTY);
    EXPECT_EQ(listOf(1), R"({"data":[{"id":"T","le":2}]})");
    // An empty ID leaves 27 characters of JSON around it, so the longest ID that fits has 485. One
    // more makes 513, and the whole list is replaced by the marker.
    const size_t longestID = 512 - listOf(0).size();
    EXPECT_EQ(listOf(longestID).size(), 512u);
    EXPECT_EQ(listOf(longestID + 1), "{'data':[{'exceeded_512_chars':'TRUE'}]}");
}

TEST_F(AttributesTest, ContextsJoinTheirPathsAndStandInForWhatIsMissing) {
    const auto ad = New<AdBattleAnalyticsSpecialContext>("uuid", "Ch01", 3, "R_07");
    EXPECT_EQ(New<OverrideTransactionIdContext>("id", ad)->SubContext(), "Ch01/3/R_07");
    EXPECT_EQ(New<OverrideTransactionIdContext>("id", nullptr)->UUID(), "");

    using Kind = AnalyticsContextUUID::UUIDType;
    const AnalyticsContextUUID uuids("", "intro");
    // An empty UUID and one that was not passed both read as "na".
    EXPECT_EQ(uuids.Get(Kind::ConsumablesMenu), "na");
    EXPECT_EQ(uuids.Get(Kind::EventIntroMenu), "intro");
    EXPECT_EQ(uuids.Get(Kind::GameplayEvent), "na");
}

} // namespace
