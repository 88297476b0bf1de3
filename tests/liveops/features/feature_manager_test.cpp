/*
 * Checks how a feature's status follows from its table row, the account's age and its keys, and
 * what an unlock sends out. Load fills the tables, makes the account, binds a listener to three
 * kinds of message and takes the manager. EnterHub then routes the state change on which statuses
 * are evaluated, so a test must alter the clock, a key or a row before that call and read the
 * status after it. The first evaluation announces less than later ones do, so the number of calls
 * matters too.
 */
#include "liveops/features/feature_manager.h"

#include "account/account_inventory.h"
#include "analytics/model/analytics_message.h"
#include "core/player_prefs.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/time.h"
#include "support/account_test.h"
#include "support/analytics.h"
#include "support/tables.h"

using Status = FeatureTokenData::FeatureStatus;

namespace {

// Rows need all seven fields, hence their trailing comma when DeprecatedID is empty. FeatureStatus
// is the row's default status.
const std::string Header = "ID,Enabled,ConditionType,FeatureStatus,ConditionKey,ConditionValue,DeprecatedID\n";

/// Counts what an unlock sends out.
struct Listener : virtual Object {
    void OnAnalytics(const FeatureMessageData& data) { Analytics.push_back(data.FeatureKey); }
    // Counts a claim of any token, including one that a test routes itself, so such a test must
    // reset the count before it checks it.
    void OnClaim(const AccountMessage::ClaimData&) { ++Claims; }
    void OnChange(const FeatureMessageData& data) {
        Changes.push_back(data.FeatureKey + " " + engine::ToString(data.Status));
    }

    std::vector<std::string> Analytics;
    int Claims = 0;
    std::vector<std::string> Changes;
};

struct FeatureManagerTest : EngineTest {
    // A test that needs other columns passes its own header, and its rows must then follow that
    // one. The listener is bound before the manager is asked for, so that it hears whatever the
    // manager sends from then on.
    void Load(const std::string& rows, const Inventory& items = {}, const std::string& header = Header) {
        test::LoadAccountTables({{"FeatureTokenData", header + rows}});
        test::CreateAccount(items);
        AnalyticsMessage::RegisterAction(AnalyticsMessage::Type::FeatureStatusUnlocked,
                                         Bind(m_Listener.Get(), &Listener::OnAnalytics));
        AccountMessage::RegisterAction(AccountMessage::Type::AccountTokenClaimed,
                                       Bind(m_Listener.Get(), &Listener::OnClaim));
        FeatureMessage::RegisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                       Bind(m_Listener.Get(), &Listener::OnChange));
        m_Manager = FeatureManager::Instance();
    }

    /// As a change of state into the hub begins.
    static void EnterHub() {
        GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart,
                                New<GameStateMessage::StateChange>(GameState::MainMenu, GameState::Login, nullptr));
    }

    // Moves add up, as each starts from the current reading.
    static void MoveClock(std::chrono::seconds time) { engine::Time::SetUtcNow(engine::Time::UtcNow() + time); }

    // None is the fallback for a feature without a stored status, so this can't tell such a
    // feature from one whose stored status is None. Tests that care pass another fallback to
    // GetCurStatus.
    Status StatusOf(std::string_view id) const { return m_Manager->GetCurStatus(id, Status::None); }

    const Ref<Listener> m_Listener = New<Listener>();
    Ref<FeatureManager> m_Manager;
};

TEST_F(FeatureManagerTest, DaysAreWholeDaysOfTheAccount) {
    Load("FtTk_Old,T,Days,Locked,,3,\n");
    // One second short of 72 hours is two whole days, and the row asks for three. The second added
    // afterwards completes the third day.
    MoveClock(std::chrono::hours(72) - std::chrono::seconds(1));
    EnterHub();
    EXPECT_EQ(StatusOf("FtTk_Old"), Status::Locked);
    MoveClock(std::chrono::seconds(1));
    EnterHub();
    EXPECT_EQ(StatusOf("FtTk_Old"), Status::Unlocked);
}

