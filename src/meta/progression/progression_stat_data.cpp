/*
 * Keeps a modifier, a display type and a level formula for each stat slot of a progression row,
 * and turns the formulas into modifications of a set of applied stats. The numbered import methods
 * fill the slots cell by cell, and a formula that cannot be read leaves a message for the
 * validation to hand out. A ProgressionStatsInstance holds one applied set and moves it between
 * levels, keeping the handles recorded by ApplyLevelMods so that the next change can take them
 * back.
 */
#include "meta/progression/progression_stat_data.h"

#include "act/equations/equation.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_ENUM(StatDisplayType, Hidden, Int, Float, Percent, LocString);

QUOR_REGISTER(ProgressionStatData) {
    QUOR_FIELDS(m_Modifiers, m_DisplayTypes, m_Formulas, m_FormulaImportError);
// Column numbers start at 1 and list indexes at 0, so ImportFormula3 writes slot 2.
#define QUOR_PROGRESSION_SLOT(N)       \
    QUOR_METHOD(ImportModifier##N);    \
    QUOR_METHOD(ImportDisplayType##N); \
    QUOR_METHOD(ImportFormula##N);
    QUOR_PROGRESSION_SLOTS(QUOR_PROGRESSION_SLOT)
#undef QUOR_PROGRESSION_SLOT
}

ProgressionStatData::ProgressionStatData()
    : m_Modifiers(DISPLAY_STAT_COUNT, AppliedStatMod::ModType::None),
      m_DisplayTypes(DISPLAY_STAT_COUNT, StatDisplayType::Hidden),
      m_Formulas(DISPLAY_STAT_COUNT) {}

StatDisplayType ProgressionStatData::DisplayTypeAt(int index) const {
    return index >= 0 && index < CountOf(m_DisplayTypes) ? At(m_DisplayTypes, index) : StatDisplayType::Hidden;
}

void ProgressionStatData::ImportModifier(AppliedStatMod::ModType modifier, int index) {
    At(m_Modifiers, index) = modifier;
}

void ProgressionStatData::ImportDisplayType(StatDisplayType displayType, int index) {
    At(m_DisplayTypes, index) = displayType;
}

void ProgressionStatData::ImportFormula(const std::string& text, int index) {
    if (text.empty()) {
        At(m_Formulas, index) = nullptr;
        return;
    }
    try {
        At(m_Formulas, index) = Equation::Create(text);
    } catch (const Equations::EquationException& error) {
        // Creation threw before the assignment, so the slot keeps what it held. The message counts
        // from 1 like the columns: index 4 is reported as 5.
        m_FormulaImportError = Format("Unable to process Forumla{0}: {1}\n{2}", index + 1, text, error.what());
    }
}

Equations::Identifiers& ProgressionStatData::EQUATION_IDENTIFIERS() {
    static Equations::Identifiers identifiers{{EQUATION_ARG, 0.0}};
    return identifiers;
}

bool ProgressionStatData::TryEvaluateFormula(int statIndex, int level, float& value) const {
    value = 0;
    const Ref<Equation>& formula = At(m_Formulas, statIndex);
    if (!formula || formula->Source().empty()) return false;
    Equations::Identifiers& identifiers = EQUATION_IDENTIFIERS();
    // The map is shared by all rows, so the level must be written right before evaluating, or the
    // formula would see the level of an earlier call.
    identifiers[EQUATION_ARG] = level;
    value = static_cast<float>(formula->Evaluate(identifiers));
    return true;
}

void ProgressionStatData::ApplyLevelMods(AppliedStats& stats, int level, AppliedStatMod::ModSource statSource,
                                         OrderedMap<std::string, int>* modHandles) const {
    // The per-slot lists have 16 entries however many stat pairs the row has, so the smaller count
    // keeps both indexes in range: 5 pairs give slots 0 to 4.
    const int slots = std::min(DISPLAY_STAT_COUNT, CountOf(Stats()));
    for (int index = 0; index < slots; ++index) {
        float value = 0;
        const Ref<SOStat>& stat = At(Stats(), index).StatType;
        if (!stat || !TryEvaluateFormula(index, level, value)) continue;
        const int handle = stats.ModifyStat(*stat, At(m_Modifiers, index), value, statSource);
        if (modHandles) (*modHandles)[stat->Name()] = handle;
    }
}

ProgressionStatsInstance::ProgressionStatsInstance(const Ref<ProgressionStatData>& statData,
                                                   AppliedStatMod::ModSource source)
    : m_RawStats(statData), m_AppliedStats(statData->Apply()), m_Source(source) {}

void ProgressionStatsInstance::SetLevel(int level) {
    if (level < 2) return;
    // Handles are kept by stat name but RemoveMod needs the stat itself, so the row is searched
    // for it. This has to come before ApplyLevelMods: a formula gives a level's whole amount, and
    // going from level 3 to 4 would otherwise leave both levels' modifications in force.
    for (const auto& [name, handle] : m_StatMods) {
        for (const StatData::StatPair& pair : m_RawStats->Stats()) {
            if (pair.StatType && pair.StatType->Name() == name) m_AppliedStats->RemoveMod(*pair.StatType, handle);
        }
    }
    m_StatMods.clear();
    m_RawStats->ApplyLevelMods(*m_AppliedStats, level, m_Source, &m_StatMods);
}
