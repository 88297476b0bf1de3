/*
 * Plays a location's narrative scene through the menu manager and checks when it closes, which
 * analytics it sends and whether the account counts it as seen. One test lets a real scene run out
 * its time; the other breaks both asset names so that nothing can load. In both cases the menu
 * must end by itself and the cinematic must not be offered again.
 */
#include "tutorial/battle/narrative_menu.h"

#include "account/prefs/account_prefs.h"
#include "support/account_test.h"
#include "support/analytics.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "ui/menus/menu_manager.h"

namespace {

/// The starter location, whose scene plays in the hub; the hub itself is not loaded.
class NarrativeMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::LoadAccountTables();
        test::CreateAccount();
        test::StartAnalytics();
        test::StartContent();
        m_Location = LocationDB::Get("Highlands");
        ASSERT_TRUE(Menus()->TryGetMenu(m_Menu));
    }

    Ref<LocationData> m_Location;
    Ref<NarrativeMenu> m_Menu;
};

TEST_F(NarrativeMenuTest, AScenePlaysItsLengthAndIsSeenOnce) {
    ASSERT_TRUE(AccountPrefs::CanShowCinematic(*m_Location, GameState::MainMenu));
    Menus()->OpenMenu<NarrativeMenu>(m_Location);
    // Three seconds is well inside the scene, so the menu is still open; the ten seconds added
    // below carry it past its end.
    StepFor(3.0f);
    EXPECT_TRUE(m_Menu->IsOpen());
    EXPECT_EQ(m_Menu->SceneID(), "HighlandsCinematicChapter1");
    EXPECT_EQ(test::SentEvents("narrative_scene_started").size(), 1u);
    // The skip needs a first tap, and shows only a moment later.
    m_Menu->SkipSequence();
    EXPECT_TRUE(m_Menu->IsOpen()) << "not armed yet";
    StepFor(10.0f);
    EXPECT_FALSE(m_Menu->IsOpen()) << "its time is up";
    const auto ended = test::SentEvents("narrative_scene_ended");
    ASSERT_EQ(ended.size(), 1u);
    // A status of "completed" also shows that the early skip was dropped and not kept for later.
    EXPECT_EQ(ended[0].At("s__narrative_scene_status").AsString(), "completed");
    EXPECT_FALSE(AccountPrefs::CanShowCinematic(*m_Location, GameState::MainMenu));
}

TEST_F(NarrativeMenuTest, WithoutAnySceneToLoadItClosesAtOnceAndStillCountsAsSeen) {
    // Both names have to be broken: with only the location's scene missing, the menu could still
    // fall back to its default asset.
    test::SetField(*m_Menu, "m_DefaultAssetName", std::string("NoSuchScene"));
    test::SetField(*m_Location, "m_NarrativeChapterSO", std::string("NoSuchSceneEither"));
    Menus()->OpenMenu<NarrativeMenu>(m_Location);
    Settle();
    EXPECT_FALSE(m_Menu->IsOpen());
    EXPECT_TRUE(test::SentEvents("narrative_scene_started").empty());
    // An end is reported without a start, because the menu closes before any scene has begun.
    EXPECT_EQ(test::SentEvents("narrative_scene_ended").size(), 1u);
    EXPECT_FALSE(AccountPrefs::CanShowCinematic(*m_Location, GameState::MainMenu));
    Settle();
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("NoSuchSceneEither or fallback NoSuchScene")));
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("No narrative scene named NoSuchSceneEither")));
}

} // namespace
