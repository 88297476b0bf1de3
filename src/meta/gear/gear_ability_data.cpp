/*
 * Registers the gear ability row type and its table for reflection.
 */
#include "meta/gear/gear_ability_data.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(GearAbilityData) {}
QUOR_REGISTER(GearAbilityDB) {}