TEST_F(FeatureManagerTest, AConditionOfAKindThisBuildDoesNotKnowGivesNoStatus) {
    // Both rows ask for at least zero keys, which an account without any meets. The condition type
    // changed below is therefore what sets their results apart.
    Load("FtTk_Later,T,KeyCGreaterEqual,Locked,Key_Shop,0,\nFtTk_Shop,T,KeyCGreaterEqual,Locked,Key_Shop,0,\n");
    // The table refuses a kind it does not know; a row of a newer table that came another way holds its number.
    engine::ReadJson(engine::Json::Parse(R"({"m_ConditionType":9})"),
                     engine::Value::Of(*FeatureTokenDB::Get("FtTk_Later")), engine::ReadOptions::Tolerant());
    EnterHub();
    // The fallback Hidden would come back if no status were stored, so None shows that the row was
    // evaluated.
    EXPECT_EQ(m_Manager->GetCurStatus("FtTk_Later", Status::Hidden), Status::None) << "not the row's Locked";
    EXPECT_EQ(m_Manager->GetCurStatus("FtTk_Shop", Status::Hidden), Status::Unlocked);
}

TEST_F(FeatureManagerTest, AnUnlockOnALaterChangeIsAnnouncedAndClaimedOnce) {
    // With no Key_Shop held, the first condition (at least 1) fails and the second (fewer than 1)
    // holds.
    Load("FtTk_Shop,T,KeyCGreaterEqual,Locked,Key_Shop,1,\nFtTk_Free,T,KeyCLess,Locked,Key_Shop,1,\n");
    EXPECT_FALSE(m_Manager->IsUnlocked(FeatureTokenDB::Get("FtTk_Shop")));
    EnterHub();
    // The first evaluation announces no change, but reports and claims what is already met.
    EXPECT_EQ(StatusOf("FtTk_Shop"), Status::Locked);
    EXPECT_EQ(StatusOf("FtTk_Free"), Status::Unlocked);
    EXPECT_THAT(m_Listener->Analytics, testing::ElementsAre("FtTk_Free"));
    EXPECT_EQ(m_Listener->Claims, 1);
    EXPECT_TRUE(m_Listener->Changes.empty());

    // The key count goes from 0 to 1. That meets FtTk_Shop's condition and ends FtTk_Free's, as 1
    // is not less than 1. The listener hears this claim too, hence the reset that follows.
    AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed, AccountMessage::ClaimData("Key_Shop", 1));
    m_Listener->Analytics.clear();
    m_Listener->Claims = 0;
    // The first entry unlocks FtTk_Shop. The second must add nothing, so the counts of one below
    // cover both.
    EnterHub();
    EnterHub();
    EXPECT_EQ(StatusOf("FtTk_Shop"), Status::Unlocked);
    EXPECT_THAT(m_Listener->Analytics, testing::ElementsAre("FtTk_Shop"));
    EXPECT_EQ(m_Listener->Claims, 1);
    EXPECT_THAT(m_Listener->Changes, testing::ElementsAre("FtTk_Shop Unlocked"));
    // The claim puts the feature's own token into the inventory, where a later launch can find it.
    EXPECT_TRUE(QuorAccount::Inventory()->HasKey("FtTk_Shop"));
    // What is unlocked stays so, even when its condition no longer holds.
    EXPECT_EQ(StatusOf("FtTk_Free"), Status::Unlocked);
}

