#pragma once

#include "items/keys/item_data.h"

enum class MaterialType { None = 0, BasicOre = 1, RareOre = 2, EpicOre = 3, Runes = 4, OutfitPiece = 5 };

/// An item that upgrades consume.
class MaterialData : public ItemData {
    QUOR_TYPE(MaterialData);

public:
    static constexpr const char* OutfitID = "Material_Toon";

    /// The material that is spent on outfits.
    static Ref<MaterialData> Outfit();

    MaterialType GetMaterialType() const { return m_MaterialType; }

private:
    MaterialType m_MaterialType = MaterialType::None;
};

class MaterialDB : public KeyDBBase<MaterialDB, MaterialData> {};
