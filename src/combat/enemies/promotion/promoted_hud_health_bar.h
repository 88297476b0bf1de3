#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "run/ui/battle_hud_ui.h"

class AffixData;
class UnitPromotionHandler;

namespace engine {
class Image;
class Text;
} // namespace engine

/// The HUD bar of one promoted pack: its name, its affixes, its icon and its colours. A bar serves one pack from
/// `Setup` until it has closed, and then the next.
class PromotedHudHealthBar : public BattleHudBar {
    QUOR_TYPE(PromotedHudHealthBar);

public:
    bool IsInUse() const { return m_IsInUse; }
    const Ref<UnitPromotionHandler>& Handle() const { return m_Handle; }
    /// Shows the bar for the pack; it closes when the pack's controller cleans up.
    void Setup(const Ref<UnitPromotionHandler>& handler, const std::vector<Ref<AffixData>>& affixes,
               const std::string& iconName, const Color& foreground, const Color& background);

protected:
    void OnClosed() override;

private:
    void SetColors(const Color& foreground, const Color& background);

    Ref<engine::Text> m_HeaderText;
    Ref<engine::Text> m_AffixText;
    Ref<engine::Image> m_PromotionIcon;
    float m_PromotionIconCoverHealthPercent = 0;
    Ref<engine::Image> m_BGImage;
    Ref<engine::Image> m_FGImage;
    Ref<UnitPromotionHandler> m_Handle;
    bool m_IsInUse = false;
    Color m_InitialFGColor = Color::White;
    Color m_InitialBGColor = Color::White;
    /// The initial colours are those the bar had before its first coloured pack.
    bool m_InitialColorsKept = false;
};