TEST_F(FeatureManagerTest, ATokenHeldAtLaunchUnlocksSilently) {
    // The account holds no Key_Shop, so no condition here is met. FtTk_Shop is unlocked by its
    // token in the inventory, and FtTk_Carried by the status saved under its DeprecatedID.
    Load(
        "FtTk_Shop,T,KeyCGreaterEqual,Locked,Key_Shop,1,\nFtTk_Carried,T,KeyCGreaterEqual,Locked,Key_Shop,1,OldShop\n"
        "FtTk_Off,F,KeyCGreaterEqual,Unlocked,Key_Shop,1,\n",
        {{"FtTk_Shop", 1}});
    // The saved name is "Feature_" followed by the DeprecatedID. It must be in place before the
    // first evaluation.
    PlayerPrefs::SetString("Feature_OldShop", "Unlocked");
    EnterHub();
    EXPECT_EQ(StatusOf("FtTk_Shop"), Status::Unlocked);
    EXPECT_EQ(StatusOf("FtTk_Carried"), Status::Unlocked);
    // Only the disabled row, whose default is Unlocked, reports; it does so at every evaluation.
    EXPECT_THAT(m_Listener->Analytics, testing::ElementsAre("FtTk_Off"));
    EXPECT_TRUE(m_Listener->Changes.empty());
    // Only the carried-over status claims its token.
    EXPECT_EQ(m_Listener->Claims, 1);

    // A disabled row never enters the map, and answers its default.
    EXPECT_TRUE(m_Manager->IsUnlocked(FeatureTokenDB::Get("FtTk_Off")));
    // Asked by ID, a feature outside the map gives the caller's fallback and not the row's
    // Unlocked, unlike IsUnlocked above.
    EXPECT_EQ(m_Manager->GetCurStatus("FtTk_Off", Status::Locked), Status::Locked);
}

TEST_F(FeatureManagerTest, AnUnlockIsReportedWithTheRowsAnalyticsNames) {
    test::StartAnalytics();
    Load("FtTk_Shop,T,KeyCGreaterEqual,Locked,Key_Shop,1,store,chapter1_room3\n", {},
         "ID,Enabled,ConditionType,FeatureStatus,ConditionKey,ConditionValue,AnalyticsID,AnalyticsRequirment\n");
    AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed, AccountMessage::ClaimData("Key_Shop", 1));
    EnterHub();
    const std::vector<engine::Json> sent = test::SentEvents("feature_unlocked");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].At("s__feature_unlocked"), "store");
    EXPECT_EQ(sent[0].At("s__feature_requirement"), "chapter1_room3");
    EXPECT_EQ(sent[0].At("f__feature_availability"), -1);

    // No row has this ID, so nothing is sent. SentEvents still holds the earlier event, which is
    // why the count stays at one.
    AnalyticsMessage::Route(AnalyticsMessage::Type::FeatureStatusUnlocked,
                            New<FeatureMessageData>("FtTk_Nothing", Status::Unlocked));
    EXPECT_EQ(test::SentEvents("feature_unlocked").size(), 1u);
}

TEST(FeatureTokenValidation, ABadConditionIsReportedForItsRow) {
    struct Case {
        std::string Row;
        std::string Error;
    };
    const Case cases[] = {
        {"FtTk_A,T,Days,Locked,,three,", "FtTk_A : ValueForVisible and ValueForUnlocked should be set as Integer."},
        {"FtTk_A,T,TavorinBuild,Locked,,,", "token of type :TavorinBuild can not have empty condition value!"},
        {"FtTk_A,T,TavorinBuild,Locked,,2,", "condition value is not a valid boolean value!"},
        {"FtTk_A,T,Room,Locked,Nowhere,2,", "Room : ConditionKey Nowhere for Type Room is Incorrect."},
        {"FtTk_A,T,KeyCEqual,Locked,,2,", "KeyCEqual : ConditionKey  for Type Inventory Key is Empty."},
        {"FtTk_A,T,KeyCEqual,Locked,Key_Nothing,2,",
         "KeyCEqual : ConditionKey Key_Nothing for Type Inventory Key is Incorrect."},
    };
    // Each row is validated in a table of its own, so an expected message can't come from another
    // case.
    for (const Case& test : cases) {
        EXPECT_THAT(test::ValidateTables({{"FeatureTokenData", Header + test.Row}}), testing::HasSubstr(test.Error))
            << test.Row;
    }
}

} // namespace
