/*
 * Registers UnitProperty with the reflection system as a flag enum, with its flags' names.
 */
#include "combat/units/unit_property.h"

#include "engine/reflect/register.h"

QUOR_FLAG_ENUM(UnitProperty, None, Ground, Flying, Melee, Ranged, Mob, Boss, Focuser, Disruptor, Artillery, Loot,
               Static, Swimming, Burrowing, Jumping, Festive, Promoted);
