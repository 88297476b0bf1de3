/*
 * Checks how account state moves between a server login, memory and the stored preferences: what a
 * login replaces, when changes are flushed, and what becomes of stored text that cannot be read.
 * Sub-states are stored as JSON under keys that begin with the account id, such as
 * user-1.AccountPrefs, while the account record has a key of its own. The AccountRootTest cases
 * first make an account, apart from the one that checks access without it; the AccountRecordTest
 * cases work on the record alone.
 */
#include "account/account_message.h"
#include "account/account_record.h"
#include "account/account_session.h"
#include "account/prefs/account_prefs.h"
#include "core/build_config.h"
#include "core/player_prefs.h"
#include "engine/storage/preferences.h"
#include "support/account_test.h"

using engine::Json;
using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Not;

namespace {

using AccountRootTest = AccountTest;
using AccountRecordTest = EngineTest;

// Reads the stored text and not the live object, so a change that was never saved fails the
// comparison.
Json Stored(std::string_view key) {
    return Json::Parse(PlayerPrefs::GetGlobalString(key));
}

void SetRecord(std::string id, std::string password) {
    AccountRecordDirector::Instance()->SetAccountRecord(std::move(id), std::move(password), true, 5, "1.0", 2, false);
}

TEST_F(AccountRootTest, ALoginReplacesServerStateAndKeepsDeviceState) {
    // Both texts are planted before the login under the keys it will use. The inventory belongs to
    // the server, so Old disappears and Coin 7 takes its place; the preferences belong to the
    // device, so Seen is still 4.
    PlayerPrefs::SetGlobalString("user-1.AccountInventory", R"({"Inventory":{"Old":1}})");
    PlayerPrefs::SetGlobalString("user-1.AccountPrefs", R"({"ints":{"Seen":4}})");
    LogIn(test::MakeLogin({{"Coin", 7}}));

    EXPECT_TRUE(Service().IsSessionActive());
    EXPECT_EQ(AccountPrefs::GetInt("Seen"), 4);
    EXPECT_EQ(Stored("user-1.AccountInventory"), Json::Parse(R"({"m_Timestamp":1700000000,"Inventory":{"Coin":7}})"));
    EXPECT_EQ(Stored("CurrentAccountKey"),
              Json::Parse(R"({"m_ID":"user-1","server_validation_fail_count":0,"creation_ts":1700000000})"));
    EXPECT_FALSE(PlayerPrefs::HasGlobalKey("NewUser.AccountInventory"));
}

TEST_F(AccountRootTest, FlushesOnceInAFrameWithChangesAndNeverWithout) {
    test::CreateAccount();
    // Lets the changes from creating the account flush before the counter is attached, or they
    // would be counted below.
    Step();
    static int flushes = 0;
    // The handler hears of more than one stage, so only After is counted and one flush adds
    // exactly 1.
    engine::Preferences::Flushing() +=
        [](engine::Preferences::FlushStage stage) { flushes += stage == engine::Preferences::FlushStage::After; };
    // Zero for a key that does not exist is no change: nothing is flushed, and the key is absent
    // from the stored ints below.
    AccountPrefs::SetInt("Unchanged", 0);
    Step(3);
    EXPECT_EQ(flushes, 0);

    // Three changes to two sub-states within one frame share a flush. The bool and the int may
    // both be named Key, because each type has its own table.
    AccountPrefs::SetBool("Key", true);
    AccountPrefs::SetInt("Key", 2);
    QuorAccount::Inventory()->Dirty();
    Step(3);
    EXPECT_EQ(flushes, 1);
    Json prefs = Stored("user-1.AccountPrefs");
    prefs.Remove("m_Timestamp");
    EXPECT_EQ(prefs, Json::Parse(R"({"strings":{},"ints":{"Key":2},"floats":{},"bool":{"Key":true}})"));
}

TEST_F(AccountRootTest, AReconnectRegistersANewAccountButRefusesAnother) {
    Core::BuildConfig::Current().IsRelease = true;
    test::LoadAccountTables();
    const auto account = Director::GetOrCreate<QuorAccount>();
    // Set before the server has named the account, so the value must move to user-1 when the login
    // registers it.
    AccountPrefs::SetInt("Seen", 4);
    Step();
    account->UpdateFromServer(test::MakeLogin());
    Step();
    EXPECT_EQ(Stored("user-1.AccountPrefs").At("ints").At("Seen"), Json(4));

    const auto other = test::MakeLogin();
    other->user.user_id = "user-2";
    account->UpdateFromServer(other);
    // The second login names another id, so it is refused with an error and user-1 stays in place.
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("we logged into the wrong account user-2")));
    EXPECT_EQ(QuorAccount::User()->ID(), "user-1");
}

