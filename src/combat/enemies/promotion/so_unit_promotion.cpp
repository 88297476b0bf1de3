/*
 * Turns units into elites and ties the units of one call together through a handler, a colour
 * variant and a list of affixes. The Promote overloads all end in the one that takes a name: it
 * makes the handler, queues the units there or runs PromoteInternal on each, then shows the pack's
 * bar and sends the promotion message. PromoteAndAddTo sends a single unit down the same inner
 * path with the handler it is given. The handler must exist before a colour is chosen, because its
 * InstanceIndex picks the variant. PromoteInternal marks a unit before changing it, and a marked
 * unit is refused.
 */
#include "combat/enemies/promotion/so_unit_promotion.h"

#include <algorithm>

#include "app/states/game_state_manager.h"
#include "combat/abilities/affix_data.h"
#include "combat/abilities/affix_passives.h"
#include "combat/enemies/mob_data.h"
#include "combat/enemies/promotion/promotion_data.h"
#include "combat/enemies/promotion/unit_pack_selection.h"
#include "combat/enemies/promotion/unit_promotion_handler.h"
#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/locators/locators.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/gfx/material.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"
#include "run/battle_message.h"
#include "run/chapter_director.h"
#include "run/ui/campaign_sub_menu.h"

QUOR_REGISTER(SOUnitPromotionColorID) {}
QUOR_REGISTER(SOUnitPromotion::PromotionColors) {
    QUOR_FIELDS(m_ID, m_FXOnApply, m_FXAttachToLocator);
    // Blanks are allowed because a colour variant may go without an icon; PlainColors relies on
    // the same thing.
    QUOR_FIELD(m_IconName).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELDS(m_FGColor, m_BGColor);
}
QUOR_REGISTER(SOUnitPromotion::MaterialPair) {
    QUOR_FIELDS(m_ID, m_Material);
}
QUOR_REGISTER(SOUnitPromotion::ShaderSwapper) {
    QUOR_FIELDS(m_SwapShader, m_ToMaterial, m_TexturePropertiesToCopy, m_FloatPropertiesToCopy,
                m_ColorPropertiesToCopy);
}
QUOR_REGISTER(SOUnitPromotion) {
    QUOR_FIELDS(m_ColorPack, m_FXLocators, m_IgnoreShaders, m_ShaderSwaps, m_ConstantScaleAmount, m_ExtraScaleMaxAmount,
                m_ExtraScaleRadiusCutoff, HealthOrbWeightMinOverride, HealthOrbWeightMaxOverride);
}

namespace {

/// What a pack without colour variants is drawn with: white, without effects or icon.
const SOUnitPromotion::PromotionColors& PlainColors() {
    // Static, because ColorsFor hands out a reference that has to outlive the call.
    static const SOUnitPromotion::PromotionColors plain;
    return plain;
}

/// Before the room is active, promoted units wait for it.
bool WaitsForActiveRoom() {
    // Outside the battle state there is no room to wait for, so units are promoted at once. The
    // same holds when no chapter director is found.
    if (!GameStateManager::IsGameState(GameState::Battle)) return false;
    const Ref<ChapterDirector> chapter = Director::Get<ChapterDirector>();
    return chapter && chapter->RoomState() != RoomStates::Active;
}

void ShowPackBar(const Ref<UnitPromotionHandler>& handler, const std::vector<Ref<AffixData>>& affixes,
                 const SOUnitPromotion::PromotionColors& colors) {
    const Ref<CampaignSubMenu> panel = CampaignSubMenu::Instance();
    // The bar is optional: without a panel the units keep their promotion and only the display is
    // missing.
    if (!panel) return Core::DebugUtil::LogOnce("[SOUnitPromotion] No campaign panel: promoted packs show no bar");
    panel->CreatePromotedBar(handler, affixes, colors.m_IconName, colors.m_FGColor, colors.m_BGColor);
}

void RouteUnitPromoted() {
    BattleMessage::Route(BattleMessage::Type::OnUnitPromoted, BattleMessage::UnitPromotedData{});
}

/// Adds to the stat what takes it to `value`; a negative value leaves it alone.
void ForceStat(AppliedStats& stats, CoreUnitStat stat, int value) {
    if (value < 0) return;
    stats.ModifyStat(stat, AppliedStats::ModType::Add, static_cast<float>(value - stats.GetInt(stat)),
                     AppliedStats::ModSource::Affix);
}

} // namespace

