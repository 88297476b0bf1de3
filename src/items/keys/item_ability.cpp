/*
 * Resolves an item's ability ID through AbilityCatalog on each Data() call, so no row is cached
 * here.
 */
#include "items/keys/item_ability.h"

#include "combat/abilities/ability_data.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(ItemAbility) {
    QUOR_FIELDS(m_AbilityID, m_Show, m_Level);
}

Ref<BaseAbilityData> ItemAbility::Data() const {
    Ref<BaseAbilityData> ability;
    AbilityCatalog::TryGetFromCatalog(m_AbilityID, ability);
    return ability;
}
