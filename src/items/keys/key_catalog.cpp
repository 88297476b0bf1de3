/*
 * Registers the key catalog types for reflection; they add no fields.
 */
#include "items/keys/key_catalog.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(KeyCatalogData) {}
QUOR_REGISTER(KeyCatalog) {}
