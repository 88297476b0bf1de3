/*
 * Checks the challenge conditions that depend on the account, the clock, inventory transactions
 * and reward sequences, and the ways they are combined. The fixture loads a small table and an
 * account of fixed level and login streak, so the Level row counts 5 and Streak counts 7 wherever
 * they appear. The tests go from single rows to AND and OR rows, then to the pair of conditions on
 * a challenge, and compare the rows with their resolved form. The login day is tested through a
 * clock that the tests set themselves. The last test feeds faulty tables to the validator and
 * looks for the message.
 */
#include "liveops/challenges/challenge_condition_data.h"

#include "account/account_property_context.h"
#include "account/account_property_data.h"
#include "account/prefs/account_prefs.h"
#include "engine/base/format.h"
#include "engine/scene/time.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_data.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "liveops/challenges/base_challenge_data.h"
#include "liveops/challenges/challenge_check.h"
#include "liveops/login/daily_login_reward_manager.h"
#include "support/account_test.h"
#include "support/test_challenges.h"

using testing::HasSubstr;

namespace {

// Defined ahead of the table because globals in one source file are initialised in order, and the
// table starts with this string.
const std::string Header = "ID,Type,Var01,Var02,Var03\n";

// AND and OR rows name other rows by ID in up to three cells, and an empty Var03 is simply no
// part. Transaction rows list two items and then the direction that counts.
const std::string Conditions = Header + R"(
    Level,AccountLevelCount,,,
    Streak,ConsecutiveLoginCount,,,
    Login,DailyLogin,,,
    Always,ChapterIsComplete,,,
    Later,NotFirstAccountDay,,,
    Both,Transaction,Gem,Coin,Both
    Gain,Transaction,Gem,Coin,Gain
    Loss,Transaction,Gem,Coin,Loss
    Chest,RewardSequenceModel,,Chest_Gold,
    LevelAndStreak,AND,Level,Streak,
    LevelAndLoss,AND,Level,Loss,Always
    LossOrStreak,OR,Loss,Streak,
    LossOrGain,OR,Loss,Gain,
    NeverMet,OR,Loss,Chest,Loss
    StartAnd,AND,Level,Streak,Loss
    StartOr,OR,Loss,Chest,Streak
)";

struct ChallengeConditionsTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        test::LoadAccountTables({{"ChallengeConditionData", Conditions},
                                 {"GlobalTunableData", "ID,Value\nTasksResetTime,2025-01-01T10:00:00"}});
        // An amount of 4 of the level key makes the Level condition count 5.
        test::CreateAccount({{KeyData::AccountLevelID, 4}});
        AccountPrefs::SetConsecutiveLoginDays(7);
    }

    static bool IsMet(std::string_view id, const Ref<IAccountPropertyContext>& context, int32_t& delta,
                      const Ref<AccountPropertyData>& property = AccountPropertyData::Transaction(),
                      const Ref<IChallengeInfo>& challenge = nullptr) {
        // Preset to a value no row gives, so a delta that a condition fails to write shows up in
        // the comparisons.
        delta = -99;
        return ChallengeConditionDB::Get(id)->IsMet(challenge, property, context, delta);
    }

    // The amounts are signed: {"Gem", -3} is a loss of three gems.
    static Ref<IAccountPropertyContext> Transaction(const Inventory& delta) {
        return New<AccountPropertyContext<Ref<InventoryTransaction>>>(
            New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), delta));
    }

    // Moves the engine's UTC clock, from which the login day is worked out; the text is taken to
    // whole seconds.
    static void SetClock(std::string_view utc) {
        engine::Time::SetUtcNow(
            std::chrono::system_clock::time_point(std::chrono::seconds(engine::DateTime::Parse(utc).ToUnixSeconds())));
    }
};

// Carries the tag "Gold" from the start and no model until a test sets one, so matching by tag and
// matching by model can be told apart.
struct Chest : IRewardSequenceModelData {
    std::string ModelAsset() const override { return Model; }
    std::string StageAsset() const override { return {}; }
    bool HasTag(std::string_view tag) const override { return tag == "Gold"; }
    std::string Model;
};

