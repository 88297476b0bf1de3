/*
 * Puts a looping-battles configuration through its hooks and reads back what it leaves in the
 * global debug options, the battle index and the log. Initialize sets the options of the whole
 * run, TryHijackGameStateTransition turns the main menu into a login, and OnGameStateTransition at
 * a login picks the next battle. The first four tests call these hooks by hand. The last one gives
 * the configuration to the director and requests a state, so that the state machine has to reach
 * it by itself.
 */
#include "debug/playtest/play_test_director.h"

#include "app/states/game_state_manager.h"
#include "core/options/hlogs_debug_options.h"
#include "core/options/quor_debug_options.h"
#include "core/tasks/task_manager.h"
#include "core/time/time_scale_manager.h"
#include "debug/playtest/so_play_test_config.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"
#include "support/parked_state.h"

namespace {

using Config = SOPlayTestConfigLoopingBattles;
using FrameRateCap = QualitySettingData::FrameRateCap;

class PlayTests : public EngineTest {
protected:
    // The name matters, since the error of an empty list and the director's hijack message both
    // quote it. An empty vector is accepted here and shows up as a fault at the login.
    static Ref<Config> MakeConfig(std::vector<Config::BattleConfig> battles) {
        const auto config = New<Config>();
        config->SetName("LoopingBattles");
        config->SetBattleConfigs(std::move(battles));
        return config;
    }
    /// Runs a routine that never waits to its end.
    static void Run(Routine routine) { Core::TaskManager::Instance()->CreateTask(std::move(routine))->Start(); }
};

TEST_F(PlayTests, OnlyTheMainMenuIsTakenToALoginWithoutContext) {
    const Ref<Config> config = MakeConfig({{"Chapter01"}});
    for (const GameState state :
         {GameState::Login, GameState::Battle, GameState::Sandbox, GameState::Profiling, GameState::AccountLink}) {
        // Starts at Login so that the None expected below must have been written by the refusing
        // call. Starting at None, the check would also pass if the call left the variable alone.
        GameState hijacked = GameState::Login;
        Ref<Object> context = New<Object>();
        EXPECT_FALSE(config->TryHijackGameStateTransition(state, nullptr, hijacked, context)) << EnumName(state);
        EXPECT_EQ(hijacked, GameState::None);
    }
    GameState hijacked = GameState::None;
    // A real object goes in, so the empty reference checked afterwards shows that the steal drops
    // the main menu's context.
    Ref<Object> context = New<Object>();
    EXPECT_TRUE(config->TryHijackGameStateTransition(GameState::MainMenu, New<Object>(), hijacked, context));
    EXPECT_EQ(hijacked, GameState::Login);
    EXPECT_FALSE(context);
    EXPECT_THAT(
        TakeInfos(),
        testing::Contains(testing::HasSubstr("[TryHijackGameStateTransition] - Stealing state [MainMenu] to [Login]")));
    // Neither Initialize nor a login transition has run on this configuration, so the option is
    // expected from the steal itself.
    EXPECT_TRUE(QuorDebugOptions::SkipToBattle.IsSet());
}

TEST_F(PlayTests, EachLoginSetsUpTheNextBattleAndTheListWrapsAround) {
    const Ref<Config> config = MakeConfig({{"Chapter01", "High", FrameRateCap::Capped30},
                                           {"Chapter02", "Low", FrameRateCap::Capped60},
                                           {"ChapterElites", "Mid", FrameRateCap::Off}});
    Run(config->Initialize());
    std::vector<std::string> chapters;
    // Four logins over three battles: the index goes 0, 1, 2, 0 and ends at 1, because it names
    // the battle that the next login will set up, not the one just set up.
    for (int login = 0; login < 4; ++login) {
        Run(config->OnGameStateTransition(GameState::Login, nullptr));
        chapters.push_back(DebugOption::GetArg(QuorDebugOptions::BattleTestChapter));
        // The second login has set up the second battle, so the options carry Low and the cap by
        // its enumerator name, as text.
        if (login == 1) {
            EXPECT_EQ(DebugOption::GetArg(QuorDebugOptions::QualityOverride), "Low");
            EXPECT_EQ(DebugOption::GetArg(QuorDebugOptions::QualityFrameRateCap), "Capped60");
        }
    }
    EXPECT_EQ(chapters, (std::vector<std::string>{"Chapter01", "Chapter02", "ChapterElites", "Chapter01"}));
    EXPECT_EQ(config->BattleIndex(), 1);
    // A battle's own loading sets nothing up.
    Run(config->OnGameStateTransition(GameState::Battle, nullptr));
    EXPECT_EQ(config->BattleIndex(), 1);
}

TEST_F(PlayTests, StartingSetsTheOptionsOfTheConfiguration) {
    // Both options are set first, so the checks below can tell that Initialize clears them from
    // their having been clear before.
    QuorDebugOptions::ForceBuildBundleVersion.Set();
    QuorDebugOptions::OpenCheatMenuOnBoot.Set();
    Run(MakeConfig({{"Chapter01"}})->Initialize());
    EXPECT_FALSE(QuorDebugOptions::ForceBuildBundleVersion.IsSet());
    EXPECT_FALSE(QuorDebugOptions::OpenCheatMenuOnBoot.IsSet());
    EXPECT_TRUE(HLogsDebugOptions::HLogsDisabled.IsSet());
    EXPECT_TRUE(QuorDebugOptions::TutorialSkipAll.IsSet());
    EXPECT_TRUE(QuorDebugOptions::PlayerInvincible.IsSet());
    EXPECT_TRUE(QuorDebugOptions::DefaultSeed.IsSet());
    EXPECT_THAT(TakeInfos(), testing::Contains(testing::HasSubstr("SO PlayTest Config Initialize\nm_DisableHlogs: "
                                                                  "True\nm_SkipTutorial: True")));
}

TEST_F(PlayTests, AnEmptyBattleListIsReportedAndTheLoginGoesOn) {
    const Ref<Config> config = MakeConfig({});
    Run(config->OnGameStateTransition(GameState::Login, nullptr));
    // ElementsAre asks for this one error and no other, and the index stays at 0 as there is
    // nothing to move on to.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("[PlayTest] LoopingBattles has no battle to configure"));
    EXPECT_EQ(config->BattleIndex(), 0);
}

TEST_F(PlayTests, TheStateMachineFollowsTheDirectorInPlaceOfTheMainMenu) {
    engine::SceneObject::Create("TimeScale")->AddComponent<Core::TimeScaleManager>();
    const Ref<GameStateManager> manager = GameStateManager::Create();
    // Both states get a transition that records its entry, so either could be entered and the
    // flags tell which one was.
    const auto mainMenu = New<test::ParkedTransition>(GameState::MainMenu);
    const auto login = New<test::ParkedTransition>(GameState::Login);
    manager->SetTransition(mainMenu);
    manager->SetTransition(login);
    // The director must hold the configuration before the request goes out, since the request for
    // the main menu is what it hijacks.
    Run(Director::GetOrCreate<PlayTestDirector>()->Initialize(MakeConfig({{"Chapter01"}})));

    GameStateManager::RequestState(GameState::MainMenu);
    ASSERT_TRUE(StepUntil([&] { return login->Entered; }, 5));
    EXPECT_FALSE(mainMenu->Entered);
    EXPECT_EQ(GameStateManager::GetGameState(), GameState::Login);
    EXPECT_THAT(TakeInfos(), testing::Contains(testing::HasSubstr(
                                 "[DataVariantDirector] Play Test LoopingBattles has hijacked game state change")));
}

} // namespace
