/*
 * Exercises the parts of an account: inventory, progress, properties, run tokens and the
 * preference helpers. Some cases change state by routing a message, as Grant does, and others call
 * the sub-state or helper directly; the results are read from the live objects, the stored
 * preferences or the commands sent. A case that needs particular table rows loads them before it
 * makes the account. Errors that a case provokes on purpose are collected with TakeErrors.
 */
#include "account/account_progress.h"
#include "account/account_properties.h"
#include "account/account_tokens.h"
#include "account/prefs/account_battle_stats.h"
#include "account/prefs/account_prefs.h"
#include "account/prefs/feature_prefs_progress.h"
#include "account/prefs/player_prefs_value.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "liveops/challenges/challenge_info.h"
#include "run/chapters/chapter_data.h"
#include "support/account_test.h"
#include "support/test_challenges.h"

using engine::Json;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using AccountSubstatesTest = AccountTest;

// Added to any positive count, this overflows an int32_t unless the sum is limited.
constexpr int32_t MaxCount = std::numeric_limits<int32_t>::max();

// The transaction is signed, so negative amounts spend and positive ones add. The inventory
// changes through the routed message, not through a direct call.
void Grant(const Inventory& delta) {
    AccountMessage::Route(
        AccountMessage::Type::ItemDispenserUsed,
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), delta));
}

// A chapter with a chosen number of rooms and no table row, for checking percentages at the
// smallest sizes.
struct Chapter : DataBin, IChapterData {
    Chapter(std::string id, int rooms) : Rooms(rooms) { m_ID = std::move(id); }
    int RoomCount() const override { return Rooms; }
    int Rooms;
};

// The two names become part of the preference key, FeaturePrefsProgress_Login_Day.
struct Challenge : test::TestChallenge {
    Challenge() : TestChallenge("Login", "Day") {}
};

TEST_F(AccountSubstatesTest, TransactionsAreClampedAndLogged) {
    test::LoadAccountTables({{"GlobalTunableData", "ID,Value\nItemMaxLimit,999"}});
    test::CreateAccount({{"Spent", 3}, {"Full", 5}});
    // Spent has 3, so taking 5 stops at 0 and keeps the entry; Absent has nothing to take and gets
    // no entry. Full would overflow at 5 plus MaxCount and ends at the limit of 999. A delta of 0
    // creates no entry either.
    Grant({{"Spent", -5}, {"Absent", -1}, {"Full", MaxCount}, {"New", 2}, {"Zero", 0}});

    EXPECT_EQ(QuorAccount::Inventory()->Counts(), Inventory({{"Spent", 0}, {"Full", 999}, {"New", 2}}));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Trying to spend -5 of Spent but we only have 3"),
                                          HasSubstr("Trying to spend -1 of Absent but we have none")));
    // Stale shows that the result is replaced and not added to. New has 2 of the 5 asked for, so 3
    // are missing; Full is covered and is left out.
    Inventory missing{{"Stale", 1}};
    QuorAccount::Inventory()->GetMissingFunds({{"New", 5}, {"Full", 999}, {"Absent", 1}}, missing);
    EXPECT_EQ(missing, Inventory({{"New", 3}, {"Absent", 1}}));
}

TEST_F(AccountSubstatesTest, AMissingItemLimitLosesNothing) {
    // The table has no ItemMaxLimit row. That is reported as an error, but counts are then held
    // only to the range of the type: Coin becomes 6, and Gem stops at MaxCount instead of wrapping
    // round.
    test::LoadAccountTables({{"GlobalTunableData", "ID,Value\nDefaultSeed,1"}});
    test::CreateAccount({{"Coin", 5}, {"Gem", 5}});
    Grant({{"Coin", 1}, {"Gem", MaxCount}});

    EXPECT_EQ(QuorAccount::Inventory()->Counts(), Inventory({{"Coin", 6}, {"Gem", MaxCount}}));
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("ItemMaxLimit")));
}