TEST_F(ChallengeConditionsTest, CompositesTakeTheirPartsAsTheyShould) {
    const auto loss = Transaction({{"Gem", -3}});
    int32_t delta = 0;
    // Level and Streak look at the account alone, so they are met without a context or a property.
    EXPECT_TRUE(IsMet("Level", nullptr, delta, nullptr));
    EXPECT_EQ(delta, 5);
    EXPECT_TRUE(IsMet("Streak", nullptr, delta, nullptr));
    EXPECT_EQ(delta, 7);

    // AND counts 1 whatever its parts count; OR counts as its first part that is met.
    EXPECT_TRUE(IsMet("LevelAndStreak", nullptr, delta));
    EXPECT_EQ(delta, 1);
    EXPECT_TRUE(IsMet("LevelAndLoss", loss, delta));
    EXPECT_EQ(delta, 1);
    // Level and Always are still met here, but a gain does not satisfy Loss, and one unmet part
    // brings the whole row to 0.
    EXPECT_FALSE(IsMet("LevelAndLoss", Transaction({{"Gem", 3}}), delta));
    EXPECT_EQ(delta, 0);
    // Loss is not met by a gain, so the row falls through to Streak and counts its 7.
    EXPECT_TRUE(IsMet("LossOrStreak", Transaction({{"Gem", 2}}), delta));
    EXPECT_EQ(delta, 7);
    // Now Loss is met first and gives 3. The larger 7 of Streak is not considered, so the order of
    // the cells matters in an OR row.
    EXPECT_TRUE(IsMet("LossOrStreak", loss, delta));
    EXPECT_EQ(delta, 3);
    EXPECT_FALSE(IsMet("NeverMet", Transaction({{"Gem", 2}}), delta));
    EXPECT_EQ(delta, 0);

    // An AND row can progress at the start if all its parts can, an OR row if one can. Loss and
    // Gain have to wait for a transaction: they spoil StartAnd, while Streak is enough for
    // StartOr.
    EXPECT_FALSE(ChallengeConditionDB::Get("StartAnd")->CanProgressOnStart());
    EXPECT_TRUE(ChallengeConditionDB::Get("StartOr")->CanProgressOnStart());
    EXPECT_FALSE(ChallengeConditionDB::Get("LossOrGain")->CanProgressOnStart());
    EXPECT_TRUE(ChallengeConditionDB::Get("LevelAndStreak")->CanProgressOnStart());
}

TEST_F(ChallengeConditionsTest, ATransactionCountsItsListedItemsInItsDirection) {
    struct Case {
        const char* Condition;
        Inventory Delta;
        int32_t Expected;
    };
    // Both adds up the signed amounts: 10 and -10 cancel to 0, and 10 with -4 gives 6, the
    // unlisted Wood being ignored. Gain takes just the amounts above zero and Loss the size of
    // those below, so 10 and -10 count 10 for either.
    for (const Case& test :
         {Case{"Both", {{"Gem", 10}, {"Coin", -10}}, 0}, Case{"Both", {{"Gem", 10}, {"Coin", -4}, {"Wood", 50}}, 6},
          Case{"Gain", {{"Gem", 10}, {"Coin", -10}}, 10}, Case{"Loss", {{"Gem", 10}, {"Coin", -10}}, 10},
          Case{"Loss", {{"Coin", 0}, {"Wood", -5}}, 0}, Case{"Gain", {{"Wood", 5}}, 0}}) {
        int32_t delta = 0;
        // A transaction row is met exactly when its count is not 0, so Expected serves for both
        // checks.
        EXPECT_EQ(IsMet(test.Condition, Transaction(test.Delta), delta), test.Expected != 0) << test.Condition;
        EXPECT_EQ(delta, test.Expected) << test.Condition << " " << test.Delta.ToString();
    }

    // Another property, no context, and a context of the wrong type are not met; only the last is reported, once.
    int32_t delta = 0;
    EXPECT_FALSE(IsMet("Gain", Transaction({{"Gem", 1}}), delta, AccountPropertyData::Hits()));
    EXPECT_FALSE(IsMet("Gain", nullptr, delta));
    const auto wrong = New<AccountPropertyContext<int>>(1);
    EXPECT_FALSE(IsMet("Gain", wrong, delta));
    EXPECT_FALSE(IsMet("Gain", wrong, delta));
    EXPECT_EQ(delta, 0);
    const std::vector<std::string> errors = TakeErrors();
    // The wrong context was given twice and reported once; the other property and the missing
    // context added nothing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("ChallengeConditionDataTransaction.IsMet(): received"));
    EXPECT_THAT(errors[0], HasSubstr("expected LootTransactionData (condition Gain)"));
}

