/*
 * Draws four pages for use during a run: movement stick tuning, live unit stats, ability grants
 * and unit promotion. Each pass reads the current game objects afresh, draws controls from them
 * and writes changes straight back, so the pages keep little more than selections and scroll
 * positions. Those selections can outlive the units they point to, which is why the stat and
 * promote pages check them against the current unit list before using them. The promote page also
 * edits a debug option that holds the preset override.
 */
#include "debug/cheatmenu/pages/cheat_menu_battle_pages.h"

#include <algorithm>

#include "app/states/game_state_manager.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "combat/abilities/affix_data.h"
#include "combat/enemies/promotion/promotion_data.h"
#include "combat/enemies/promotion/so_unit_promotion.h"
#include "combat/player/movement_stick.h"
#include "combat/stats/stat_debuggable_util.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "core/logging/str.h"
#include "core/options/quor_debug_options.h"
#include "core/util/gui_util.h"
#include "engine/base/format.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "run/ui/battle_hud_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(CheatMenuMovementPage) {}
QUOR_REGISTER(CheatMenuStatPage) {}
QUOR_REGISTER(CheatMenuAbilitiesPage) {}
QUOR_REGISTER(CheatMenuPromotePage) {}

namespace {

using engine::Gui;
namespace GUIUtil = Core::GUIUtil;

// The combined value is the mask and the current state is what is looked for in it. None is ruled
// out first, since a state without any bits would pass such a containment test.
bool InBattleOrSandbox() {
    const GameState state = GameStateManager::GetGameState();
    return state != GameState::None && HasFlag(GameState::BattleOrSandbox, state);
}

/// A button per curve, the one in use marked; pressing one puts it in use.
int DrawRamps(std::string_view caption, const std::vector<MovementStick::NamedCurve>& ramps, int selected) {
    for (int index = 0; index < CountOf(ramps); ++index) {
        const std::string& name = ramps[static_cast<size_t>(index)].m_Name;
        // The choice changes in the middle of the walk. With curve 2 in use, pressing curve 0
        // draws button 2 without its mark in this pass, and button 0 gains the mark in the next
        // one.
        if (Gui::Button(Concat(caption, name, index == selected ? " X" : ""))) selected = index;
    }
    // Without a press, or with an empty list, the index comes back as it went in, so callers can
    // hand the result to the setter on every pass.
    return selected;
}

// A unit without a health object counts as live; only a null, promoted or dead one is turned away.
bool IsLive(const Ref<CombatUnit>& unit) {
    return unit && !unit->HasProperties(UnitProperty::Promoted) && !(unit->GetHealth() && unit->GetHealth()->IsDead());
}

} // namespace

// ---- Movement ----------------------------------------------------------------------------------------------------

bool CheatMenuMovementPage::IsAvailable() const {
    return InBattleOrSandbox();
}

void CheatMenuMovementPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    Ref<BattleHUDMenu> hud;
    // The checks run left to right and each relies on the one before: the manager must exist
    // before it is asked, and the HUD must be found before its stick is read.
    if (!MenuManager::Exists() || !MenuManager::Instance()->TryGetMenu(hud) || !hud->VStick()) return;
    MovementStick& stick = *hud->VStick();
    stick.SetDistanceRampIndex(DrawRamps("Distance ramp - ", stick.DistanceRamps(), stick.DistanceRampIndex()));
    stick.SetGestureRampIndex(DrawRamps("Gesture ramp - ", stick.GestureRamps(), stick.GestureRampIndex()));
    stick.SetNibDiameterMM(FloatField("Nib Diameter MM", stick.NibDiameterMM()));
    stick.SetBaseDiameterMM(FloatField("Base Diameter MM", stick.BaseDiameterMM()));
    stick.SetLeashRadiusMM(FloatField("Leash Radius MM", stick.LeashRadiusMM()));
    // The fields above write their values on every pass, but Reinit runs only on this press, so
    // several sizes can be edited before it is called once.
    if (Gui::Button("Update size")) stick.Reinit();
}

