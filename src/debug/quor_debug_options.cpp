/*
 * Declares the game's debug options by group, and writes and clears those of a battle test. A
 * declaration gives an option its group, its label and, where needed, its choices and settings;
 * some choices come from the hub configuration or a database, if there is one. `SetupBattleTest`
 * first calls `ClearBattleTest` and then writes the new test into the options, while
 * `BattleTestHelper` calls the same clearing after a one-shot test. The options are shared static
 * state, so code that sets one affects all the others that read it.
 */
#include "core/options/quor_debug_options.h"

#include "app/config/hub_configuration.h"
#include "combat/enemies/promotion/promotion_data.h"
#include "core/options/declare_options.h"
#include "fx/quality/quality_setting_data.h"
#include "run/chapters/chapter_data.h"

namespace {

using MasterHarnvik::Configs::HubConfiguration;

// Gives an empty list when there is no hub configuration, so the declaration that uses it needs no
// check of its own.
std::vector<std::string> EnvironmentChoices() {
    const auto hub = HubConfiguration::Instance();
    return hub ? hub->Environments() : std::vector<std::string>();
}

std::vector<std::string> SubEnvironmentChoices() {
    std::vector<std::string> choices;
    if (const auto hub = HubConfiguration::Instance()) {
        for (const auto& subEnvironment : hub->SubEnvironments()) choices.push_back(subEnvironment.id);
    }
    // Added with or without a hub, so the list is never empty: a hub with two sub-environments
    // gives three choices, no hub gives one.
    choices.emplace_back("none");
    return choices;
}

} // namespace