TEST_F(ChallengeConditionsTest, ARewardSequenceCountsByItsChestsTagOrModel) {
    const auto chest = New<Chest>();
    const auto sequence = RewardSequenceMenuData::CreateFullscreenGrid({}, chest, {});
    int32_t delta = 0;
    // The chest has the tag "Gold", but the row names a model and no tag, and the model is still
    // empty.
    EXPECT_FALSE(IsMet("Chest", sequence, delta, AccountPropertyData::RewardSequence()));
    // The chest is changed after the sequence was made from it, and the next question already sees
    // the new model.
    chest->Model = "Chest_Gold";
    EXPECT_TRUE(IsMet("Chest", sequence, delta, AccountPropertyData::RewardSequence()));
    EXPECT_EQ(delta, 1);
    EXPECT_FALSE(IsMet("Chest", RewardSequenceMenuData::CreateFullscreenGrid({}, nullptr, {}), delta));
    EXPECT_FALSE(IsMet("Chest", Transaction({}), delta));
}

TEST_F(ChallengeConditionsTest, ADailyLoginCountsOnceADayAcrossTheTurnOfALeapYear) {
    const auto challenge = New<test::TestChallenge>("Task1", "Daily");
    const auto other = New<test::TestChallenge>("Task2", "Daily");
    // Asks the Login row on behalf of one challenge. A met answer also uses up that challenge's
    // day, so the order of the calls below matters.
    const auto count = [&](const Ref<IChallengeInfo>& record) {
        int32_t delta = 0;
        const bool met = IsMet("Login", nullptr, delta, AccountPropertyData::DailyLogin(), record);
        EXPECT_EQ(delta, met ? 1 : 0);
        return met;
    };

    SetClock("2024-12-31T12:00:00Z");
    EXPECT_TRUE(count(challenge));
    EXPECT_FALSE(count(challenge));
    // The day is kept for each challenge separately: Task1 has counted today and Task2 has not.
    EXPECT_TRUE(count(other));
    // One second before the reset at 10:00 it is still the login day of December 31, which Task1
    // has already counted.
    SetClock("2025-01-01T09:59:59Z");
    EXPECT_FALSE(count(challenge));
    SetClock("2025-01-01T10:00:00Z");
    EXPECT_TRUE(count(challenge));
    // The same day of the year, a year later, is another day.
    SetClock("2025-12-31T12:00:00Z");
    EXPECT_TRUE(count(challenge));
    // Without a challenge there is nothing to hold the last counted day, and the row is not met.
    EXPECT_FALSE(count(nullptr));
}

TEST_F(ChallengeConditionsTest, TheLoginDayTurnsAtTheResetTime) {
    SetClock("2025-01-02T09:59:59Z");
    // January 2, 2025 is day 20090 counted from January 1, 1970. Until 10:00 the login day is
    // still the one before it, 20089.
    EXPECT_EQ(DailyLoginRewardManager::GetCurrDay(), 20089);
    SetClock("2025-01-02T10:00:00Z");
    EXPECT_EQ(DailyLoginRewardManager::GetCurrDay(), 20090);
    DailyLoginRewardManager::CurrentDayCheatOffset = 3;
    EXPECT_EQ(DailyLoginRewardManager::GetCurrDay(), 20093);
    // The offset is static and would go on shifting later answers: left at 3, it would turn the -1
    // below into 2.
    DailyLoginRewardManager::CurrentDayCheatOffset = 0;
    SetClock("1970-01-01T09:00:00Z");
    // An hour before the first reset lies before day 0, so the division has to round down to -1;
    // cutting towards zero would give 0.
    EXPECT_EQ(DailyLoginRewardManager::GetCurrDay(), -1);

    test::LoadAccountTables({{"GlobalTunableData", "ID,Value\nTasksResetTime,soon"}});
    // Loading the unreadable time succeeded above; it fails when the day is asked for.
    EXPECT_THROW(DailyLoginRewardManager::GetCurrDay(), engine::FormatException);
}

TEST_F(ChallengeConditionsTest, AChallengeTakesTheLargerDeltaOfItsTwoConditions) {
    struct Case {
        const char* First;
        const char* Second;
        bool Met;
        int32_t Delta;
    };
    const auto gain = Transaction({{"Gem", 4}});
    // An empty or unknown ID is no condition, and a challenge with none is met and counts 1.
    // Always with Streak takes Streak's 7. Gain with Loss fails because both have to be met, and a
    // transaction of 4 gems is no loss.
    for (const Case& test :
         {Case{"", "", true, 1}, Case{"Missing", "", true, 1}, Case{"Always", "Streak", true, 7},
          Case{"Gain", "Always", true, 4}, Case{"Gain", "Loss", false, 0}, Case{"Loss", "Always", false, 0}}) {
        int32_t delta = 0;
        EXPECT_EQ(BaseChallengeData::IsConditionMet(test.First, test.Second, nullptr,
                                                    AccountPropertyData::Transaction(), gain, delta),
                  test.Met)
            << test.First << "+" << test.Second;
        // The delta is compared only for a met pair, as it carries no meaning otherwise.
        if (test.Met) EXPECT_EQ(delta, test.Delta) << test.First << "+" << test.Second;
    }
    // Without any condition the start does not count as progress, although such a challenge is met
    // by an update. Otherwise each condition that exists must allow it: the missing one is
    // ignored, and Gain forbids it.
    EXPECT_FALSE(BaseChallengeData::CanProgressOnStart("", ""));
    EXPECT_TRUE(BaseChallengeData::CanProgressOnStart("Level", "Missing"));
    EXPECT_TRUE(BaseChallengeData::CanProgressOnStart("", "Login"));
    EXPECT_FALSE(BaseChallengeData::CanProgressOnStart("Level", "Gain"));
}

