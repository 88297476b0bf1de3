/*
 * Checks the JSON that each kind of ability selection record writes and how the dictionary stores
 * one record for each roll type. The records come from the static Create methods, and the
 * dictionary is asked by roll type whether or not anything was added.
 */
#include "run/ui/ability_selection_records.h"

#include "core/build_config.h"
#include "support/engine_test.h"

namespace {

using Choice = ResultAbilitySelectionChoice;
using RollType = ResultAbilitySelectionDictionary::RollType;

class AbilitySelectionRecordsTest : public EngineTest {};

// In each entry "or" is the place in the deal counted from 1, and "se" is 1 for an ID that is also
// in the second list. Of P, Q and R with Q taken, Q therefore gets 2 and 1.
TEST_F(AbilitySelectionRecordsTest, EachRecordReadsAsTheTextOfTheRoomEvent) {
    // Without a run the level is 0; the experience manager gives it in a run.
    EXPECT_EQ(Choice::CreateFinalRoll({"P", "Q", "R"}, {"Q"})->ToJson(),
              R"({"data":[{"id":"P","le":0,"or":1,"se":0},{"id":"Q","le":0,"or":2,"se":1},)"
              R"({"id":"R","le":0,"or":3,"se":0}]})");
    EXPECT_EQ(Choice::CreateReroll({"P", "Q"})->ToJson(),
              R"({"data":[{"id":"P","le":0,"or":1,"se":0},{"id":"Q","le":0,"or":2,"se":0}]})");
    EXPECT_EQ(Choice::CreateRejected()->ToJson(), R"({"data":["rejected"]})");
    EXPECT_EQ(Choice::CreateNotAvailable()->ToJson(), R"({"data":[]})");
}

TEST_F(AbilitySelectionRecordsTest, AnEmptyDealIsADeveloperErrorAndARecordOfNothingInARelease) {
    EXPECT_ANY_THROW(Choice::CreateReroll({}));
    // The build config is shared, so the flag is put back right after the call, before any
    // expectation runs.
    Core::BuildConfig::Current().IsRelease = true;
    const auto choice = Choice::CreateReroll({});
    Core::BuildConfig::Current().IsRelease = false;
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(choice->ToJson(), R"({"data":[]})");
}

TEST_F(AbilitySelectionRecordsTest, TheDictionaryKeepsTheLastRecordOfEachKindAndDefaultsToNotAvailable) {
    ResultAbilitySelectionDictionary records;
    EXPECT_EQ(records.GetByRollType(RollType::Ads)->GetResult(), Choice::Result::NotAvailable);
    records.Add(RollType::LevelUp, Choice::CreateReroll({"P"}));
    // The second record for the same roll type replaces the first, so the final roll is what is
    // read back.
    records.Add(RollType::LevelUp, Choice::CreateFinalRoll({"Q"}, {"Q"}));
    records.Add(RollType::Ads, Choice::CreateRejected());
    EXPECT_EQ(records.GetByRollType(RollType::LevelUp)->GetResult(), Choice::Result::FinalRoll);
    EXPECT_EQ(records.GetByRollType(RollType::Ads)->GetResult(), Choice::Result::Rejected);
    records.Reset();
    EXPECT_EQ(records.GetByRollType(RollType::LevelUp)->GetResult(), Choice::Result::NotAvailable);
}

} // namespace
