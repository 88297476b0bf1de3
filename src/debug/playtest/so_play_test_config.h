#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/states/game_state.h"
#include "core/states/game_state_message.h"
#include "engine/scene/asset.h"
#include "engine/scene/routine.h"
#include "fx/quality/quality_setting_data.h"
#include "run/battle_message.h"

/// A play test: the debug options it starts with, and how it steers the game states once the game runs. The
/// `PlayTestDirector` hands it every change of state and of room.
class SOPlayTestConfig : public engine::DataAsset {
    QUOR_TYPE(SOPlayTestConfig);

public:
    /// Sets the options of the fields below, then runs `OnInitialize`.
    Routine Initialize();

    virtual Routine OnInitialize() = 0;
    /// Asked before a requested change of state starts; true takes the change to the state and context given back.
    virtual bool TryHijackGameStateTransition(GameState enteringGameState, const Ref<Object>& enteringGameStateContext,
                                              GameState& hijackedState, Ref<Object>& hijackedStateContext) = 0;
    /// Run while the state loads; the change waits for it.
    virtual Routine OnGameStateTransition(GameState gameState, Ref<Object> gameStateContext) = 0;
    virtual void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& roomStateChangedMsg) = 0;
    virtual void OnGameStateTranstionFinished(const GameStateMessage::StateChange& gameStateChangedMsg) = 0;

    /// An empty version removes any forced one.
    static void SetBuildBundleVersion(std::string_view dataBuildVersion);
    static void SetHlogsStatus(bool disableHlogs);
    static void SetSkipTutorial(bool skipTutorial);
    static void SetPlayerInvencible(bool playerInvencible);
    static void SetDebugValues(bool showDebugValues);
    static void SetCheatMenuOpen(bool showCheatMenu);
    static void Log(std::string_view msg);

protected:
    std::string m_ForceBuildBundleVersion;
    bool m_DisableHlogs = true;
    bool m_SkipTutorial = true;
    bool m_PlayerInvencible = true;
    bool m_ShowDebugValues = false;
    bool m_ShowCheatMenu = false;
};

/// Loops battles: each login sets up the next battle of the list, which the login then starts, and every return to
/// the hub becomes a login. The loadout, if any, is put on the account once, after the first battle has loaded.
class SOPlayTestConfigLoopingBattles : public SOPlayTestConfig {
    QUOR_TYPE(SOPlayTestConfigLoopingBattles);

public:
    struct BattleConfig {
        std::string Chapter;
        std::string QualitySetting;
        QualitySettingData::FrameRateCap FrameRateCap = QualitySettingData::FrameRateCap::CappedMax;
    };

    static constexpr GameState StateToHighjack = GameState::MainMenu;
    static constexpr GameState StateAfterHighJack = GameState::Login;
    static constexpr GameState StateToConfigureBattle = GameState::Login;
    static constexpr GameState StateToApplyLoadout = GameState::Battle;

    const std::vector<BattleConfig>& BattleConfigs() const { return m_BattleConfigs; }
    void SetBattleConfigs(std::vector<BattleConfig> configs) { m_BattleConfigs = std::move(configs); }
    void SetLoadout(std::string loadout) { m_Loadout = std::move(loadout); }
    int BattleIndex() const { return m_BattleIndex; }

    Routine OnInitialize() override;
    bool TryHijackGameStateTransition(GameState enteringGameState, const Ref<Object>& enteringGameStateContext,
                                      GameState& hijackedState, Ref<Object>& hijackedStateContext) override;
    Routine OnGameStateTransition(GameState gameState, Ref<Object> gameStateContext) override;
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData&) override {}
    void OnGameStateTranstionFinished(const GameStateMessage::StateChange& gameStateChangedMsg) override;

private:
    void InitialSets() const;
    /// An empty list has no battle to set up: that is reported, and the login starts the battle-test options as
    /// they stand.
    void ConfigureBattle();

    std::string m_Loadout;
    std::vector<BattleConfig> m_BattleConfigs;
    int m_BattleIndex = 0;
    bool m_LoadoutApplied = false;
    std::optional<BattleConfig> m_CurrentBattleConfig;
};