TEST_F(ChallengeConditionsTest, AResolvedConditionAnswersAsItsRow) {
    // Groups and the kinds of one property are answered by the resolved form: it must agree with the row on every
    // update, the property's and another, a wrong context and none.
    const Ref<IAccountPropertyContext> contexts[] = {Transaction({{"Gem", 4}}), Transaction({{"Coin", -3}}), nullptr,
                                                     New<AccountPropertyContext<int>>(1)};
    for (const char* id : {"Level", "Streak", "Always", "Later", "Both", "Gain", "Loss", "LevelAndStreak",
                           "LevelAndLoss", "LossOrStreak", "LossOrGain", "NeverMet", "StartAnd", "StartOr"}) {
        for (const Ref<AccountPropertyData>& property :
             {AccountPropertyData::Transaction(), AccountPropertyData::Kills()}) {
            for (const Ref<IAccountPropertyContext>& context : contexts) {
                SCOPED_TRACE(Concat(id, " on ", property->ID(), context ? context->TypeName() : " without context"));
                int32_t delta = 0;
                const bool met = IsMet(id, context, delta, property);
                // The same starting value that IsMet gives to the row's delta, so a condition that
                // leaves it unwritten in both forms still compares equal.
                int32_t resolvedDelta = -99;
                EXPECT_EQ(ConditionCheck(*ChallengeConditionDB::Get(id))
                              .IsMet(ChallengeFacts(property, context), nullptr, resolvedDelta),
                          met);
                EXPECT_EQ(resolvedDelta, delta);
            }
        }
    }
    // The int context makes the transaction rows report errors. They are expected here, so they
    // are taken out of the list without a check.
    TakeErrors();
}

TEST_F(ChallengeConditionsTest, BadRowsAreDataErrors) {
    // The message gives the row, the column and the value in it: row A names Gone in Var02, and no
    // row has that ID.
    EXPECT_THAT(
        test::ValidateTables({{"ChallengeConditionData", Header + "A,AND,Always,Gone,\nAlways,ChapterIsComplete,,,"}}),
        HasSubstr("ChallengeConditionData: [A,Var02] = {Gone}"));
    // The first part of an OR row may not be empty, even though the second is filled in.
    EXPECT_THAT(
        test::ValidateTables({{"ChallengeConditionData", Header + "A,OR,,Always,\nAlways,ChapterIsComplete,,,"}}),
        HasSubstr("ChallengeConditionData: [A,Var01]"));
    EXPECT_THAT(test::ValidateTables({{"ChallengeConditionData", Header + "A,RewardSequenceModel,,,"}}),
                HasSubstr("Condition must include either a tag or a model name to watch for."));
    // Gold is listed as a reward sequence tag here, so the cell refers to an existing row and the
    // complaint is about having a tag and a model together.
    EXPECT_THAT(test::ValidateTables({{"GlobalTunableData", "ID,Value\nA,1"},
                                      {"RewardSequenceTagsData", "ID\nGold"},
                                      {"ChallengeConditionData", Header + "A,RewardSequenceModel,Gold,Chest,"}}),
                HasSubstr("Condition can not watch for both a tag and model name"));
    EXPECT_THAT(test::ValidateTables({{"ChallengeConditionData", Header + "A,StorePurchase,,,"}}),
                HasSubstr("Var1 can not be null or empty"));
    EXPECT_THAT(test::ValidateTables({{"ChallengeConditionData", Header + "A,StorePurchase,Shop_Nothing,,"}}),
                HasSubstr("Shop_Nothing could not be found in the StoreItemDB"));
    // An unknown type does not get as far as a validation message: loading the table throws.
    EXPECT_ANY_THROW(test::LoadTables({{"ChallengeConditionData", Header + "A,Teleport,,,"}}));
}

} // namespace