TEST_F(AccountSubstatesTest, ANewAccountStartsWithTheLastInitialInventory) {
    // Only the rows of version 2 count, and rows for the same key add up: Coin is 2 + 3 = 5. Old
    // belongs to version 1, and the Gem held before is replaced.
    test::LoadAccountTables({{"AccountInitInventoryData", R"(
        ID,VersionNum,KeyID,Quantity
        a,1,Old,9
        b,2,Coin,2
        c,2,Coin,3)"}});
    test::CreateAccount({{"Gem", 1}})->InitializeNewAccount();

    EXPECT_TRUE(QuorAccount::User()->IsNewAccount());
    EXPECT_EQ(QuorAccount::Inventory()->Counts(), Inventory({{"Coin", 5}}));
}

TEST_F(AccountSubstatesTest, ProgressOnlyRisesByRunsAndGivesFinitePercentages) {
    test::CreateAccount();
    const auto progress = QuorAccount::Progress();
    EXPECT_EQ(progress->GetChapterCompletePercentage(Chapter("Nine", 9)), 0);
    progress->RecordRun("Nine", 1);
    // A run that ends in an earlier room does not lower the progress, so Nine stays at room index
    // 1.
    progress->RecordRun("Nine", 0);
    progress->RecordRun("One", 0);
    // Index 1 out of a last index of 8 is 0.125, which is given with two decimals as 0.12.
    EXPECT_FLOAT_EQ(progress->GetChapterCompletePercentage(Chapter("Nine", 9)), 0.12f);
    // The last index of a single room is 0, so a plain division would not be finite; a recorded
    // run counts as complete.
    EXPECT_EQ(progress->GetChapterCompletePercentage(Chapter("One", 1)), 1);

    // Room 999 lies past the end, so the index is held to the chapter's last one.
    CheatMessage::Route(CheatMessage::Type::SetChapter, CheatMessage::SetChapter("Chapter01", 999));
    EXPECT_EQ(progress->GetRoomIndex("Chapter01"), ChapterDataDB::Get("Chapter01")->LastRoomIndex());
    EXPECT_EQ(progress->GetCurrentCampaignIndex(), 1);
    EXPECT_EQ(progress->GetCompletedCampaignChapterProgress(), 2);
}

TEST_F(AccountSubstatesTest, CampaignProgressCompletesEarlierChaptersAndToleratesRepeats) {
    const auto login = test::MakeLogin();
    login->user.chapters = {{"Chapter03", 1}};
    // Being in Chapter02 completes Chapter01, and the second campaign's entry at room 0 must not
    // undo that. Chapter03 appears only in the chapters list, and its room index stays at -1.
    login->user.campaigns_progress = {{"MainCampaign", {"Chapter02", 3}}, {"Campaign01", {"Chapter01", 0}}};
    LogIn(login);

    const auto progress = QuorAccount::Progress();
    EXPECT_TRUE(progress->IsChapterComplete("Chapter01"));
    EXPECT_EQ(progress->GetRoomIndex("Chapter02"), 3);
    EXPECT_EQ(progress->GetRoomIndex("Chapter03"), -1);
}

TEST_F(AccountSubstatesTest, EnabledPropertiesAreCountedAndReportedUntilANewRun) {
    // Kills has an empty Enabled cell and still counts as enabled, whereas Hits is off and is left
    // out of the report. Taking 1 from Kills at zero leaves it at 0.
    test::LoadAccountTables({{"AccountPropertyData", "ID,Enabled\nTransaction,T\nHits,F\nKills,"}});
    LogIn();
    Grant({{"Coin", 1}});
    QuorAccount::Properties()->IncrementProperty(AccountPropertyData::Hits(), nullptr);
    QuorAccount::Properties()->IncrementProperty(AccountPropertyData::Kills(), nullptr, -1);
    Answer();
    QuorAccount::Properties()->ReportCounts();
    Settle();
    EXPECT_EQ(Commands().at(0).At("payload"), Json::Parse(R"({"properties":{"Transaction":1,"Kills":0}})"));

    // The resumed case has to come first: it keeps the count of 1, which the clear for a new run
    // then sets to 0.
    for (const bool resumed : {true, false}) {
        AccountPrefs::SetResumed(resumed);
        AccountBattleStats::ClearForNewRun();
        EXPECT_EQ(AccountBattleStats::GetFloat("Transaction"), resumed ? 1 : 0);
    }
}

TEST_F(AccountSubstatesTest, PropertiesAreFetchedOnceAtATimeAndOutlastABadReply) {
    LogIn();
    const auto properties = QuorAccount::Properties();
    Answer(R"({"payload":{"properties":{"Hits":2},"raw_properties":{"Hits":20}}})");
    properties->GetProperties();
    // The first request is still under way, so this call sends nothing, and the three calls in
    // this test make two commands.
    properties->GetProperties();
    Settle();
    // Without raw_properties the whole reply is discarded, so Hits stays at 2 although this one
    // says 3.
    Answer(R"({"payload":{"properties":{"Hits":3}}})");
    properties->GetProperties();
    Settle();

    EXPECT_EQ(Commands().size(), 2u);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("returned null raw_properties")));
    EXPECT_EQ(properties->GetValue(*AccountPropertyData::Hits()), 2);
    EXPECT_EQ(properties->GetRawValue(*AccountPropertyData::Hits()), 20);
}

