/*
 * Registers the visual catalog types for reflection; they add no fields.
 */
#include "items/keys/item_vis_catalog.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(ItemVisBaseData) {}
QUOR_REGISTER(ItemVisCatalogData) {}
QUOR_REGISTER(ItemVisCatalog) {}
