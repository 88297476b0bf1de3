#include "meta/level/account_level_data.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(AccountLevelData) {
    QUOR_FIELDS(m_ExperienceRequired);
}

QUOR_REGISTER(AccountLevelDB) {}