QUOR_DEBUG_OPTIONS(QuorDebugOptions) {
    PlayerInvincible.Declare(Group::Cheat, "Player Invincible");
    EnemyInvincible.Declare(Group::Cheat, "Mob Invincible");
    DisableKnockbackEffect.Declare(Group::Cheat, "Disable Knockback");
    // Team A is the player's side and team B the mobs', as the labels show.
    DisableAITeamA.Declare(Group::Cheat, "Player Disable AI");
    DisableAITeamB.Declare(Group::Cheat, "Mob Disable AI");
    InfiniteUlt.Declare(Group::Cheat, "Player Infinite Ult");
    CheatPlayerOneShotKills.Declare(Group::Cheat, "Player One Shot Kills");
    CheatPlayerOneShotDeaths.Declare(Group::Cheat, "Player One Shot Deaths");

    DataTestGroup.Declare(
        Group::Data, "Data Test Group", 1, 20,
        {.ShowIf = IfNotIsPlaying, .Tooltip = "Override ab test group during login\nIs set in game in QA CheatMenu"});

    ForceBuildNumber.Declare(Group::Build, "Build Endpoint");
    // The choices are computed at this call and returned by value, so a hub configuration that
    // appears or changes afterwards does not alter this list.
    ForceBuildEnvironment.Declare(Group::Build, "Build Env", EnvironmentChoices());
    ForceBuildSubEnvironment.Declare(Group::Build, "Build Sub Env", SubEnvironmentChoices());
    // A play test writes its version here and sets the option, or clears it when its own version
    // is blank.
    ForceBuildBundleVersion.Declare(Group::Build, "Build Bundle Version");

    // The looping play test sets this at each of its steps. `ClearBattleTest` does not touch it,
    // so it stays on after a battle test is cleared.
    DefaultSeed.Declare(Group::Seed, "Use Default", {.Release = Setable});
    OverrideSeed.Declare(Group::Seed, "Override");

    LogsTrees.Declare(Group::Log, "Log Trees", {.Default = OnDevice});
    LogsHealth.Declare(Group::Log, "Logs Health");
    LogsCharacterIntention.Declare(Group::Log, "Logs CharacterIntention");
    LogsTargeting.Declare(Group::Log, "Logs Targeting All");
    LogsTargetSwitch.Declare(Group::Log, "Logs Targeting Switching");
    LogsTargetSelected.Declare(Group::Log, "Logs Targeting Selected");
    LogsSelectedAnimation.Declare(Group::Log, "Log Animation Selected");
    LogsChallengeEvents.Declare(Group::Log, "Logs Challenge Events");
    LogsAnalytics.Declare(Group::Log, "Log Analytics", {.Release = Setable});
    LogAnalyticControllers.Declare(Group::Log, "Log Analytics controllers", {.Default = On});
    LogsRoomLootModifier.Declare(Group::Log, "Log Room Loot Modifier");
    LogsMobLootModifier.Declare(Group::Log, "Log Mob Loot Modifier");
    LogsPromotions.Declare(Group::Log, "Logs Promotions", {.Default = On});
    LogsMobReplacement.Declare(Group::Log, "Logs Mob Replacement");
    LogsFeaturePrefs.Declare(Group::Log, "Logs Feature Prefs Progress");
    LogsSpriteLoader.Declare(Group::Log, "Logs Sprite Loaders");
    LogsWaves.Declare(Group::Log, "Logs Waves");

    // Of the three switches in this group, a play test's tutorial setting drives only this one;
    // tutorial events and feature unlocks keep their own state.
    TutorialSkipAll.Declare(Group::FTE, "FTE Tutorial Skip All");
    TutorialEventSkipAll.Declare(Group::FTE, "FTE Tutorial Events Skip All");
    FeatureUnlockAll.Declare(Group::FTE, "FTE Feature Unlock All");

    // The looping play test writes the ID of a `QualitySettingDB` row here, or a blank, which the
    // validation of its field allows.
    QualityOverride.Declare(Group::Quality, "Quality Override", QualitySettingData::VALIDATE_IDS_EXIST());
    QualityResolution.Declare<QualitySettingData::Resolution>(Group::Quality, "Quality Resolution");
    QualityShaders.Declare<QualitySettingData::Shaders>(Group::Quality, "Quality Shaders");
    // The type argument ties the option to an enum. The looping play test writes the result of
    // `EnumName`, so the option holds the name of an enumerator, such as `CappedMax`, and not its
    // number.
    QualityFrameRateCap.Declare<QualitySettingData::FrameRateCap>(
        Group::Quality, "Quality Frame Rate Cap",
        {.Tooltip = "CappedMax: Set to vsync as high as possible\nOff: Disable vsync"});
    QualityPost.Declare<QualitySettingData::Post>(Group::Quality, "Quality Post");
    QualityShadows.Declare<QualitySettingData::Shadows>(Group::Quality, "Quality Shadows");
    QualityEnvironmentFX.Declare<QualitySettingData::EnvironmentFX>(Group::Quality, "Quality Environment FX");
    QualityDynamicBones.Declare(Group::Quality, "Quality Dynamic Bones", 0, 120,
                                {.Tooltip = "Set dynamic bones update rate. Requires hotfix."});
    UILowResAtlas.Declare(Group::Quality, "UI Force Low Res Atlas");

    DrawProjectiles.Declare(Group::Draw, "Draw Projectiles");
    DrawPathfinding.Declare(Group::Draw, "Draw Pathfinding");
    DrawPlayerMovement.Declare(Group::Draw, "Draw Player Movement");
    DrawHitBoxes.Declare(Group::Draw, "Draw Hit Boxes");
    CameraFollowing.Declare(Group::Draw, "Draw Camera Following");
    AnimationRetargeting.Declare(Group::Draw, "Draw Animation Retargeting");
    DebugCameraAnimations.Declare(Group::Draw, "Draw Camera Animations");

    // Set by the looping play test and by `SetupBattleTest`, and cleared by `ClearBattleTest`;
    // `SkipToSandbox` has no part in either.
    SkipToBattle.Declare(Group::Boot, "Boot to Battle");
    SkipToSandbox.Declare(Group::Boot, "Boot to Sandbox");
    OpenCheatMenuOnBoot.Declare(Group::Boot, "Boot Open Cheat Menu", {.Default = OnDevice});
    AccountCheatID.Declare(Group::Boot, "Account Cheat ID");
    AccountCheatPassword.Declare(Group::Boot, "Account Cheat Password", {.IsSecret = true});

    // `BattleTestHelper` reads this when a change to a battle starts, and from then on clears the
    // battle test at each change to another state.
    BattleTestOnce.Declare(Group::Battle, "Battle Test Once");
    BattleTestRoom.Declare(Group::Battle, "Battle Test Room ID");
    // `GetValues` is called only when the chapter database exists. Otherwise `DataStruct` supplies
    // the argument, so the declaration does not depend on the database.
    // `OverrideChapterPromotionsData` below follows the same pattern.
    BattleTestChapter.Declare(Group::Battle, "Battle Test Chapter ID",
                              ChapterDataDB::Exists() ? ChapterDataDB::GetValues() : ChapterDataDB::DataStruct());
    BattleTestLayout.Declare(Group::Battle, "Battle Test Layout ID");
    BattleTestRoomIndex.Declare(Group::Battle, "Battle Test Room Index");
    BattleTestEndcap.Declare(Group::Battle, "Battle Test Endcap ID");
    BattleTestSkin.Declare(Group::Battle, "Battle Test Skin ID");
    BattleTestVariant.Declare(Group::Battle, "Battle Test Endcap Variant");
    BattleTestMobSet.Declare(Group::Battle, "Battle Test Mob Set");
    BattleTestEncounterIndex.Declare(Group::Battle, "Battle Test Encounter Index");
    BattleTestSeed.Declare(Group::Battle, "Battle Test Seed");
    // This and the later options of the group are no part of a battle test, apart from
    // `ForceLegacyEncounterConversion`: `SetupBattleTest` does not write them and
    // `ClearBattleTest` leaves them as they are.
    EnableGamepad.Declare(Group::Battle, "Enable Gamepad", {.Tooltip = "Only real gamers are allowed to enable this!"});
    ForceGearSpawn.Declare(Group::Battle, "Force Gear Spawn");
    ForceAllRoomsForChapter.Declare(Group::Battle, "Force All Rooms For Chapter");
    SkipLevelUpSequence.Declare(Group::Battle, "Skip Level Up Sequence");
    SkipNPCSequence.Declare(Group::Battle, "Skip NPC Sequence");
    ForceLegacyEncounterConversion.Declare(Group::Battle, "Force Legacy Encounter Conversion");
    OverrideChapterPromotionsData.Declare(Group::Battle, "Override ChapterPromotionsData ID",
                                          ChapterUnitPromotionDataDB::Exists()
                                              ? ChapterUnitPromotionDataDB::GetValues()
                                              : ChapterUnitPromotionDataDB::DataStruct());

    BackgroundAppInEditor.Declare(Group::Editor, "Background App in Editor");
    LinkAccount.Declare(Group::Editor, "Account Link");
    CloseGameOnQuit.Declare(Group::Editor, "Close game on quit");

    ReUsePreviousIAPReceipt.Declare(Group::Store, "Re-Use Previous IAP Recipt");
    OverrideIAPRecipt.Declare(Group::Store, "Override IAP Recipt");
    OverrideStoreItemID.Declare(Group::Store, "Override Purchase ItemID");
    StoreUseClientData.Declare(Group::Store, "Store Use Client Data");
    StoreShowOneOffAllTime.Declare(Group::Store, "Show One off offers all the time");

    JoystickPlaytesting.Declare(Group::Misc, "Joystick Playtesting", {.Release = Setable});
    PollFrequently.Declare(Group::Misc, "Hotfix Poll Frequently");
    SkipMenuQueue.Declare(Group::Misc, "Skip Menu Queue");
    FPSPeriod.Declare(Group::Misc, "FPS Period", 0, 120);
    EnableMusicDebugHUD.Declare(Group::Misc, "Enable Music Debug HUD");
    RewardSequenceServerLag.Declare(Group::Misc, "Simulate Reward Sequence Lag");
    StaggeredMilestones.Declare(Group::Misc, "Staggered Milestones");
    NotificationSpeedUp.Declare(Group::Misc, "Speed Up Notifications");
}

