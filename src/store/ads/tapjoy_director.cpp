/*
 * Registers the director with the type system, marked as persistent.
 */
#include "store/ads/tapjoy_director.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(TapjoyDirector) {
    type.Mark(PersistentDirector{});
}
