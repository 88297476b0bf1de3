#include "store/ads/offer_wall_director.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(OfferWallDirector) {
    type.Mark(PersistentDirector{});
}
