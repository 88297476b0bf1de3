/*
 * Turns a play test's fields into debug options and steers the looping-battles test through the
 * game states. `Initialize` writes the common options and then hands over to the subclass's
 * `OnInitialize`. In the loop, a change to the main menu becomes a login, the login's transition
 * picks the next battle configuration, and the first finished change to a battle applies the
 * loadout. The battle index and the current configuration carry over from one round to the next.
 */
#include "debug/playtest/so_play_test_config.h"

#include "core/logging/debug_util.h"
#include "core/logging/str.h"
#include "core/options/hlogs_debug_options.h"
#include "core/options/quor_debug_options.h"
#include "data/authoring/validate_attributes.h"
#include "data/variants/data_debug_options.h"
#include "debug/cheatmenu/account_debug_inventory_db.h"
#include "debug/overlays/debug_hud.h"
#include "debug/sandbox/loadout_loader.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "fx/quality/quality_setting_data.h"
#include "run/chapters/chapter_data.h"

// Abstract because the class has pure virtual methods and cannot be created itself.
QUOR_REGISTER(SOPlayTestConfig) {
    type.Abstract();
    QUOR_FIELDS(m_ForceBuildBundleVersion, m_DisableHlogs, m_SkipTutorial, m_PlayerInvencible, m_ShowDebugValues,
                m_ShowCheatMenu);
}

QUOR_REGISTER(SOPlayTestConfigLoopingBattles::BattleConfig) {
    // The chapter may stay blank, but a filled one has to name a row of `ChapterDataDB`; the
    // quality setting follows the same rule with its own table.
    QUOR_FIELD(Chapter).Mark(Data::Validate::String::ForeignKey<ChapterDataDB>(Data::Blanks::Allowed));
    QUOR_FIELD(QualitySetting).Mark(Data::Validate::String::ForeignKey<QualitySettingDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(FrameRateCap);
}

QUOR_REGISTER(SOPlayTestConfigLoopingBattles) {
    QUOR_FIELD(m_Loadout).Mark(Data::Validate::String::ForeignKey<AccountDebugInventoryDB>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_BattleConfigs);
}

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Writes both ways: a false value clears an option that was left set before, where setting alone
// would let it linger.
void Switch(DebugOption& option, bool on) {
    if (on) {
        option.Set();
    } else {
        option.Clear();
    }
}

} // namespace

// ---- Every play test ---------------------------------------------------------------------------------------------

Routine SOPlayTestConfig::Initialize() {
    Log(Concat("SO PlayTest Config Initialize\nm_DisableHlogs: ", TrueFalse(m_DisableHlogs),
               "\nm_SkipTutorial: ", TrueFalse(m_SkipTutorial), "\nm_PlayerInvencible: ", TrueFalse(m_PlayerInvencible),
               "\nm_ShowDebugValues: ", TrueFalse(m_ShowDebugValues),
               "\nm_ShowCheatMenu: ", TrueFalse(m_ShowCheatMenu)));
    // Both the argument and the flag of this option are reset, so that a choice of variants made
    // earlier does not carry over into the play test.
    DebugOption::SetArg(Data::DebugOptions::IncludeVariants, "");
    Data::DebugOptions::IncludeVariants.Clear();
    SetBuildBundleVersion(m_ForceBuildBundleVersion);
    SetHlogsStatus(m_DisableHlogs);
    SetSkipTutorial(m_SkipTutorial);
    SetPlayerInvencible(m_PlayerInvencible);
    SetDebugValues(m_ShowDebugValues);
    SetCheatMenuOpen(m_ShowCheatMenu);
    // Runs last, so a subclass can still change the common options set above.
    co_await OnInitialize();
}

void SOPlayTestConfig::SetBuildBundleVersion(std::string_view dataBuildVersion) {
    if (dataBuildVersion.empty()) return QuorDebugOptions::ForceBuildBundleVersion.Clear();
    // The argument goes in first, so the option is not switched on while it still holds an older
    // version.
    DebugOption::SetArg(QuorDebugOptions::ForceBuildBundleVersion, dataBuildVersion);
    QuorDebugOptions::ForceBuildBundleVersion.Set();
}

void SOPlayTestConfig::SetHlogsStatus(bool disableHlogs) {
    Switch(HLogsDebugOptions::HLogsDisabled, disableHlogs);
}

void SOPlayTestConfig::SetSkipTutorial(bool skipTutorial) {
    Switch(QuorDebugOptions::TutorialSkipAll, skipTutorial);
}

void SOPlayTestConfig::SetPlayerInvencible(bool playerInvencible) {
    Switch(QuorDebugOptions::PlayerInvincible, playerInvencible);
}

void SOPlayTestConfig::SetDebugValues(bool showDebugValues) {
    DebugHUD::SetDebugHudValue(showDebugValues);
}

