/*
 * Checks how debug options get their state and argument from defaults, `PlayerPrefs` and the kind
 * of build. An option is declared under a group and a name; the name forms the keys of its stored
 * state and argument, and the group is how the registry lists it. Tests that depend on the build
 * set its flags before they touch an option, because stored values are read on first use and then
 * kept.
 */
#include "core/options/debug_option.h"

#include "core/build_config.h"
#include "core/options/build_from_menu_debug_options.h"
#include "core/options/core_debug_options.h"
#include "core/options/quor_debug_options.h"
#include "core/player_prefs.h"
#include "data/tables/data_row.h"
#include "engine/base/exception.h"
#include "engine/host/scenario.h"
#include "engine/reflect/register.h"
#include "support/engine_test.h"

namespace {
// The values run against the declared order, so a mix-up of position and number would show.
enum class Spice { Hot = 5, Mild = 1 };
}

QUOR_ENUM(Spice, Hot, Mild);

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Optional;
using Options = QuorDebugOptions;

using DebugOptionTest = EngineTest;

std::vector<std::string> NamesIn(std::string_view group) {
    std::vector<std::string> names;
    for (const DebugOption* option : DebugOption::GetGroupOptions(group)) names.push_back(option->Name());
    return names;
}

TEST_F(DebugOptionTest, AListReadsTheStoreOnceWhenFirstUsed) {
    PlayerPrefs::SetInt("Player Invincible", 2);
    PlayerPrefs::SetInt("Logs Promotions", -1);
    PlayerPrefs::SetString("OverrideArg", " 12 ");
    EXPECT_TRUE(Options::PlayerInvincible.IsSet());

    // The first `IsSet` has read the whole list, so emptying the store changes nothing. A stored 2
    // counts as set and -1 as not set, the blanks around 12 are ignored, and an argument alone
    // does not set its option.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(Options::LogsPromotions.IsSet());
    EXPECT_TRUE(Options::LogsTrees.IsSet());
    EXPECT_EQ(DebugOption::GetInt(Options::OverrideSeed), 12);
    EXPECT_FALSE(Options::OverrideSeed.IsSet());
}

TEST_F(DebugOptionTest, TheAuthoringToolHasItsOwnDefaults) {
    Core::BuildConfig::Current().IsEditor = true;
    // Set by default outside the editor, as the test above shows.
    EXPECT_FALSE(Options::LogsTrees.IsSet());
    EXPECT_TRUE(Options::DataTestGroup.CanShow());
}

TEST_F(DebugOptionTest, AReleaseBuildFollowsTheReleaseSettingUnderItsOwnKeys) {
    Core::BuildConfig::Current().IsRelease = true;
    PlayerPrefs::SetInt("Use Default", 1);
    // The value stored under the plain key is not read, since a release build puts `Release_`
    // before its keys.
    EXPECT_FALSE(Options::DefaultSeed.IsSet());
    Options::DefaultSeed.Set();
    EXPECT_TRUE(Options::DefaultSeed.IsSet());

    Options::PlayerInvincible.Set();
    // The call stored a 1, yet the build holds this option off, just as it holds the opt-in below
    // on.
    EXPECT_FALSE(Options::PlayerInvincible.IsSet());
    EXPECT_EQ(PlayerPrefs::GetInt("Release_Player Invincible"), 1);
    BuildFromMenuDebugOptions::AnalyticsAutoOptIn.Clear();
    EXPECT_TRUE(BuildFromMenuDebugOptions::AnalyticsAutoOptIn.IsSet());
}

TEST_F(DebugOptionTest, AScenarioStopsAtAnOptionThatTheBuildFixes) {
    Core::BuildConfig::Current().IsRelease = true;
    const auto play = [](std::string_view text) {
        engine::Scenario scenario("test", text);
        // The scenario and the engine step in turn until the scenario is over; the verdict is
        // empty when nothing failed.
        for (scenario.Step(); !scenario.IsOver(); scenario.Step()) Step();
        return scenario.Verdict();
    };
    EXPECT_THAT(play("option \"Player Invincible\" on"), Optional(HasSubstr("cannot be turned on in this build")));
    EXPECT_FALSE(Options::PlayerInvincible.IsSet());
    EXPECT_EQ(play("option \"Use Default\" on"), std::nullopt) << "a release build leaves this one to be set";
    EXPECT_TRUE(Options::DefaultSeed.IsSet());
}

TEST_F(DebugOptionTest, TheRegistryFindsUnusedListsAndSortsWithoutRegardToCase) {
    EXPECT_THAT(NamesIn("Server"), ElementsAre("Retry First Attempt"));
    EXPECT_THAT(NamesIn("Nowhere"), IsEmpty());
    EXPECT_TRUE(DebugOption::IsAnyOptionInGroupSet("Log"));
    EXPECT_FALSE(DebugOption::IsAnyOptionInGroupSet("Cheat"));

    std::array<DebugOption::Toggle, 4> options;
    // The second `B` is refused as a duplicate, while `b` counts as a different name although
    // sorting ignores case.
    for (int i = 0; const char* name : {"B", "a", "b", "B"}) options[i++].Declare("Own", name);
    EXPECT_THAT(NamesIn("Own"), ElementsAre("a", "b", "B"));
    EXPECT_THAT(TakeErrors(), ElementsAre("DebugOptionsManager.RegisterOption() B is already registered"));
}

