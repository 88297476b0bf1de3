/*
 * Plays the starter splash screen in simulated time and looks up scene objects by name to see
 * which panel or tip is showing. Tips depend on the loaded tables, so the second test loads these
 * while the screen is already up.
 */
#include <set>

#include "app/loading/loading_screen_behaviour.h"
#include "app/loading/splash_screen_player.h"
#include "engine/base/exception.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/tables.h"
#include "support/ui.h"

namespace {

using engine::SceneObject;

class LoadingTest : public EngineTest {
protected:
    // Gives an empty text both when the tip object does not exist and when it shows nothing.
    static std::string Tip() {
        const Ref<SceneObject> tip = SceneObject::Find("Tip/Text");
        return tip ? tip->GetComponent<engine::Text>()->GetText() : "";
    }

    const Ref<SplashScreenPlayer> m_Player =
        test::InstantiateStarter("SplashScreenPlayer")->GetComponent<SplashScreenPlayer>();
};

TEST_F(LoadingTest, PanelsFollowEachOtherAndASecondPlaylistIsDropped) {
    EXPECT_FALSE(SceneObject::Find("Cover"));
    m_Player->PlayList(test::LoadStarterAsset<SplashScreenPlaylist>("TavorinPlaylist"));
    // Asked for while the playlist is running, this transition is dropped.
    m_Player->PlayTransition();
    EXPECT_TRUE(SplashScreenPlayer::IsPlaying());
    StepFor(0.5f);
    // The player no longer counts as playing although the credit panel stays up for a while
    // longer.
    EXPECT_FALSE(SplashScreenPlayer::IsPlaying());
    EXPECT_TRUE(SceneObject::Find("Credit"));
    EXPECT_FALSE(SceneObject::Find("Status"));

    StepFor(1);
    EXPECT_FALSE(SceneObject::Find("Credit"));
    EXPECT_TRUE(SceneObject::Find("Status"));

    m_Player->Hide();
    StepFor(0.5f);
    EXPECT_FALSE(SceneObject::Find("Cover"));
    m_Player->PlayTransition();
    // A single child shows that the panels from before the hiding are gone.
    EXPECT_EQ(SceneObject::Find("Panels")->GetTransform()->ChildCount(), 1);
    EXPECT_THROW(m_Player->PlayList(nullptr), engine::ArgumentNullException);
}

TEST_F(LoadingTest, TipsWaitForTheTablesAndAllComeBeforeAnyRepeats) {
    m_Player->PlayTransition();
    StepFor(0.5f);
    // Loading tables without any tips must leave the text empty and not fail.
    test::LoadTables({});
    StepFor(0.5f);
    EXPECT_EQ(Tip(), "");

    test::LoadTables({{"LoadingScreenTipsData",
                       "ID,TipLocalizationID,Duration\nA,Tip_Traps,1\nB,Tip_Fusion,1\n"
                       "C,Tip_Energy,1\nD,Tip_Elites,1"}});
    // Well below the tips' duration of 1, so changes come from the taps and not from the clock.
    StepFor(0.2f);
    std::set<std::string> seen;
    for (int tap = 0; tap < 4; ++tap) {
        seen.insert(Tip());
        test::Tap(SceneObject::Find("Status"));
    }
    EXPECT_EQ(seen.size(), 4u);
    // Four tips were collected, each before its tap, so the one showing after the fourth tap has
    // to be a repeat.
    EXPECT_TRUE(seen.contains(Tip()));
    EXPECT_FALSE(seen.contains(""));
}

} // namespace
