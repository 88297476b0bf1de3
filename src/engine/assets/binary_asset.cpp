/*
 * Registers `BinaryAsset` for reflection, with nothing in the registration body.
 */
#include "engine/assets/binary_asset.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(engine::BinaryAsset) {}
