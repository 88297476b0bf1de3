/*
 * Answers the level cap and the experience of a level from a table whose row IDs are level numbers
 * as text, and checks those rows. Without a table both answers are 0.
 */
#include "meta/level/toon_level_up_data.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(ToonLevelUpData) {
    QUOR_FIELDS(m_Exp);
}

QUOR_REGISTER(ToonLevelUpDataDB) {
    // The hero's levels are climbed in order.
    type.Mark(EveryRowReachedAttribute{});
}

int ToonLevelUpDataDB::LevelCap() {
    if (!Exists()) return 0;
    const auto& rows = Instance()->m_List;
    // Counts only the unbroken run from the start: the rows "1", "2", "4" give 2, as the third is
    // not "3".
    int levels = 0;
    while (levels < CountOf(rows) && rows[static_cast<size_t>(levels)]->ID() == std::to_string(levels + 1)) ++levels;
    return levels;
}

int ToonLevelUpDataDB::GetMaxXP(int level) {
    Ref<ToonLevelUpData> row;
    return Exists() && TryGet(std::to_string(level), row) ? row->Exp() : 0;
}

std::string ToonLevelUpDataDB::OnDataValidate() {
    const auto& rows = m_List;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string expected = std::to_string(i + 1);
        if (rows[i]->ID() != expected)
            return Concat("ToonLevelUpData row ", rows[i]->ID(), ": the levels must run from 1 without a gap, and ",
                          expected, " is expected here");
        // GetMaxXP answers 0 for a missing level, so a valid row must not hold it.
        if (rows[i]->Exp() < 1) return Concat("ToonLevelUpData row ", rows[i]->ID(), ": Exp must be at least 1");
    }
    return {};
}