// ---- Stats -------------------------------------------------------------------------------------------------------

bool CheatMenuStatPage::IsAvailable() const {
    return InBattleOrSandbox();
}

void CheatMenuStatPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    const auto column = GUIUtil::UsableVertical::Use();
    Gui::Label("Available Units");
    const Ref<CombatUnitManager> units = CombatUnitManager::Get();
    if (!units || units->GetUnitList().empty()) return;
    std::vector<Ref<CombatUnit>> listed;
    std::vector<std::string> names;
    for (const Ref<CombatUnit>& unit : units->GetUnitList()) {
        // Units that fail the cast are left out here, which is what allows the cast before
        // DrawStats to be dereferenced without another check.
        if (!unit || !Cast<IStatDebuggable>(unit)) continue;
        listed.push_back(unit);
        // Names and units are added in step, so the row picked in the grid is also the index into
        // the unit list.
        names.push_back(unit->GetSceneObject()->Name());
    }
    // An empty list must leave here: the clamp below would get the bounds 0 and -1, and std::clamp
    // is undefined when the upper bound is under the lower.
    if (listed.empty()) return;
    // After units have gone, a selection past the list falls back onto its last unit.
    m_SelectedUnit = std::clamp(m_SelectedUnit, 0, CountOf(listed) - 1);
    m_SelectedUnit = GUIUtil::SelectionGrid(m_SelectedUnit, names, 1);
    const Ref<CombatUnit>& selected = listed[static_cast<size_t>(m_SelectedUnit)];
    if (!selected) return;
    Gui::Label("Selected Unit");
    StatDebuggableUtil::DrawStats(*Cast<IStatDebuggable>(selected));
}

// ---- Abilities ---------------------------------------------------------------------------------------------------

bool CheatMenuAbilitiesPage::IsAvailable() const {
    return InBattleOrSandbox();
}

void CheatMenuAbilitiesPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    if (!GameStateManager::IsGameState(GameState::BattleOrSandbox)) {
        Gui::Label("Enter battle to access this page", &Gui::Skin().Box);
        return;
    }
    for (const Ref<AbilityData>& ability : AbilityDB::GetValues()) DrawAbilityData(ability);
}

void CheatMenuAbilitiesPage::DrawAbilityData(const Ref<AbilityData>& ability) {
    const Ref<AbilityManager> abilities = Director::GetOrCreate<AbilityManager>();
    const int count = abilities->GetAbilityCount(ability->ID());
    {
        const auto row = GUIUtil::UsableHorizontal::Use();
        Gui::Label(Format("{0} ({1}/{2})", ability->ID(), count, ability->MaxUses()));
        const bool wasEnabled = Gui::IsEnabled();
        // A maximum of -1 means no limit. At 3 of 3 the button is disabled, while at 3 with a
        // maximum of -1 it stays enabled.
        Gui::SetEnabled(count < ability->MaxUses() || ability->MaxUses() == -1);
        if (Gui::Button("Add")) abilities->AddAbility(ability);
        // The enabled state belongs to the whole GUI, so the earlier value is put back; otherwise
        // one ability at its limit would grey out the controls drawn after it.
        Gui::SetEnabled(wasEnabled);
    }
    Gui::Space(2);
}

// ---- Promote -----------------------------------------------------------------------------------------------------

void CheatMenuPromotePage::DrawGUI() {
    m_TabIndex = GUIUtil::SelectionGrid(m_TabIndex, m_TabNames, CountOf(m_TabNames));
    if (m_TabIndex == 0) {
        DrawUnitSelect();
    } else {
        DrawPresetSelect();
    }
}

