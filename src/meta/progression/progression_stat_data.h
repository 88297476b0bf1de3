#pragma once

#include <array>
#include <string>
#include <vector>

#include "act/equations/identifiers.h"
#include "combat/stats/applied_stat_mod.h"
#include "combat/stats/stat_data.h"
#include "engine/base/containers.h"

namespace Equations {
class Equation;
}

/// Calls `SLOT(N)` for each of the numbered column groups of a progression row, from 1 to `DISPLAY_STAT_COUNT`.
// clang-format off
#define QUOR_PROGRESSION_SLOTS(SLOT) \
    SLOT(1) SLOT(2) SLOT(3) SLOT(4) SLOT(5) SLOT(6) SLOT(7) SLOT(8) \
    SLOT(9) SLOT(10) SLOT(11) SLOT(12) SLOT(13) SLOT(14) SLOT(15) SLOT(16)
// clang-format on

/// How a stat of a progression row is shown.
enum class StatDisplayType { Hidden = 0, Int = 1, Float = 2, Percent = 3, LocString = 4 };

/// A stat row whose values grow with a level: slot i of the per-stat lists belongs to the i-th stat pair, and its
/// formula of "lvl" gives the whole modification of a level, applied with the slot's modifier.
class ProgressionStatData : public StatData, public virtual IDataValidate {
    QUOR_TYPE(ProgressionStatData);

public:
    static constexpr int DISPLAY_STAT_COUNT = 16;
    static constexpr const char* EQUATION_ARG = "lvl";
    /// The variables handed to every formula, shared by all rows: "lvl", set to the level before each evaluation.
    /// Main thread only.
    static Equations::Identifiers& EQUATION_IDENTIFIERS();

    ProgressionStatData();

    const std::vector<StatDisplayType>& DisplayTypes() const { return m_DisplayTypes; }
    StatDisplayType DisplayTypeAt(int index) const;

    /// False, with 0, for a slot without a formula.
    bool TryEvaluateFormula(int statIndex, int level, float& value) const;
    /// Adds the level's modification of every slot with a formula; records each handle under its stat when given.
    void ApplyLevelMods(AppliedStats& stats, int level, AppliedStatMod::ModSource statSource,
                        OrderedMap<std::string, int>* modHandles) const;

    std::string OnDataValidate() override { return m_FormulaImportError; }

    void ImportModifier(AppliedStatMod::ModType modifier, int index);
    void ImportDisplayType(StatDisplayType displayType, int index);
    void ImportFormula(const std::string& text, int index);

private:
#define QUOR_PROGRESSION_SLOT(N)                                                    \
    void ImportModifier##N(AppliedStatMod::ModType m) { ImportModifier(m, N - 1); } \
    void ImportDisplayType##N(StatDisplayType t) { ImportDisplayType(t, N - 1); }   \
    void ImportFormula##N(const std::string& text) { ImportFormula(text, N - 1); }
    QUOR_PROGRESSION_SLOTS(QUOR_PROGRESSION_SLOT)
#undef QUOR_PROGRESSION_SLOT

    std::vector<AppliedStatMod::ModType> m_Modifiers;
    std::vector<StatDisplayType> m_DisplayTypes;
    /// Empty references are slots without a formula.
    std::vector<Ref<Equations::Equation>> m_Formulas;
    std::string m_FormulaImportError;
};

/// The stats of one object at one level. A level change takes back the previous level's modifications by their
/// handles and adds the new ones, so the base values stay as they are.
class ProgressionStatsInstance : public virtual Object {
public:
    ProgressionStatsInstance(const Ref<ProgressionStatData>& statData, AppliedStatMod::ModSource source);

    /// Below 2 nothing changes.
    void SetLevel(int level);
    /// The object itself, not a copy.
    const Ref<AppliedStats>& Stats() const { return m_AppliedStats; }
    const Ref<ProgressionStatData>& RawStats() const { return m_RawStats; }

private:
    Ref<ProgressionStatData> m_RawStats;
    Ref<AppliedStats> m_AppliedStats;
    OrderedMap<std::string, int> m_StatMods;
    AppliedStatMod::ModSource m_Source;
};
