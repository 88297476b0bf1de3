/*
 * Checks which news rows the NewsManager picks, which of them a query returns for its source
 * (login, menu button or end of a battle), and how a row changes once it has been seen. The picked
 * rows are those that have not expired and whose requirement is met. Queries leave state behind,
 * namely the count of battles and the template a row uses, so their order within a test matters.
 */
#include "liveops/news/news_manager.h"
#include "account/prefs/account_prefs.h"
#include "data/values/global_tunables.h"
#include "liveops/mail/mail_commands.h"
#include "liveops/news/news_requirement_data.h"
#include "support/account_test.h"
#include "support/engine_test.h"

// Rows expire in 2099 but "Old", which expired in 2020; "Hidden" needs a requirement that is never met.
namespace {

constexpr const char* News =
    R"(ID,Type,ShowInMenu,LoginPopup,PostBattleShowCount,GlobalDisplayPriority,ExpiryTime,RequirementID,FullscreenTemplatePrefabName,MenuTemplatePrefabName
Login,,F,T,0,5,2099-01-01T00:00:00,,Full,Menu
Every3,,T,F,3,0,2099-01-01T00:00:00,News_Always,Full,Menu
Every1,,T,F,1,0,2099-01-01T00:00:00,,Full,Menu
Old,,T,T,1,0,2020-01-01T00:00:00,,Full,Menu
Hidden,,T,T,1,0,2099-01-01T00:00:00,News_Never,Full,Menu
Notes,Update,F,T,0,0,2099-01-01T00:00:00,,Full,Menu)";
constexpr const char* Requirements = R"(ID,Type,Variable01,Variable02
News_Always,AlwaysTrue,,
News_Never,Not,News_Always,)";

struct NewsManagerTest : EngineTest {
    void SetUp() override {
        test::LoadAccountTables({{"NewsData", News}, {"NewsRequirementData", Requirements}});
        test::CreateAccount();
        // The manager is taken last, so that the tables and the account are in place before it
        // picks its rows.
        m_News = Director::GetOrCreate<NewsManager>();
    }

    std::vector<std::string> Query(CarouselInfoSource source) const {
        std::vector<std::string> ids;
        for (const auto& info : m_News->GetInfo(New<CarouselInfoContext>(source, "na"))) ids.push_back(info->ID());
        return ids;
    }

    Ref<NewsManager> m_News;
};

TEST_F(NewsManagerTest, ExpiredRowsAndUnmetRequirementsAreLeftOutAndEachSourceHasItsRows) {
    std::vector<std::string> chosen;
    for (const auto& row : m_News->Chosen()) chosen.push_back(row->ID());
    EXPECT_EQ(chosen, (std::vector<std::string>{"Login", "Every3", "Every1", "Notes"}));
    EXPECT_EQ(Query(CarouselInfoSource::OnLogin), (std::vector<std::string>{"Login", "Notes"}));
    // The template follows the source of the query that returned the row, so it is read after that
    // query.
    EXPECT_EQ(m_News->Chosen()[0]->PrefabName(), "Full");
    EXPECT_EQ(Query(CarouselInfoSource::OnButtonClick), (std::vector<std::string>{"Every3", "Every1"}));
    EXPECT_EQ(m_News->Chosen()[1]->PrefabName(), "Menu") << "the same row takes the menu's template";
}

TEST_F(NewsManagerTest, ARowWithAShowCountOfThreeComesOnTheThirdAndSixthQueries) {
    std::vector<int> every3;
    for (int query = 1; query <= 6; ++query) {
        // Each call counts as one battle, so the loop asks just once per round. A count of 3 lets
        // the row through when the query number divides by 3, and a count of 1 lets it through
        // every time.
        const auto ids = Query(CarouselInfoSource::OnPostBattle);
        EXPECT_TRUE(std::ranges::count(ids, "Every1") == 1) << "query " << query;
        if (std::ranges::count(ids, "Every3")) every3.push_back(query);
        EXPECT_FALSE(std::ranges::count(ids, "Login")) << "a count of 0 never comes";
    }
    EXPECT_EQ(every3, (std::vector<int>{3, 6}));
}

TEST_F(NewsManagerTest, AnUnseenArticleSortsByTheTunableUntilItsPageHasBeenShown) {
    const Ref<NewsData> login = m_News->Chosen()[0];
    EXPECT_EQ(login->GlobalDisplayPriority(), GlobalTunableDB::GetInt("UnseenNewsDisplayPriority", 0));
    // Until this call the row's own priority of 5 is held back. The seen flag is stored in the
    // preferences under the row's ID.
    login->MarkSeen();
    EXPECT_EQ(login->GlobalDisplayPriority(), 5);
    EXPECT_TRUE(AccountPrefs::GetBool("Login_NewsSeen"));
}

TEST_F(NewsManagerTest, TheUpdateNotesShowOnlyWithATitleOrABody) {
    const auto notes = Cast<NewsUpdateData>(m_News->Chosen()[3]);
    ASSERT_TRUE(notes);
    Harnvik::Mail::MailMessageServer reply;
    EXPECT_FALSE(notes->TrySetup(reply));
    // The body alone is enough; the title stays unset.
    reply.Content = "Fixes";
    EXPECT_TRUE(notes->TrySetup(reply));
    EXPECT_EQ(notes->ContentLoc(), "Fixes");
}

TEST_F(NewsManagerTest, TwoUpdateRowsFailTheTablesValidation) {
    // Loading takes both rows; it is OnDataValidate that applies the limit of one and returns its
    // message as text.
    test::LoadAccountTables(
        {{"NewsData", "ID,Type,ExpiryTime\nA,Update,2099-01-01T00:00:00\nB,Update,2099-01-01T00:00:00"},
         {"NewsRequirementData", Requirements}});
    EXPECT_EQ(NewsDB::Instance()->OnDataValidate(),
              "More than one instance of 'NewsUpdateData' were found. There can only be one of these.");
}

} // namespace
