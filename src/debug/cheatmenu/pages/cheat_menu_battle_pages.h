#pragma once

#include <array>
#include <string>
#include <vector>

#include "debug/cheatmenu/cheat_menu_page.h"
#include "engine/base/math.h"

class AbilityData;
class AffixData;
class CombatUnit;

/// Tunes the battle HUD's movement stick: its response curves and its sizes.
class CheatMenuMovementPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuMovementPage);

public:
    std::string Name() const override { return "Movement"; }
    int Priority() const override { return CheatMenuPriority::Movement; }
    bool IsAvailable() const override;
    void DrawGUI() override;
};

/// The live stats of any unit of the battle, with the sources of their changes.
class CheatMenuStatPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuStatPage);

public:
    std::string Name() const override { return "Stats"; }
    int Priority() const override { return CheatMenuPriority::Stats; }
    bool IsAvailable() const override;
    void DrawGUI() override;

private:
    int32_t m_SelectedUnit = 0;
};

/// Grants the run any ability of the ability table, up to its use limit.
class CheatMenuAbilitiesPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuAbilitiesPage);

public:
    std::string Name() const override { return "Abilities"; }
    int Priority() const override { return CheatMenuPriority::Abilities; }
    bool IsAvailable() const override;
    void DrawGUI() override;

private:
    static void DrawAbilityData(const Ref<AbilityData>& ability);
};

/// Promotes chosen mobs to elites with chosen affixes, and picks the promotion preset of the runs to come.
class CheatMenuPromotePage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuPromotePage);

public:
    std::string Name() const override { return "Promote"; }
    int Priority() const override { return CheatMenuPriority::Promote; }
    void DrawGUI() override;

private:
    void DrawUnitSelect();
    void DrawPresetSelect();
    void DrawToggable(const Ref<CombatUnit>& unit);
    void DrawToggable(const Ref<AffixData>& affix);

    std::vector<Ref<CombatUnit>> m_SelectedUnits;
    std::vector<Ref<AffixData>> m_SelectedAffixes;
    int32_t m_TabIndex = 0;
    std::array<std::string, 2> m_TabNames{"Units", "Presets"};
    Vector2 m_ScrollPositionA{0, 0};
    Vector2 m_ScrollPositionB{0, 0};
};
