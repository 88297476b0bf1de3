#pragma once

#include "data/tables/data_table.h"

/// One level of the account. Its position in the table is its index, and the player sees that plus one.
class AccountLevelData : public DataBin {
    QUOR_TYPE(AccountLevelData);

public:
    /// The total experience at which it is reached.
    int ExperienceRequired() const { return m_ExperienceRequired; }
    // TODO(meta/level): the dispenser of its rewards, and validating this table after the dispensers.

private:
    int m_ExperienceRequired = 0;
};

class AccountLevelDB : public DataBaseBin<AccountLevelDB, AccountLevelData> {
public:
    static int MaxLevelIndex() { return CountOf(Instance()->m_List) - 1; }
    /// Empty beyond either end.
    static Ref<AccountLevelData> FindLevel(int index) {
        return index >= 0 && index <= MaxLevelIndex() ? Instance()->m_List[index] : nullptr;
    }
};
