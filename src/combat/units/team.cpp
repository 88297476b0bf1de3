/*
 * Registers the enumerators of `Team` with reflection, `None` included.
 */
#include "combat/units/team.h"

#include "engine/reflect/register.h"

QUOR_ENUM(Team, None, TeamA, TeamB);
