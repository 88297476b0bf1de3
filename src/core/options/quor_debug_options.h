/*
 * Gathers the game's debug switches as static members of one list, sorted by the kind of argument
 * each takes. The members are built without a name or a setting; the first use of one that needs
 * its state runs Initialize, which calls Declare for the whole list. Code then asks a member
 * whether it is set and, where it has an argument, reads that too.
 */
#pragma once

#include "core/options/debug_option.h"

/// The game's own options. Every floor may read them; the game declares them (debug/quor_debug_options.cpp), as
/// their choices come from its configuration, its quality settings and its chapters.
struct QuorDebugOptions : DebugOptionList<QuorDebugOptions> {
    // Deriving from the common groups lets Declare write Group::Log and Group::Boot through the
    // same name.
    struct Group : DebugOption::Group {
        static constexpr std::string_view Boot = "Boot";
        static constexpr std::string_view Battle = "Battle";
        static constexpr std::string_view Cheat = "Cheat";
        static constexpr std::string_view Seed = "Seed";
        static constexpr std::string_view FTE = "FTE";
        static constexpr std::string_view Quality = "Quality";
        static constexpr std::string_view Store = "Store";
    };

    static inline Toggle PlayerInvincible, EnemyInvincible, DisableKnockbackEffect, DisableAITeamA, DisableAITeamB,
        InfiniteUlt, CheatPlayerOneShotKills, CheatPlayerOneShotDeaths;

    // The range comes from Declare; before that both ends are 0.
    static inline Slider DataTestGroup;

    static inline Int ForceBuildNumber, ForceBuildBundleVersion;
    static inline Dropdown ForceBuildEnvironment, ForceBuildSubEnvironment;

    static inline Toggle DefaultSeed;
    // On with the argument 0 differs from off: IsIntSet then answers true and gives 0.
    static inline Int OverrideSeed;

    static inline Toggle LogsTrees, LogsHealth, LogsCharacterIntention, LogsTargeting, LogsTargetSwitch,
        LogsTargetSelected, LogsSelectedAnimation, LogsChallengeEvents, LogsAnalytics, LogAnalyticControllers,
        LogsRoomLootModifier, LogsMobLootModifier, LogsPromotions, LogsMobReplacement, LogsFeaturePrefs,
        LogsSpriteLoader, LogsWaves;

    static inline Toggle TutorialSkipAll, TutorialEventSkipAll, FeatureUnlockAll;

    static inline Dropdown QualityOverride;
    // The type does not record the enumeration, so a reader must pass IsEnumSet the same one that
    // Declare was given.
    static inline Enum QualityResolution, QualityShaders, QualityFrameRateCap, QualityPost, QualityShadows,
        QualityEnvironmentFX;
    static inline Slider QualityDynamicBones;
    static inline Toggle UILowResAtlas;

    static inline Toggle DrawProjectiles, DrawPathfinding, DrawPlayerMovement, DrawHitBoxes, CameraFollowing,
        AnimationRetargeting, DebugCameraAnimations;

    static inline Toggle SkipToBattle, SkipToSandbox, OpenCheatMenuOnBoot;
    static inline String AccountCheatID, AccountCheatPassword;

    static inline Toggle BattleTestOnce, EnableGamepad, ForceGearSpawn, ForceAllRoomsForChapter, SkipLevelUpSequence,
        SkipNPCSequence, ForceLegacyEncounterConversion;
    static inline String BattleTestRoom, BattleTestLayout, BattleTestEndcap, BattleTestSkin, BattleTestVariant,
        BattleTestMobSet, BattleTestSeed;
    // Row IDs are only suggestions here, so the argument may be an ID that no row has.
    static inline DataID BattleTestChapter, OverrideChapterPromotionsData;
    static inline Int BattleTestRoomIndex, BattleTestEncounterIndex;

    static inline Toggle BackgroundAppInEditor, CloseGameOnQuit;
    static inline String LinkAccount;

    static inline Toggle ReUsePreviousIAPReceipt, StoreUseClientData, StoreShowOneOffAllTime;
    static inline String OverrideIAPRecipt, OverrideStoreItemID;

    static inline Toggle JoystickPlaytesting, PollFrequently, SkipMenuQueue, EnableMusicDebugHUD,
        RewardSequenceServerLag, NotificationSpeedUp;
    static inline Slider FPSPeriod;
    // Has three outcomes: off, on with "true" and on with "false". IsSet alone does not tell the
    // last two apart.
    static inline Bool StaggeredMilestones;

    /// What a one-off test battle uses; whatever is left out is chosen as usual.
    struct BattleTest {
        std::string Chapter;
        int32_t RoomIndex = -1;
        std::string Skin;
        std::string Room;
        std::string Layout;
        std::string Endcap;
        std::string Variant;
        std::string MobSet;
        // Optional, so that an index of 0 can be told from no choice.
        std::optional<int32_t> EncounterIndex;
        std::optional<int32_t> Seed;
    };

    // Called through Initialize; if it throws, the list counts as undeclared and the next use
    // tries again.
    static void Declare();
    /// Makes the next start go straight into a test battle.
    static void SetupBattleTest(const BattleTest& test);
    static void ClearBattleTest();
};