// Only reports the empty list. ColorsFor still has to handle it, because promotion goes on with
// such an asset.
void SOUnitPromotion::OnLoaded() {
    if (m_ColorPack.empty())
        Core::DebugUtil::Error("[SOUnitPromotion] ", Name(), " ColorPack can not be empty: packs are drawn white");
}

const SOUnitPromotion::PromotionColors& SOUnitPromotion::ColorsFor(const UnitPromotionHandler& handler) const {
    if (m_ColorPack.empty()) {
        Core::DebugUtil::Error("[SOUnitPromotion] ", Name(), " has no ColorPack entry, the pack is drawn white");
        return PlainColors();
    }
    // The remainder keeps the index inside the list and makes packs cycle through it: with three
    // variants, instance indexes 0, 1, 2, 3 give entries 0, 1, 2, 0. The empty list must be
    // handled before this, as the remainder by zero is undefined. The result points into
    // m_ColorPack, so the list must not change while a promotion uses it.
    return m_ColorPack[static_cast<size_t>(handler.InstanceIndex()) % m_ColorPack.size()];
}

Ref<UnitPromotionHandler> SOUnitPromotion::Promote(const Ref<PromotionConfigData>& data, const UnitPack& pack,
                                                   const std::vector<Ref<AffixData>>& affixes) {
    Ref<MobTypeData> type;
    // The mob type row serves only to name the pack; the units and affixes are passed on unchanged
    // whether or not it is found.
    if (MobTypeDB::TryGet(pack.MobTypeID, type)) return Promote(data, pack.Units, affixes, *type);
    Core::DebugUtil::DevException("[SOUnitPromotion] was passed a UnitPack but could not find the MobTypeData '" +
                                  pack.MobTypeID + "'");
    return Promote(data, pack.Units, affixes, std::string());
}

Ref<UnitPromotionHandler> SOUnitPromotion::Promote(const Ref<PromotionConfigData>& data,
                                                   const std::vector<Ref<CombatUnit>>& units,
                                                   const std::vector<Ref<AffixData>>& affixes,
                                                   const MobTypeData& typeData) {
    return Promote(data, units, affixes, typeData.TypeNameLoc());
}

Ref<UnitPromotionHandler> SOUnitPromotion::Promote(const Ref<PromotionConfigData>& data,
                                                   const std::vector<Ref<CombatUnit>>& units,
                                                   const std::vector<Ref<AffixData>>& affixes) {
    return Promote(data, units, affixes, std::string());
}

// Every other overload ends here. The bar and the message follow in both branches, so a pack whose
// units are still queued already has its bar, and listeners get one message per call, not one per
// unit.
Ref<UnitPromotionHandler> SOUnitPromotion::Promote(const Ref<PromotionConfigData>& data,
                                                   const std::vector<Ref<CombatUnit>>& units,
                                                   const std::vector<Ref<AffixData>>& affixes,
                                                   const std::string& unitName) {
    const auto handler = New<UnitPromotionHandler>(data, this, affixes, unitName);
    const std::vector<Ref<SOAffixPassive>> passives = Services::AffixLoader::LoadAffixes(affixes);
    const PromotionColors& colors = ColorsFor(*handler);
    if (WaitsForActiveRoom()) {
        handler->AddUnitsToQueue(units);
    } else {
        // The passives are loaded once, before the loop, and the same list is pushed to each unit
        // of the pack.
        for (const Ref<CombatUnit>& unit : units)
            PromoteInternal(unit, *data, affixes, passives, colors, handler, false);
    }
    ShowPackBar(handler, affixes, colors);
    RouteUnitPromoted();
    return handler;
}

// Takes the configuration and the colour from the handler, so the new unit matches the rest of its
// pack. The affixes come from the caller and should be those of the pack. Unlike Promote, it does
// not check the room state and makes no new bar: the unit is promoted at once.
Ref<UnitPromotionHandler> SOUnitPromotion::PromoteAndAddTo(const Ref<UnitPromotionHandler>& handler,
                                                           const Ref<CombatUnit>& unit,
                                                           const std::vector<Ref<AffixData>>& affixes,
                                                           bool isAlreadyInHandler) {
    const std::vector<Ref<SOAffixPassive>> passives = Services::AffixLoader::LoadAffixes(affixes);
    PromoteInternal(unit, *handler->Data(), affixes, passives, ColorsFor(*handler), handler, isAlreadyInHandler);
    RouteUnitPromoted();
    return handler;
}

