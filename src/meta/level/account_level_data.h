#pragma once

#include "data/tables/data_table.h"

class ItemDispenserData;

/// One level of the account. Its position in the table is its index, and the player sees that plus one.
class AccountLevelData : public DataBin {
    QUOR_TYPE(AccountLevelData);

public:
    /// The total experience at which it is reached.
    int ExperienceRequired() const { return m_ExperienceRequired; }
    const std::string& LevelUpDispenserID() const { return m_LevelUpDispenserID; }
    /// What reaching it pays out together with the level key; none when the ID names no dispenser.
    Ref<ItemDispenserData> Dispenser() const;

private:
    int m_ExperienceRequired = 0;
    std::string m_LevelUpDispenserID;
};

/// The levels in order. Every level above the first needs a dispenser, since a run grants the level key together
/// with that dispenser's rewards; and the requirements must rise, or the way from one level to the next has no length.
class AccountLevelDB : public DataBaseBin<AccountLevelDB, AccountLevelData>, public virtual IDataValidate {
public:
    static int MaxLevelIndex() { return CountOf(Instance()->m_List) - 1; }
    /// Empty beyond either end.
    static Ref<AccountLevelData> FindLevel(int index) {
        return index >= 0 && index <= MaxLevelIndex() ? Instance()->m_List[static_cast<size_t>(index)] : nullptr;
    }

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};
