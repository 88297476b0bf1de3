/*
 * Resolves a level's dispenser and validates the level table. Validation walks the rows in order,
 * stops at the first problem and returns it as text; an empty string means the table passed.
 */
#include "meta/level/account_level_data.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"

QUOR_REGISTER(AccountLevelData) {
    QUOR_FIELDS(m_ExperienceRequired, m_LevelUpDispenserID);
}

QUOR_REGISTER(AccountLevelDB) {
    // The account levels are climbed in order.
    type.Mark(EveryRowReachedAttribute{});
}

// Null for a blank ID, without a lookup.
Ref<ItemDispenserData> AccountLevelData::Dispenser() const {
    return m_LevelUpDispenserID.empty() ? nullptr : ItemDispenserDB::GetOrDefault(m_LevelUpDispenserID);
}

void AccountLevelDB::AddValidationDependencies(TypeList& dependencies) {
    // OnDataValidate looks dispensers up, so it relies on their table.
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
}

std::string AccountLevelDB::OnDataValidate() {
    const auto& rows = m_List;
    for (size_t index = 0; index < rows.size(); ++index) {
        const AccountLevelData& row = *rows[index];
        if (index > 0 && row.LevelUpDispenserID().empty()) {
            return Concat("AccountLevelData row ", row.ID(),
                          ", column LevelUpDispenserID: a level above the first needs a level-up dispenser");
        }
        if (!row.LevelUpDispenserID().empty() && !row.Dispenser()) {
            return Concat("AccountLevelData row ", row.ID(), ", column LevelUpDispenserID: there is no dispenser '",
                          row.LevelUpDispenserID(), "'");
        }
        // Equal values fail too: with requirements 0, 100, 100 the third row is reported, since
        // 100 is not above 100. The index test keeps the first row from reading before the list.
        if (index > 0 && row.ExperienceRequired() <= rows[index - 1]->ExperienceRequired()) {
            return Concat("AccountLevelData row ", row.ID(), ", column ExperienceRequired: ", row.ExperienceRequired(),
                          " does not rise above the level before");
        }
    }
    return {};
}
