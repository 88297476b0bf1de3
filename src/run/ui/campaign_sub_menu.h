#pragma once

#include "run/battle_base_menu.h"
#include "run/battle_message.h"

namespace engine {
class Text;
}

class BattleHudHealthController;
class BattleHudUI;
class BossHudHealthbar;
class ExperienceBar;
class SOStat;

/// The battle HUD's panel of every run but an event's: the run level and its bar, the room counter, and the wave
/// and boss bars of the rooms that have them. The experience bar shows only while no health bar does.
class CampaignSubMenu : public BattleSubMenuBase {
    QUOR_TYPE(CampaignSubMenu);

public:
    /// The panel last opened.
    static Ref<CampaignSubMenu> Instance() { return s_Instance; }

    bool ShowReadout() const override { return true; }
    void OnOpen() override;
    void OnClosed() override;

    void SetProgress(float percent);
    void SetRoomProgress();
    void UpdateWidgets();
    /// A health controller that knows which stats say what a unit spawns; the health bars get theirs here.
    Ref<BattleHudHealthController> CreateHealthController() const;

    const Ref<ExperienceBar>& ExpBar() const { return m_ExpBar; }
    const Ref<BossHudHealthbar>& BossBar() const { return m_BossBar; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExpChanged(const BattleMessage::ExpChangedData& data);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);

    static constinit inline Weak<CampaignSubMenu> s_Instance;

    Ref<ExperienceBar> m_ExpBar;
    Ref<BattleHudUI> m_WaveBar;
    Ref<BossHudHealthbar> m_BossBar;
    Ref<SOStat> m_SpawnID;
    Ref<SOStat> m_SpawnCount;
    Ref<engine::Text> m_LevelText;
    Ref<engine::Text> m_CurrentRoomText;
    Ref<engine::Text> m_TotalRoomText;
};