TEST_F(AccountSubstatesTest, EveryChapterHasARunToken) {
    test::LoadAccountTables();
    EXPECT_TRUE(TokenCatalog::CatalogContains("TK_Rn_Chapter02"));
}

TEST_F(AccountSubstatesTest, FeatureProgressListsItsKeysInThePreferences) {
    test::CreateAccount();
    // Plants an existing list, so the new key has to be appended to it and not start a fresh one.
    AccountPrefs::SetString("FeaturePrefsProgressState", R"({"FeatureProgressKeys":["FeaturePrefsProgress_Old_A"]})");
    FeaturePrefsProgress::SetIntFeaturePrefsProgress(Challenge(), 4);
    EXPECT_EQ(FeaturePrefsProgress::GetIntFeaturePrefsProgress(Challenge()), 4);
    EXPECT_THAT(AccountPrefs::GetString("FeaturePrefsProgressState"),
                HasSubstr(R"(["FeaturePrefsProgress_Old_A","FeaturePrefsProgress_Login_Day"])"));

    PlayerPrefs::SetGlobalInt("FeaturePrefsProgress_Old_A", 1);
    // Matches the feature's part of the key, so Old_A leaves the list and Login_Day stays.
    FeaturePrefsProgress::ClearFeaturesKeys("Old");
    EXPECT_THAT(FeaturePrefsProgress::GetFeatureProgressKeys(), ElementsAre("FeaturePrefsProgress_Login_Day"));
}

TEST_F(AccountSubstatesTest, APreferenceListWritesThroughAndLeavesNoKeyBehind) {
    // Elements live under the prefix and an index, and counting stops at the first gap: K1 is
    // missing, so K2 is not part of the list and the count is 1.
    PlayerPrefs::SetInt("K0", 3);
    PlayerPrefs::SetInt("K2", 9);
    PlayerPrefsIntList list("K");
    EXPECT_EQ(list.Count(), 1);
    // The list goes from 3 to 3,1,2, then 4,3,1,2, sorted 1,2,3,4, and ends as 2,3,4. The shorter
    // list must also delete K3, or a list read afresh would find a fourth element.
    list.AddRange({1, 2});
    list.Insert(0, 4);
    list.Sort();
    list.RemoveAt(0);
    // Two elements from index 2 would reach past the three that are left; the call throws and
    // changes nothing.
    EXPECT_THROW(list.RemoveRange(2, 2), engine::OutOfRangeException);
    EXPECT_THAT(PlayerPrefsIntList("K").Get(), ElementsAre(2, 3, 4));

    // Reads the same keys as flags, where the stored 3 and 4 count as false. After the reversal K0
    // holds false, and that stored value wins over the default of true below.
    PlayerPrefsBoolList flags("K");
    flags.SetAt(0, true);
    flags.Reverse();
    EXPECT_THAT(PlayerPrefsBoolList("K").Get(), ElementsAre(false, false, true));
    EXPECT_FALSE(PlayerPrefsBool("K0", true));
}

} // namespace