void SOUnitPromotion::PromoteInternal(const Ref<CombatUnit>& unit, const PromotionConfigData& data,
                                      const std::vector<Ref<AffixData>>& affixes,
                                      const std::vector<Ref<SOAffixPassive>>& passives, const PromotionColors& colors,
                                      const Ref<UnitPromotionHandler>& handler, bool isAlreadyInHandler) {
    if (!unit)
        return Core::DebugUtil::DevException(
            Concat("SOUnitPromotion ", Name(), " PromoteInternal() was passed a null unit, this shouldn't happen"));
    // A second pass would stack the stat blocks, the passives and the scale on top of the first,
    // so a unit that carries the mark is turned away before anything is touched.
    if (unit->HasProperties(UnitProperty::Promoted))
        return Core::DebugUtil::DevException(
            Concat("SOUnitPromotion ", Name(),
                   " PromoteInternal() was passed a already promoted unit, this shouldn't happen"));
    // Set ahead of the changes below, so that a repeated call for this unit stops at the check
    // above even while they are still being made.
    unit->AddProperty(UnitProperty::Promoted);
    // A unit without a processor gets no passives, but still receives the stats and the looks.
    if (const Ref<Processor>& processor = unit->Processor())
        for (const Ref<SOAffixPassive>& passive : passives) processor->PushProcess(passive);
    ApplyStats(*unit, data, affixes);
    ApplyMaterials(*unit, colors);
    unit->ScaleUnit(ScaleFor(unit->GetExtents().x));
    ApplyEffects(*unit, colors);
    if (const Ref<UnitWorldUIBehaviour>& worldUI = unit->GetWorldUI())
        worldUI->SetPromoted(colors.m_IconName, colors.m_FGColor, colors.m_BGColor);
    // The handler gets the unit last, when its stats, materials and scale are already those of an
    // elite.
    handler->AddUnit(unit, isAlreadyInHandler);
}

void SOUnitPromotion::ApplyStats(CombatUnit& unit, const PromotionConfigData& data,
                                 const std::vector<Ref<AffixData>>& affixes) const {
    const Ref<AppliedStats> stats = unit.Stats();
    if (!stats) return;
    // The overrides go first because ForceStat measures from the current value. Run after the
    // blocks below, it would cancel whatever they add to these two stats; in this order their
    // modifiers come on top of the forced value.
    ForceStat(*stats, CoreUnitStat::HealthOrbWeightMin, HealthOrbWeightMinOverride);
    ForceStat(*stats, CoreUnitStat::HealthOrbWeightMax, HealthOrbWeightMaxOverride);
    // One variable serves the configuration and each affix in turn, so it may only be used right
    // after a TryGetStats that returned true.
    Ref<AffixStatData> block;
    if (data.TryGetStats(block)) block->ApplyTo(*stats, AppliedStats::ModSource::Affix);
    for (const Ref<AffixData>& affix : affixes)
        if (affix->TryGetStats(block)) block->ApplyTo(*stats, AppliedStats::ModSource::Affix);
    // Health is recomputed after the last block, since any of them may change the maximum, and the
    // display is refreshed after that so that it shows the new figures.
    if (const Ref<HealthBehaviour>& health = unit.GetHealth()) health->UpdateMaxHP();
    if (const Ref<UnitWorldUIBehaviour>& worldUI = unit.GetWorldUI()) worldUI->ForceUpdateHealth();
}

void SOUnitPromotion::ApplyMaterials(CombatUnit& unit, const PromotionColors& colors) const {
    // One inner list per renderer, one entry per material slot. Entries are replaced in place and
    // never added or removed, so the lists go back to the renderers in the shape they came in. A
    // slot that needs no swap keeps its material.
    std::vector<std::vector<Ref<engine::Material>>> materials = unit.GetMaterials();
    if (materials.empty()) return;
    for (std::vector<Ref<engine::Material>>& renderer : materials)
        for (Ref<engine::Material>& material : renderer) material = CreateMaterialInstance(material, colors.m_ID);
    unit.PushMatToRenderers(materials);
}

