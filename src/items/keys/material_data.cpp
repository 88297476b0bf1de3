/*
 * Registers materials and the names of their types, and looks up the outfit material on each call.
 */
#include "items/keys/material_data.h"

#include "engine/reflect/register.h"

QUOR_ENUM(MaterialType, None, BasicOre, RareOre, EpicOre, Runes, OutfitPiece);

QUOR_REGISTER(MaterialData) {
    QUOR_FIELDS(m_MaterialType);
}

QUOR_REGISTER(MaterialDB) {}

Ref<MaterialData> MaterialData::Outfit() {
    return MaterialDB::Get(OutfitID);
}
