/*
 * Looks up named constants in sets of overrides read from authored JSON: a name found in the set
 * gives the override, any other gives the constant's own value. A set may keep the answer it found
 * for a constant, so several tests change the constant or the set between reads to catch a stale
 * one. The last test covers a float that is looked up once at construction and then asks for the
 * stats only if its value can depend on them.
 */
#include "combat/stats/so_definable_values.h"

#include <optional>
#include <utility>

#include "data/values/so_value.h"
#include "support/allocations.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace {

using DefinableValuesTest = EngineTest;

TEST_F(DefinableValuesTest, OverridesAreFoundByNameAndKeepTheirModifiers) {
    auto values = test::ReadAuthored<SODefinableValues>(R"({"Values": [
        {"Name": "Count", "ValueType": "Int", "Int": 7,
         "Float": {"DefaultValue": 1, "Modifiers": [{"Type": "Add", "ModValue": 2}, {"Type": "Multiply", "ModValue": 3}]}},
        {"Name": "Spread", "Object": "Asset"}]})",
                                                        New<SOIntValue>());
    const SODefinableValue speed("Speed", 2.5f);
    // Nothing overrides Speed here, so the constant's 2.5 is read as an int and gives 2.
    EXPECT_EQ(values.GetInt(speed, nullptr), 2);
    // The entry is typed Int, yet a float read uses its Float part with the modifiers in order: (1
    // + 2) * 3 = 9.
    EXPECT_EQ(values.GetFloat({"Count", 0.5f}, nullptr), 9);
    EXPECT_TRUE(values.GetDataAsset({"Spread", 0}));
    EXPECT_FALSE(values.GetSceneObject({"Spread", 0}));

    // Spread is missing from the new list and is dropped, Speed joins with its 2.5, and Count
    // keeps its authored 7 rather than taking the 1 given here.
    values.EditorSetDefaults({speed, {"Count", 1}});
    EXPECT_THAT(values.Values(), testing::ElementsAre(SODefinableValue("Count", 0), speed));
    EXPECT_EQ(values.GetInt({"Count", 1}, nullptr), 7);
    EXPECT_EQ(values.GetFloat({"Speed", 0.0f}, nullptr), 2.5f);
}

TEST_F(DefinableValuesTest, AKeptAnswerFollowsTheConstantsNameAndTheSetsEdits) {
    auto values = test::ReadAuthored<SODefinableValues>(R"({"Values": [
        {"Name": "Count", "ValueType": "Int", "Int": 7}, {"Name": "Range", "ValueType": "Int", "Int": 3}]})");
    // One storage place that holds constants of different names in turn, as temporaries do, made there anew or
    // assigned over.
    std::optional<SODefinableValue> slot;
    bool assign = false;
    for (const auto& [name, expected] :
         {std::pair{"Count", 7}, {"Range", 3}, {"Speed", 5}, {"Count", 7}, {"Range", 3}, {"Count", 7}}) {
        // Turns alternate between making the constant anew and assigning over it. The address
        // stays the same while the name changes, so an answer remembered by address alone would
        // return Count's 7 for Range.
        if (std::exchange(assign, !assign) && slot) {
            *slot = SODefinableValue(name, 5);
        } else {
            slot.emplace(name, 5);
        }
        EXPECT_EQ(values.GetInt(*slot, nullptr), expected) << name;
        EXPECT_EQ(values.GetInt(*slot, nullptr), expected) << name << ", read again";
    }
    const SODefinableValue count("Count", 1);
    const SODefinableValue range("Range", 1);
    EXPECT_EQ(values.GetInt(range, nullptr), 3);
    // A copy keeps the answers of its set; an edit that moves the overrides drops them.
    const SODefinableValues copy = values;
    values.EditorSetDefaults({range, count});
    EXPECT_EQ(values.GetInt(range, nullptr), 3);
    EXPECT_EQ(values.GetInt(count, nullptr), 7);
    // Range leaves the set, so its next read must fall back to the constant's 1, while the copy
    // still answers 3.
    values.EditorSetDefaults({count});
    EXPECT_EQ(values.GetInt(range, nullptr), 1);
    EXPECT_EQ(copy.GetInt(range, nullptr), 3);
}

TEST_F(DefinableValuesTest, ASetThatWasReadIsReadWithoutAllocating) {
    const auto values = test::ReadAuthored<SODefinableValues>(R"({"Values": [
        {"Name": "Count", "ValueType": "Int", "Int": 7}, {"Name": "Range", "ValueType": "Int", "Int": 3}]})");
    // More constants than the set keeps inside it, most of them not overridden, as a shot's first flight reads them.
    std::vector<SODefinableValue> constants;
    for (const char* name : {"Count", "Speed", "Delay", "Range", "Arc", "Height", "Turn", "Spread", "Pierce", "Bounce"})
        constants.emplace_back(name, 1);
    // Reads all ten constants twice. Count and Range give 7 and 3, the other eight give their own
    // 1, so each pass adds up to 18.
    const auto sum = [&](const SODefinableValues& set) {
        int total = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (const SODefinableValue& constant : constants) total += set.GetInt(constant, nullptr);
        }
        return total;
    };
    const SODefinableValues copy = values;
    {
        // The constants and the copy are made before counting starts, so only the reads themselves
        // are measured.
        const AllocationCounter allocations;
        EXPECT_EQ(sum(values), 2 * (7 + 3 + 8)) << "its overrides, and the constants elsewhere";
        EXPECT_EQ(allocations.Count(), 0U) << "the set as read";
    }
    EXPECT_EQ(sum(copy), 2 * (7 + 3 + 8)) << "a copy";
}

TEST_F(DefinableValuesTest, AFloatLookedUpOnceReadsTheStatsOnlyWhereTheyMayChangeIt) {
    const auto values = test::ReadAuthored<SODefinableValues>(R"({"Values": [
        {"Name": "Speed", "Float": {"DefaultValue": 4}},
        {"Name": "Turn", "Float": {"DefaultValue": 1, "Modifiers": [{"Type": "Add", "ModValue": 2}]}}]})");
    int reads = 0;
    // Counts how often the stats are asked for. The null it returns is enough, as no operand here
    // is bound to a stat.
    const auto stats = [&reads] {
        ++reads;
        return Ref<AppliedStats>();
    };
    const SODefinableFloat speed(values, {"Speed", 9.0f});
    const SODefinableFloat delay(values, {"Delay", 0.5f});
    const SODefinableFloat turn(values, {"Turn", 0.0f});
    EXPECT_TRUE(speed.IsConstant());
    EXPECT_EQ(speed.Get(stats), 4) << "the override";
    EXPECT_EQ(delay.Get(stats), 0.5f) << "the constant, without an override";
    EXPECT_EQ(reads, 0);
    // Turn has a modifier, so it is not constant and its one Get asks for the stats once: 1 + 2 =
    // 3.
    EXPECT_FALSE(turn.IsConstant());
    EXPECT_EQ(turn.Get(stats), 3) << "through its modifiers";
    EXPECT_EQ(reads, 1);
}

} // namespace