TEST_F(DebugOptionTest, ResetEmptiesArgumentsButLeavesStoredStates) {
    Options::BattleTestRoom.SetString("Cave");
    Options::LogsPromotions.Clear();
    DebugOption::Reset();
    EXPECT_FALSE(Options::BattleTestRoom.IsSet());
    EXPECT_TRUE(Options::LogsPromotions.IsSet());
    // The state stays stored as 1, but with its argument emptied the option no longer counts as
    // set.
    EXPECT_EQ(PlayerPrefs::GetString("Battle Test Room IDArg", "absent"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("Battle Test Room ID"), 1);
}

TEST_F(DebugOptionTest, EnumArgumentsAreNamesOrNumbers) {
    DebugOption::Enum option;
    option.Declare<Spice>("Own", "Spice");
    Spice spice{};
    option.SetString(Spice::Hot);
    EXPECT_TRUE(option.IsEnumSet(spice) && spice == Spice::Hot);
    option.SetInt(1);
    EXPECT_TRUE(option.IsEnumSet(spice) && spice == Spice::Mild);

    // Names must match in case. The second argument turns the failure into an exception, which
    // lists the names by value: Mild is 1, Hot is 5.
    option.SetString("hot");
    EXPECT_FALSE(option.IsEnumSet(spice));
    EXPECT_THAT([&] { option.IsEnumSet(spice, true); },
                testing::ThrowsMessage<engine::InvalidOperationException>(
                    testing::StrEq("Debug Option 'Spice' cannot parse 'hot' to Enum of type Spice: Mild, Hot")));
}

TEST_F(DebugOptionTest, ControlsMakeRoomForThePresentArgument) {
    std::vector<std::string> items;
    int index = 0;
    EXPECT_TRUE(Options::StaggeredMilestones.TryGetDropdownItems(items, index));
    // No argument is chosen yet. One outside the fixed choices is appended, so `maybe` becomes the
    // third item, at index 2.
    EXPECT_EQ(index, -1);
    Options::StaggeredMilestones.SetString("maybe");
    Options::StaggeredMilestones.TryGetDropdownItems(items, index);
    EXPECT_THAT(items, ElementsAre("true", "false", "maybe"));
    EXPECT_EQ(index, 2);

    struct Row : DataBin {
        explicit Row(std::string id) { m_ID = std::move(id); }
    };
    DebugOption::DataID chapter;
    chapter.Declare("Own", "Chapter", std::vector<Ref<DataBin>>{New<Row>("C2"), New<Row>("C1")});
    chapter.SetString("C1");
    // The rows keep the order given, so `C1` is second.
    EXPECT_EQ(chapter.GetCurrentArgIndex(), 1);

    int32_t min = 0;
    int32_t max = 0;
    Options::DataTestGroup.SetInt(25);
    Options::DataTestGroup.GetSliderItems(min, max);
    // The upper end reaches the present argument of 25.
    EXPECT_EQ(std::pair(min, max), std::pair(1, 25));
}

TEST_F(DebugOptionTest, ASecretArgumentIsNeverStoredInTheClear) {
    Options::AccountCheatPassword.SetString("open sesame");
    EXPECT_THAT(PlayerPrefs::GetString("Account Cheat PasswordArg"), testing::Not(testing::HasSubstr("sesame")));

    // Shares its name with the option above, and so its stored argument, as the same option would
    // after a restart.
    DebugOption::String atNextStart;
    atNextStart.Declare("Own", "Account Cheat Password", {.IsSecret = true});
    std::string password;
    EXPECT_TRUE(atNextStart.IsStringSet(password));
    EXPECT_EQ(password, "open sesame");
}

TEST_F(DebugOptionTest, GatesLogLines) {
    Core::DebugUtil::Log(Core::DebugOptions::ABMLogs, "on", "!");
    // This option is off by default, so its line is dropped.
    Core::DebugUtil::Log(Options::LogsHealth, Color::Red, "off");
    EXPECT_THAT(TakeInfos(), ElementsAre("on!"));
}

TEST_F(DebugOptionTest, ABattleTestReplacesThePreviousOne) {
    Options::SetupBattleTest({.Chapter = "C1", .RoomIndex = 0, .Variant = "V", .EncounterIndex = 2});
    int32_t index = -1;
    // Index 0 is a real argument and must not be read as none.
    EXPECT_TRUE(Options::BattleTestRoomIndex.IsIntSet(index) && index == 0);
    EXPECT_TRUE(Options::ForceLegacyEncounterConversion.IsSet());

    // An empty setup must clear what the previous one left in the group, apart from
    // `BattleTestOnce`.
    Options::SetupBattleTest({});
    EXPECT_TRUE(Options::SkipToBattle.IsSet());
    for (const DebugOption* option : DebugOption::GetGroupOptions("Battle")) {
        EXPECT_EQ(option->IsSet(), option == &Options::BattleTestOnce) << option->Name();
    }
}

} // namespace