TEST_F(AccountRootTest, KeepsEveryUnreadableTextBeforeReplacingIt) {
    Core::BuildConfig::Current().IsRelease = true;
    const auto account = test::CreateAccount();
    // The repeated text is not copied twice: three failed loads leave {first as unreadable-1 and
    // {second as unreadable-2. Each load also replaces the stored text with empty preferences,
    // which is why the copy has to come first.
    for (const char* text : {"{first", "{first", "{second"}) {
        PlayerPrefs::SetGlobalString("user-1.AccountPrefs", text);
        account->InitializeFromDisk(false);
        EXPECT_THAT(TakeErrors(), Contains(HasSubstr(std::string("Failed to deserialize state \n") + text)));
        EXPECT_EQ(Stored("user-1.AccountPrefs").At("ints").Size(), 0u);
    }
    EXPECT_EQ(PlayerPrefs::GetGlobalString("user-1.AccountPrefs.unreadable-1"), "{first");
    EXPECT_EQ(PlayerPrefs::GetGlobalString("user-1.AccountPrefs.unreadable-2"), "{second");
}

TEST_F(AccountRootTest, NothingCanBeReadBeforeTheLogin) {
    EXPECT_THROW(QuorAccount::User(), engine::ArgumentNullException);
    EXPECT_THROW(QuorAccount::Session(), engine::ArgumentNullException);
    EXPECT_THROW(AccountPrefs::SetInt("Key", 1), engine::ArgumentNullException);
    EXPECT_THROW(AccountInventoryQuery().GetCurrentQuantity("Coin"), DirectorNotAvailableException<AccountInventory>);
}

TEST_F(AccountRecordTest, ThePasswordSurvivesARestartWithoutBeingStoredOrLoggedInTheClear) {
    SetRecord("user-1", "very-secret");
    // Drops the copy in memory, so the next access has to read the record from the preferences.
    Director::Destroy<AccountRecordDirector>();

    EXPECT_EQ(AccountRecordDirector::Record()->Password(), "very-secret");
    EXPECT_EQ(Stored("AccountRecordHandler`1").At("m_AccountID"), Json("user-1"));
    EXPECT_THAT(PlayerPrefs::GetGlobalString("AccountRecordHandler`1"), Not(HasSubstr("very-secret")));
    EXPECT_THAT(TakeInfos(), Each(Not(HasSubstr("very-secret"))));

    AccountRecordDirector::Instance()->ClearAccountRecord();
    EXPECT_THROW(AccountRecordDirector::Record()->Password(), engine::InvalidOperationException);
}

TEST_F(AccountRecordTest, AnEmptyPasswordKeepsOnlyThatOfTheSameAccount) {
    Core::BuildConfig::Current().IsRelease = true;
    SetRecord("user-1", "very-secret");
    // With the same id, an empty password leaves the known one in place.
    SetRecord("user-1", "");
    EXPECT_EQ(AccountRecordDirector::Record()->Password(), "very-secret");

    // With a new id the old password must go, or user-2 would be paired with the password of
    // user-1.
    SetRecord("user-2", "");
    EXPECT_NE(AccountRecordDirector::Record()->Password(), "very-secret");
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Assigning a null password")));
}

TEST_F(AccountRecordTest, ARecordThatThisDeviceCannotDecipherIsKept) {
    // Valid JSON with an id, but a password that cannot be deciphered here. The record as a whole
    // then counts as absent, and its exact text is kept under another key.
    const std::string text = R"({"m_AccountID":"user-1","m_Password":"from-another-device"})";
    PlayerPrefs::SetGlobalString("AccountRecordHandler`1", text);

    EXPECT_FALSE(AccountRecordDirector::Record()->HasLocal());
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Failed to deserialize json")));
    EXPECT_EQ(PlayerPrefs::GetGlobalString("AccountRecordHandler`1.unreadable-1"), text);
}

} // namespace