void SOPlayTestConfig::SetCheatMenuOpen(bool showCheatMenu) {
    Switch(QuorDebugOptions::OpenCheatMenuOnBoot, showCheatMenu);
}

void SOPlayTestConfig::Log(std::string_view msg) {
    engine::Log::Info(Concat(Core::DebugUtil::ColorString(Color{0, 0, 1, 1}, "[MenuManager]"), " ", msg));
}

// ---- Looping battles ---------------------------------------------------------------------------------------------

void SOPlayTestConfigLoopingBattles::InitialSets() const {
    // Called at the start, on each hijack and on each transition. `ClearBattleTest` clears
    // `SkipToBattle` and the chapter, and setting them again keeps the loop going if that happens
    // in between.
    QuorDebugOptions::DefaultSeed.Set();
    QuorDebugOptions::SkipToBattle.Set();
    // Until the first login there is no current configuration, and the chapter option keeps the
    // value it has.
    if (m_CurrentBattleConfig) DebugOption::SetArg(QuorDebugOptions::BattleTestChapter, m_CurrentBattleConfig->Chapter);
}

Routine SOPlayTestConfigLoopingBattles::OnInitialize() {
    // Reset so that a new run applies its loadout again. `m_BattleIndex` is left alone, so a
    // second run of the same object goes on with the next battle.
    m_LoadoutApplied = false;
    InitialSets();
    co_return;
}

bool SOPlayTestConfigLoopingBattles::TryHijackGameStateTransition(GameState enteringGameState, const Ref<Object>&,
                                                                  GameState& hijackedState,
                                                                  Ref<Object>& hijackedStateContext) {
    Log(Concat("[TryHijackGameStateTransition] - [EnteringGameState][", EnumName(enteringGameState), "]"));
    // Both outputs are written on either path, so the caller never reads a stale state or context.
    hijackedStateContext = nullptr;
    if (enteringGameState != StateToHighjack) {
        hijackedState = GameState::None;
        return false;
    }
    hijackedState = StateAfterHighJack;
    Log(Concat("[TryHijackGameStateTransition] - Stealing state [", EnumName(enteringGameState), "] to [",
               EnumName(hijackedState), "]"));
    InitialSets();
    return true;
}

Routine SOPlayTestConfigLoopingBattles::OnGameStateTransition(GameState gameState, Ref<Object>) {
    Log(Concat("OnGameStateTransition [", EnumName(gameState), "]"));
    // Must come before `InitialSets`, so that the chapter written there is that of the battle just
    // chosen and not of the last one.
    if (gameState == StateToConfigureBattle) ConfigureBattle();
    InitialSets();
    co_return;
}

void SOPlayTestConfigLoopingBattles::ConfigureBattle() {
    Log(Format("ConfigureBattle with BattleIndex [{0}]", m_BattleIndex));
    if (m_BattleConfigs.empty()) {
        engine::Log::Error(Concat("[PlayTest] ", Name(), " has no battle to configure"));
        return;
    }
    // The entry is copied, so `InitialSets` can go on writing its chapter after the index has
    // moved. `at` throws on an index past the end, so the list must stay longer than the index
    // while the loop runs.
    const BattleConfig& config = m_CurrentBattleConfig.emplace(m_BattleConfigs.at(m_BattleIndex));
    DebugOption::SetArg(QuorDebugOptions::BattleTestChapter, config.Chapter);
    DebugOption::SetArg(QuorDebugOptions::QualityOverride, config.QualitySetting);
    DebugOption::SetArg(QuorDebugOptions::QualityFrameRateCap, EnumName(config.FrameRateCap));
    // Advances when a battle is set up, not when it ends. With 3 entries the index goes 0, 1, 2
    // and back to 0; the return on an empty list also keeps the divisor from being zero.
    m_BattleIndex = (m_BattleIndex + 1) % CountOf(m_BattleConfigs);
}

void SOPlayTestConfigLoopingBattles::OnGameStateTranstionFinished(const GameStateMessage::StateChange& msg) {
    Log(Format("OnGameStateTranstionFinished [{0}] - Loadout Value[{1}]", EnumName(msg.State),
               TrueFalse(m_LoadoutApplied)));
    if (msg.State != StateToApplyLoadout || m_LoadoutApplied) return;
    // Set before loading, and for a blank loadout too, so later battles return above.
    m_LoadoutApplied = true;
    if (m_Loadout.empty()) return;
    Log("Applying loadout");
    // The login requested here leaves the battle that has just loaded. With entries A and B,
    // starting at index 0, A loads, the loadout is applied and the new login sets up B.
    LoadoutLoader::LoadoutAccount(m_Loadout, GameState::Login);
}
