/*
 * Registers the scene-object container for reflection, with no fields of its own.
 */
#include "ui/lists/items_container.h"

QUOR_REGISTER(GameobjectItemsContainer) {}
