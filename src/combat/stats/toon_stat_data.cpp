/*
 * Registers the hero's stat row and its database for reflection, without further fields.
 */
#include "combat/stats/toon_stat_data.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(ToonStatData) {}
QUOR_REGISTER(ToonStatDB) {}
