#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fx/music/layered_music.h"
#include "run/ui/battle_hud_ui.h"

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

class AffixData;
class BattleHudHealthController;
class UnitPromotionHandler;

/// The boss bar of the campaign HUD. Each time it opens without a controller it makes one over the room's bosses,
/// and the fill that it shows moves the boss music to its later layers.
class BossHudHealthbar : public BattleHudBar {
    QUOR_TYPE(BossHudHealthbar);

public:
    /// The boss music's layer for a shown fill; none leaves the music as it is.
    static std::optional<MusicSourceBigBoss::LayerState> MusicLayerFor(float percent);

    void Initialize() override;
    const Ref<BattleHudHealthController>& Controller() const { return m_Controller; }
    const Ref<UnitPromotionHandler>& PromotedHandler() const { return m_PromotedHandler; }
    /// Takes on a promoted pack of the boss room: its name before the boss header, its affixes and its icon.
    void SetPromoted(const Ref<UnitPromotionHandler>& handler, const std::vector<Ref<AffixData>>& affixes,
                     const std::string& iconName);
    /// Gives back a pack whose handler is gone and puts the boss header back; false when there was none.
    bool TryCleanupPromoted();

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
    Ref<UnitPromotionHandler> m_PromotedHandler;
};
