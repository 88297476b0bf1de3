/*
 * Pins down the edge cases of the general helpers: arithmetic, number texts, ranges, containers,
 * iteration and the authoring lock. Most tests compare results written out in full, since the odd
 * ones, such as a trailing space or a bound that wins over another, are part of what callers get.
 * Helpers that report a problem either throw or log an error, and the test shows which.
 */
#include "core/util/util.h"

#include <map>

#include "core/build_config.h"
#include "core/util/circular_list.h"
#include "core/util/extensions.h"
#include "core/util/listable.h"
#include "core/util/lock_editor.h"
#include "core/util/min_max.h"
#include "core/util/sortable_item.h"
#include "engine/base/delegate.h"
#include "engine/reflect/serializer.h"
#include "support/engine_test.h"

namespace {

using namespace Core::Util;
using testing::ElementsAre;
using UtilTest = EngineTest;

TEST_F(UtilTest, WrapsAndRounds) {
    // The result takes the sign of the divisor, unlike the % of C++, which gives -1 and 1 for
    // these two.
    EXPECT_EQ(Mod(-7, 3), 2);
    EXPECT_EQ(Mod(7, -3), -2);
    // A float cannot hold this number exactly, so the last digit survives only in integer
    // arithmetic.
    EXPECT_EQ(Mod(1'000'000'007, 10), 7);
    // In C++ this division overflows and is undefined, so Mod cannot simply pass it on to %.
    EXPECT_EQ(Mod(INT32_MIN, -1), 0);
    EXPECT_EQ(Mod(-0.5f, 2.0f), 1.5f);
    EXPECT_EQ(Loop(-1, 0, 9), 9);
    // The range 0 to 9 has ten values and one wrap is made by default: 25 becomes 15, still
    // outside. Allowed three wraps, it gets to 5 and stops there.
    EXPECT_EQ(Loop(25, 0, 9), 15);
    EXPECT_EQ(Loop(25, 0, 9, 3), 5);
    EXPECT_EQ(SecondsToFrames(0.05f), 2);
    // Digits are cut downwards, not towards zero: -123.1 becomes -124.
    EXPECT_FLOAT_EQ(TruncateDecimalPlaces(-1.231f, 2), -1.24f);
    // With the bounds the wrong way round, the lower one decides.
    EXPECT_EQ(ClampLong(5, 10, 0), 10);
    EXPECT_FALSE(Approximately(1, 1.00001f));
    EXPECT_TRUE(Approximately(1, 1.000009f));
}

TEST_F(UtilTest, WritesNumbers) {
    // Worth noting: a round thousand keeps its trailing space, "and" stands before a last part
    // below one hundred but not before "one hundred and twenty", floats get two decimals where
    // integers get none, and a MinMax whose upper end is below its lower prints the lower alone.
    const std::pair<std::string, const char*> cases[] = {
        {NumberToRomanNumerals(3999), "mmmcmxcix"},
        {NumberToRomanNumerals(-5), ""},
        {NumberToWords(-42), "minus forty-two"},
        {NumberToWords(1000), "one thousand "},
        {NumberToWords(1'000'005), "one million and five"},
        {NumberToWords(147'000'120), "one hundred and forty-seven million one hundred and twenty"},
        {FormatNumber(-1000000), "-1 000 000"},
        {FormatNumber(1234.5f), "1 234.50"},
        {BytesToString(std::vector<uint8_t>{0x0A, 0xFF}), "0aff"},
        {MinMax(2.5f, 4).ToString(), "2.5 - 4"},
        {MinMax(2, 1).ToString(), "2"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
    // The smallest int has no positive counterpart, so it cannot be written as "minus" and its
    // opposite.
    EXPECT_THROW(NumberToWords(INT32_MIN), engine::OutOfRangeException);
}

TEST_F(UtilTest, MinMaxIsReadFromAPairAndExcludesItsUpperInteger) {
    const auto range = engine::FromJson<MinMax>(engine::Json::Parse("[1.9, 2.9]"), engine::ReadOptions::Authored());
    EXPECT_EQ(range, MinMax(1.9f, 2.9f));
    // The ends are cut to 1 and 2 and the upper one is excluded, so 1 is the only possible result.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(MinMax::RandomValueAsInt(range), 1);
}

TEST_F(UtilTest, CircularListKeepsTheNewest) {
    CircularList<int> ring(3);
    for (int item : {1, 2, 3, 4}) ring.Add(item);
    // The fourth item pushed out the 1, and index 0 is the oldest one left. Index 3 logs an error
    // and gives a default value.
    EXPECT_THAT((std::vector{ring[0], ring[1], ring[2], ring[3]}), ElementsAre(2, 3, 4, 0));
    EXPECT_THAT(TakeErrors(), ElementsAre("Index out of range"));
}

TEST_F(UtilTest, NotANumberSortsFirst) {
    std::vector<SortableItem<float, char>> items{{3, 'c'}, {NAN, 'a'}, {-1, 'b'}};
    // NaN compares false with everything, and std::sort needs a consistent order; the item type
    // supplies one by placing NaN first.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(Concat(items[0].GetValue(), items[1].GetValue(), items[2].GetValue()), "abc");
    // A leading NaN must not stick as the maximum.
    EXPECT_EQ(MathUtil::Max(std::vector<float>{NAN, 7, 3}), 7);
    EXPECT_EQ(MathUtil::Clamp(5, 10, 1), 10);
}

TEST_F(UtilTest, ListableChecksItsIndices) {
    struct Scores : Core::Listable<int> {
    } scores;
    scores.Insert(0, 2);
    scores.Insert(0, 1);
    // Two items are held, so 2 would be the last valid place to insert.
    EXPECT_THROW(scores.Insert(3, 9), engine::OutOfRangeException);
    EXPECT_THROW(scores.RemoveAt(-1), engine::OutOfRangeException);
    std::vector<int> copy(3);
    // Two items from index 2 on would need four places. Starting at 1 they just fit, and the first
    // element keeps its 0.
    EXPECT_THROW(scores.CopyTo(copy, 2), engine::OutOfRangeException);
    scores.CopyTo(copy, 1);
    EXPECT_THAT(copy, ElementsAre(0, 1, 2));
}

TEST_F(UtilTest, AddRangeStopsAtADuplicateKey) {
    OrderedMap<std::string, int> map{{"b", 0}};
    EXPECT_THROW(AddRange(map, std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 3}}), engine::ArgumentException);
    // Entries are added one by one and nothing is rolled back: "a" stays, "b" keeps its old value
    // and "c" is never reached. The map lists its keys in the order of insertion.
    EXPECT_THAT(map, ElementsAre(std::pair("b", 0), std::pair("a", 1)));
    int value = 0;
    EXPECT_TRUE(RemoveAndRetrieve(map, "a", value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(RemoveAndRetrieve(map, "a", value));
    // A failed removal also overwrites the output with a default value.
    EXPECT_EQ(value, 0);
}

TEST_F(UtilTest, ForeachVisitsWhatIsAppendedAndFiltersEitherWay) {
    std::vector<int> list{1};
    Foreach(list, [&](int item, int index) {
        // The list grows to 1, 2, 3, 4 during the walk. The loop must therefore ask for the size
        // again at each step, and may keep no iterator, since push_back can move the elements.
        if (index < 3) list.push_back(item + 1);
    });
    std::vector<int> seen;
    const auto note = [&](int item) { seen.push_back(item); };
    // The filter is accepted after the action or before it; the first call notes 1 and 3, the
    // second 2 and 4.
    Foreach(list, note, IsOdd);
    Foreach(list, IsEven, note);
    // An empty delegate is allowed and does nothing.
    Foreach(list, Delegate<void(int)>());
    EXPECT_THAT(seen, ElementsAre(1, 3, 2, 4));
}

TEST_F(UtilTest, OnlyTheAuthoringToolKeepsALock) {
    struct Tool : Core::LockEditor<Tool> {};
    Tool::SetLock("summary", "full");
    EXPECT_FALSE(Tool::ShowErrorReport());

    Core::BuildConfig::Current().IsEditor = true;
    // The lock set before the switch was dropped, not stored for later.
    EXPECT_FALSE(Tool::IsLocked());
    Tool::SetLock("summary", "full");
    EXPECT_TRUE(Tool::ShowErrorReport());
    EXPECT_THAT(TakeErrors(), ElementsAre("full"));
    // Clearing the summary is enough to release the lock.
    Tool::ClearReport(Tool::ReportType::Summary);
    EXPECT_FALSE(Tool::IsLocked());
}

} // namespace