void QuorDebugOptions::SetupBattleTest(const BattleTest& test) {
    // Needed because the encounter index and the seed are written below only when the test gives
    // them. Without it, a seed of 7 from the last test would still hold in a test that names none.
    ClearBattleTest();
    SkipToBattle.Set();
    BattleTestOnce.Set();
    BattleTestChapter.SetString(test.Chapter);
    // A negative index stands for no chosen room, so -1 writes a blank; 0 is a real index and is
    // written as a number.
    if (test.RoomIndex < 0) {
        BattleTestRoomIndex.SetString("");
    } else {
        BattleTestRoomIndex.SetInt(test.RoomIndex);
    }
    BattleTestSkin.SetString(test.Skin);
    BattleTestRoom.SetString(test.Room);
    BattleTestLayout.SetString(test.Layout);
    BattleTestEndcap.SetString(test.Endcap);
    BattleTestVariant.SetString(test.Variant);
    BattleTestMobSet.SetString(test.MobSet);
    // The index is optional rather than negative when absent, so 0 counts as given. Naming one
    // also switches on the legacy conversion; a test without one leaves both cleared.
    if (test.EncounterIndex) {
        BattleTestEncounterIndex.SetInt(*test.EncounterIndex);
        ForceLegacyEncounterConversion.Set();
    }
    if (test.Seed) BattleTestSeed.SetInt(*test.Seed);
}

// Goes through pointers, so the shared options themselves are cleared and not copies.
// `ForceLegacyEncounterConversion` is listed because `SetupBattleTest` sets it along with the
// encounter index; if it was set by hand, it is cleared all the same. The seed group is not
// listed, so `DefaultSeed` and `OverrideSeed` keep their state.
void QuorDebugOptions::ClearBattleTest() {
    const std::initializer_list<DebugOption*> options{
        &SkipToBattle,        &BattleTestOnce,           &BattleTestChapter,
        &BattleTestRoomIndex, &BattleTestSkin,           &BattleTestRoom,
        &BattleTestLayout,    &BattleTestEndcap,         &ForceLegacyEncounterConversion,
        &BattleTestMobSet,    &BattleTestEncounterIndex, &BattleTestSeed};
    for (DebugOption* option : options) option->Clear();
}
