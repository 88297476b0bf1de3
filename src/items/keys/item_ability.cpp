#include "items/keys/item_ability.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(ItemAbility) {
    QUOR_FIELDS(m_AbilityID, m_Show, m_Level);
}
