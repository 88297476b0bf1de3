#pragma once

#include <optional>
#include <string>

#include "fx/music/layered_music.h"
#include "run/ui/battle_hud_ui.h"

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

class BattleHudHealthController;

/// The boss bar of the campaign HUD. Each time it opens without a controller it makes one over the room's bosses,
/// and the fill that it shows moves the boss music to its later layers.
class BossHudHealthbar : public BattleHudBar {
    QUOR_TYPE(BossHudHealthbar);

public:
    /// The boss music's layer for a shown fill; none leaves the music as it is.
    static std::optional<MusicSourceBigBoss::LayerState> MusicLayerFor(float percent);

    void Initialize() override;
    const Ref<BattleHudHealthController>& Controller() const { return m_Controller; }

protected:
    void OnOpen() override;
    void OnClosed() override;
    void PercentSet(float percent) override;

private:
    Ref<engine::Text> m_HeaderText;
    std::string m_HeaderLoc;
    Ref<engine::SceneObject> m_AffixContainer;
    Ref<engine::Text> m_AffixText;
    Ref<engine::Image> m_PromotionIcon;
    float m_PromotionIconCoverHealthPercent = 0;
    Ref<BattleHudHealthController> m_Controller;
};