void SOUnitPromotion::ApplyEffects(CombatUnit& unit, const PromotionColors& colors) const {
    // A unit that is being revived skips the one-time effect, but still gets the attached one
    // below.
    if (colors.m_FXOnApply && !unit.IsReviving()) {
        if (const Ref<Core::FXInstance> effect = Core::FXManager::Spawn(colors.m_FXOnApply, unit.GetRootPosition(),
                                                                        Quaternion{1, 0, 0, 0}, nullptr, true))
            effect->Scale(FXScaleSource::Unit, unit.GetExtents3());
    }
    if (!colors.m_FXAttachToLocator) return;
    // The order of m_FXLocators is a priority: the first locator that the unit has takes the
    // effect and ends the search, so at most one is attached. If none is found, nothing is
    // created.
    for (const Ref<BaseLocator>& locator : m_FXLocators) {
        Ref<LocatorTransform> found;
        if (!locator || !locator->TryGetLocator(unit, found)) continue;
        const Ref<engine::SceneObject> effect = engine::Instantiate(colors.m_FXAttachToLocator);
        const Ref<engine::Transform>& transform = effect->GetTransform();
        // The position comes from the locator but the rotation from the effect's own asset, so the
        // locator's orientation does not turn it.
        transform->SetPositionAndRotation(found->Position(), colors.m_FXAttachToLocator->GetTransform()->Rotation());
        // Multiplies the authored scale instead of replacing it: a scale of 2 on a unit with an x
        // extent of 0.5 becomes 1.
        transform->SetLocalScale(transform->LocalScale() * unit.GetExtents().x);
        transform->SetParent(found->TopLevelTransform(), true);
        return;
    }
}

// Checks the ignore list first, then takes the first swap rule that fits. That rule decides alone:
// if it has no material for the colour, later rules are not tried. A rule with an empty shader
// name fits everything, so rules placed after it are never reached.
Ref<engine::Material> SOUnitPromotion::CreateMaterialInstance(const Ref<engine::Material>& material,
                                                              const Ref<SOUnitPromotionColorID>& colorID) const {
    if (!material) return material;
    if (std::ranges::find(m_IgnoreShaders, material->Shader) != m_IgnoreShaders.end()) return material;
    for (const ShaderSwapper& swapper : m_ShaderSwaps) {
        if (!swapper.m_SwapShader.empty() && swapper.m_SwapShader != material->Shader) continue;
        const auto pair = std::ranges::find(swapper.m_ToMaterial, colorID, &MaterialPair::m_ID);
        if (pair == swapper.m_ToMaterial.end() || !pair->m_Material) {
            Core::DebugUtil::Error("[SOUnitPromotion] ", Name(), " has no material for the colour ",
                                   colorID ? colorID->Name() : std::string("none"), ", the material stays");
            return material;
        }
        // The properties are written to a copy because the authored material is shared by every
        // unit that gets this colour.
        const Ref<engine::Material> copy = pair->m_Material->Copy();
        // The listed names are looked up on the old material, and those it lacks are skipped,
        // which leaves the new material's own value in place.
        for (const std::string& name : swapper.m_TexturePropertiesToCopy)
            if (material->HasProperty(name)) copy->SetTexture(name, material->GetTexture(name));
        for (const std::string& name : swapper.m_FloatPropertiesToCopy)
            if (material->HasProperty(name)) copy->SetFloat(name, material->GetFloat(name));
        for (const std::string& name : swapper.m_ColorPropertiesToCopy)
            if (material->HasProperty(name)) copy->SetColor(name, material->GetColor(name));
        return copy;
    }
    return material;
}

// Two cubic halves that meet at 0.5: 0.25 gives 0.0625, 0.5 gives 0.5 and 0.75 gives 0.9375. The
// input is not limited, and above 1 the result goes on rising, for example 5 at 2, so callers have
// to clamp.
float SOUnitPromotion::EaseInOutCubic(float x) {
    if (x < 0.5f) return 4 * x * x * x;
    const float y = 2 - 2 * x;
    return 1 - y * y * y / 2;
}

// Small units grow more than large ones, so that they stand out. With the default fields a radius
// of 0 gives 1.65, half the cutoff (0.425) gives 1.375, and the cutoff of 0.85 gives 1.1. The
// clamp holds larger radii at 1.1, where the curve alone would start to shrink them.
float SOUnitPromotion::ScaleFor(float radius) const {
    const float t = radius / m_ExtraScaleRadiusCutoff;
    const float extra = std::clamp(1 - EaseInOutCubic(t), 0.0f, 1.0f);
    return m_ConstantScaleAmount + extra * m_ExtraScaleMaxAmount + 1;
}