// Works in a fixed order: list the live units, prune the selection against that list, then offer
// affixes and promotions only while something is still selected.
void CheatMenuPromotePage::DrawUnitSelect() {
    const Ref<CombatUnitManager> units = CombatUnitManager::Get();
    if (!units) return Gui::Label("Not in combat");
    std::vector<Ref<CombatUnit>> offered;
    {
        const auto scroll = GUIUtil::UsableScrollRect::Use(m_ScrollPositionA);
        Gui::Label("Available Units");
        // The walk goes over a copy of the unit list, so it does not depend on the manager's own
        // container staying unchanged meanwhile.
        const std::vector<Ref<CombatUnit>> live = units->GetUnitList();
        for (const Ref<CombatUnit>& unit : live) {
            if (!IsLive(unit)) continue;
            // Collects exactly the units shown in this pass; the pruning below measures the
            // selection against it.
            offered.push_back(unit);
            DrawToggable(unit);
        }
    }
    // Dead, promoted and gone units leave the selection.
    std::erase_if(m_SelectedUnits, [&](const Ref<CombatUnit>& unit) { return engine::IndexOf(offered, unit) < 0; });
    if (offered.empty()) return Gui::Label("No units avaliable to be promoted");
    if (m_SelectedUnits.empty()) return;
    {
        const auto box = GUIUtil::UsableVertical::Use(&Gui::Skin().Box);
        const auto scroll = GUIUtil::UsableScrollRect::Use(m_ScrollPositionB);
        for (const Ref<AffixData>& affix : AffixDataDB::GetValues()) DrawToggable(affix);
    }
    for (const Ref<PromotionConfigData>& config : PromotionConfigDB::GetValues()) {
        if (!Gui::Button(config->ID())) continue;
        if (const Ref<SOUnitPromotion> promotion = Services::PromotionConfigLoader::LoadPromotionConfig(*config))
            promotion->Promote(config, m_SelectedUnits, m_SelectedAffixes, std::string("CHEAT"));
        // The units are dropped from the selection even when no promotion could be loaded. The
        // affixes stay picked, ready for the next group of units.
        m_SelectedUnits.clear();
    }
}

void CheatMenuPromotePage::DrawPresetSelect() {
    if (GameStateManager::IsGameState(GameState::Battle)) Gui::Label("Requires new run to apply change");
    DebugOption& option = QuorDebugOptions::OverrideChapterPromotionsData;
    // The option itself holds the override, and this page keeps no copy. A preset pressed further
    // down therefore shows up here in the next pass.
    if (std::string preset; option.IsStringSet(preset)) {
        Gui::Label(preset, &Gui::Skin().Box);
        if (Gui::Button("Clear")) option.Clear();
    } else {
        Gui::Label("Not Overridden", &Gui::Skin().Box);
    }
    const auto scroll = GUIUtil::UsableScrollRect::Use(m_ScrollPositionA);
    Gui::Label("Presets:");
    for (const Ref<ChapterUnitPromotionData>& preset : ChapterUnitPromotionDataDB::GetValues()) {
        if (Gui::Button(preset->ID())) option.SetString(preset->ID());
    }
}

void CheatMenuPromotePage::DrawToggable(const Ref<CombatUnit>& unit) {
    const bool selected = engine::IndexOf(m_SelectedUnits, unit) >= 0;
    const bool wanted = Gui::Toggle(selected, unit->GetSceneObject()->Name());
    // Acts only when the toggle differs from the stored state, so a unit enters the selection once
    // however many passes it stays ticked.
    if (wanted && !selected) m_SelectedUnits.push_back(unit);
    if (!wanted && selected) std::erase(m_SelectedUnits, unit);
}

// Works like the unit toggle, but nothing prunes this list: an affix stays picked until it is
// unticked.
void CheatMenuPromotePage::DrawToggable(const Ref<AffixData>& affix) {
    const bool selected = engine::IndexOf(m_SelectedAffixes, affix) >= 0;
    const bool wanted = Gui::Toggle(selected, affix->ID());
    if (wanted && !selected) m_SelectedAffixes.push_back(affix);
    if (!wanted && selected) std::erase(m_SelectedAffixes, affix);
}
