#pragma once

#include <string>
#include <vector>
#include "run/battle_base_menu.h"

#include "engine/base/color.h"
#include "run/battle_message.h"

namespace engine {
class Text;
}

class AffixData;
class BattleHudHealthController;
class BattleHudUI;
class BossHudHealthbar;
class ExperienceBar;
class PromotedHudHealthBar;
class UnitPromotionHandler;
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
    /// Shows a promoted pack's bar: the boss bar takes it on in a boss room; elsewhere a free promoted bar, or a new
    /// one made from the first.
    void CreatePromotedBar(const Ref<UnitPromotionHandler>& handler, const std::vector<Ref<AffixData>>& affixes,
                           const std::string& iconName, const Color& foreground, const Color& background);
    const std::vector<Ref<PromotedHudHealthBar>>& PromotedBars() const { return m_PromotedBars; }
    /// A bar that a pack still holds counts as open.
    bool PromotedBarsAreAllClosed() const;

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
    /// The first promoted bar, and the pattern of any more.
    Ref<PromotedHudHealthBar> m_PromotedBarExample;
    /// The example, then every copy made of it.
    std::vector<Ref<PromotedHudHealthBar>> m_PromotedBars;
    Ref<SOStat> m_SpawnID;
    Ref<SOStat> m_SpawnCount;
    Ref<engine::Text> m_LevelText;
    Ref<engine::Text> m_CurrentRoomText;
    Ref<engine::Text> m_TotalRoomText;
};
