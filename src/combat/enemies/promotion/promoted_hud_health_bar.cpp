/*
 * Binds a HUD bar to one promoted pack and releases it again. `Setup` fills in the texts, icon and
 * colours, marks the bar as used and registers it with the pack's handler last, when the bar is
 * complete. `OnClosed` undoes the link from the bar's side.
 */
#include "combat/enemies/promotion/promoted_hud_health_bar.h"

#include "combat/abilities/affix_data.h"
#include "combat/enemies/promotion/unit_promotion_handler.h"
#include "content/sprites/sprite_loader_behaviour.h"
#include "core/localization/loc_util.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(PromotedHudHealthBar) {
    QUOR_FIELDS(m_HeaderText, m_AffixText, m_PromotionIcon, m_PromotionIconCoverHealthPercent, m_BGImage, m_FGImage,
                m_InitialFGColor, m_InitialBGColor);
}

void PromotedHudHealthBar::Setup(const Ref<UnitPromotionHandler>& handler, const std::vector<Ref<AffixData>>& affixes,
                                 const std::string& iconName, const Color& foreground, const Color& background) {
    m_Handle = handler;
    LocUtil::AssignText(m_HeaderText, handler->GetName());
    std::vector<std::string> names;
    for (const Ref<AffixData>& affix : affixes) names.push_back(affix->LocName());
    LocUtil::AssignText(m_AffixText, engine::Join(" - ", names));
    const bool icon = !iconName.empty();
    if (m_PromotionIcon) {
        m_PromotionIcon->SetEnabled(icon);
        if (icon) SpriteLoaderBehaviour::LoadSprite(m_PromotionIcon, iconName);
    }
    // Set on both paths, since a bar that showed an icon for its last pack would otherwise keep
    // that amount for a pack without one.
    SetZeroFillAmount(icon ? m_PromotionIconCoverHealthPercent : 0);
    SetColors(foreground, background);
    m_IsInUse = true;
    SetActive(true);
    handler->SetHUDBar(this, true);
}

void PromotedHudHealthBar::SetColors(const Color& foreground, const Color& background) {
    // One white colour is enough to drop both: a red foreground with a white background gives the
    // bar its initial colours.
    if (foreground != Color::White && background != Color::White) {
        // Reads the images just once, before the first overwrite. On a later pack they may already
        // hold another pack's colours.
        if (!std::exchange(m_InitialColorsKept, true)) {
            if (m_FGImage) m_InitialFGColor = m_FGImage->GetColor();
            if (m_BGImage) m_InitialBGColor = m_BGImage->GetColor();
        }
        if (m_FGImage) m_FGImage->SetColor(foreground);
        if (m_BGImage) m_BGImage->SetColor(background);
        return;
    }
    if (m_FGImage) m_FGImage->SetColor(m_InitialFGColor);
    if (m_BGImage) m_BGImage->SetColor(m_InitialBGColor);
}

void PromotedHudHealthBar::OnClosed() {
    // The handle is emptied before the call, so a second close finds none and does not clear the
    // handler's bar again.
    if (const Ref<UnitPromotionHandler> handle = std::exchange(m_Handle, nullptr)) handle->ClearHUDBar();
    m_IsInUse = false;
}
