/*
 * Drives the boss bar from one of two sources: a controller of its own that counts the room's
 * bosses, or a promoted pack whose handler is given the bar. `OnOpen` makes the controller through
 * the campaign panel, `SetPromoted` discards it in favour of the pack, and `OnClosed` drops it so
 * that the next opening counts afresh. Each main fill that is set also passes through
 * `PercentSet`, which picks the music layer.
 */
#include "run/ui/boss_hud_healthbar.h"

#include "combat/abilities/affix_data.h"
#include "combat/enemies/promotion/unit_promotion_handler.h"
#include "combat/space/unit_query.h"
#include "combat/units/combat_unit_manager.h"
#include "content/sprites/sprite_loader_behaviour.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/music/music_manager.h"
#include "run/ui/battle_hud_health_controller.h"
#include "run/ui/campaign_sub_menu.h"

QUOR_REGISTER(BossHudHealthbar) {
    QUOR_FIELDS(m_HeaderText);
    QUOR_FIELD(m_HeaderLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_AffixContainer, m_AffixText, m_PromotionIcon, m_PromotionIconCoverHealthPercent);
}

namespace {
constexpr float LAYER_MID_BELOW = 0.67f;
constexpr float LAYER_HIGH_BELOW = 0.34f;
} // namespace

std::optional<MusicSourceBigBoss::LayerState> BossHudHealthbar::MusicLayerFor(float percent) {
    // The lower bound is tested first, as such a fill is below both: 0.2 gives `High`, 0.5 gives
    // `Mid`, and exactly 0.67 gives none.
    if (percent < LAYER_HIGH_BELOW) return MusicSourceBigBoss::LayerState::High;
    if (percent < LAYER_MID_BELOW) return MusicSourceBigBoss::LayerState::Mid;
    return std::nullopt;
}

void BossHudHealthbar::Initialize() {
    BattleHudBar::Initialize();
    LocUtil::AssignText(m_HeaderText, LocUtil::Localize(m_HeaderLoc));
    if (m_AffixContainer) m_AffixContainer->SetActive(false);
    if (m_PromotionIcon) m_PromotionIcon->SetEnabled(false);
}

void BossHudHealthbar::OnOpen() {
    // A pack that is gone is handed back first, so its name, icon and raised zero fill do not
    // carry over to the new bosses.
    TryCleanupPromoted();
    if (m_Controller) return;
    const Ref<CampaignSubMenu> panel = CampaignSubMenu::Instance();
    if (!panel)
        return Core::DebugUtil::Error("[BossHudHealthbar] Opened without a campaign panel to make its controller");
    m_Controller = panel->CreateHealthController();
    // The controller does not own the bar: the bar cleans up its controller when it closes, not
    // the other way round.
    m_Controller->SetHUDBar(this, false);
    m_Controller->FollowArrivalsWith(UnitProperty::Boss);
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    if (!manager) return;
    UnitQuery& query = manager->GetQuery();
    query.SetProperties(UnitProperty::Boss, UnitQuery::PropertyLogic::Any);
    // Copied, as the query's list is reused by the next question.
    const UnitQuery::UnitList bosses = query.Query(0);
    // Bosses already in the room were not counted in advance, so their health is added now; later
    // arrivals are followed through the property set above.
    for (const Ref<CombatUnit>& boss : bosses) m_Controller->AddUnit(boss, false);
}

void BossHudHealthbar::SetPromoted(const Ref<UnitPromotionHandler>& handler, const std::vector<Ref<AffixData>>& affixes,
                                   const std::string& iconName) {
    TryCleanupPromoted();
    m_PromotedHandler = handler;
    LocUtil::AssignText(m_HeaderText, Concat(handler->GetName(), " ", LocUtil::Localize(m_HeaderLoc)));
    std::vector<std::string> names;
    for (const Ref<AffixData>& affix : affixes) names.push_back(affix->LocName());
    LocUtil::AssignText(m_AffixText, engine::Join(" - ", names));
    if (m_AffixContainer) m_AffixContainer->SetActive(!names.empty());
    if (m_PromotionIcon) {
        m_PromotionIcon->SetEnabled(!iconName.empty());
        if (!iconName.empty()) SpriteLoaderBehaviour::LoadSprite(m_PromotionIcon, iconName);
    }
    // The icon covers the start of the bar, so the fill begins past it. With a cover of 0.1, half
    // health shows as 0.1 + 0.9 * 0.5 = 0.55.
    SetZeroFillAmount(iconName.empty() ? 0 : m_PromotionIconCoverHealthPercent);
    // The pack's controller drives the bar from now on; the bar's own would go on setting its fill beside it.
    if (m_Controller) std::exchange(m_Controller, nullptr)->CleanupInstant();
    handler->SetHUDBar(this, false);
}

bool BossHudHealthbar::TryCleanupPromoted() {
    // A handler that still exists keeps the bar, so this may be called at any opening or closing
    // without taking a living pack's bar away.
    if (!m_PromotedHandler || !m_PromotedHandler->IsDestroyed()) return false;
    std::exchange(m_PromotedHandler, nullptr)->ClearHUDBar();
    LocUtil::AssignText(m_HeaderText, LocUtil::Localize(m_HeaderLoc));
    if (m_AffixContainer) m_AffixContainer->SetActive(false);
    if (m_PromotionIcon) m_PromotionIcon->SetEnabled(false);
    SetZeroFillAmount(0);
    return true;
}

void BossHudHealthbar::OnClosed() {
    TryCleanupPromoted();
    if (!m_Controller) return;
    m_Controller->CleanupInstant();
    m_Controller = nullptr;
}

// `percent` is the fill as shown, not the health itself: under an icon cover of 0.1, a health of
// 0.3 shows as 0.37 and asks for `Mid` rather than `High`.
void BossHudHealthbar::PercentSet(float percent) {
    const auto layer = MusicLayerFor(percent);
    if (!layer) return;
    if (const auto music = Director::Get<MusicManager>()) music->ChangeBigBossMusicLayer(*layer);
}
