#pragma once

#include <string>

#include "data/tables/data_table.h"
#include "items/keys/item_vis_data.h"

class SOGraphicFilter;

/// How the store draws a carousel of its own between its rows.
class StoreCarouselData : public DataBin {
    QUOR_TYPE(StoreCarouselData);

public:
    const std::string& PrefabName() const { return m_PrefabName; }

private:
    std::string m_PrefabName;
};

class StoreCarouselDB : public DataBaseBin<StoreCarouselDB, StoreCarouselData> {};

/// A store item's own name, description and pictures, for items whose dispenser has none to show.
class StoreItemVisData : public DataBin, public virtual IItemVisData {
    QUOR_TYPE(StoreItemVisData);

public:
    const std::string& NameLoc() const { return m_NameLoc; }
    const std::string& DescriptionLoc() const { return m_DescriptionLoc; }
    std::string LocalizedName() const override;
    std::string LocalizedDescription() const override;
    std::string PrimaryImageRaw() const override { return m_PrimaryImage; }
    std::string SecondaryImage() const override { return m_SecondaryImage; }
    /// None for an empty name.
    Ref<SOGraphicFilter> GetPrimaryGraphicFilter() const override;
    Ref<SOGraphicFilter> GetSecondaryGraphicFilter() const override;
    /// None when the ID is empty or unknown.
    Ref<StoreCarouselData> Carousel() const;

private:
    std::string m_NameLoc;
    std::string m_DescriptionLoc;
    std::string m_PrimaryImage;
    std::string m_SecondaryImage;
    std::string m_PrimaryGraphicFilter;
    std::string m_SecondaryGraphicFilter;
    std::string m_StoreCarouselDataID;
};

class StoreItemVisDB : public DataBaseBin<StoreItemVisDB, StoreItemVisData> {};

/// The chances of each gear rarity that a store item's info popup shows.
class StoreItemRarityVisData : public DataBin {
    QUOR_TYPE(StoreItemRarityVisData);

public:
    /// By the ID of a gear rarity row; 0 for any but the five well-known ones.
    float GetProbability(std::string_view rarityID) const;

private:
    float m_Common = 0;
    float m_Uncommon = 0;
    float m_Rare = 0;
    float m_Epic = 0;
    float m_Legendary = 0;
};

class StoreItemRarityVisDB : public DataBaseBin<StoreItemRarityVisDB, StoreItemRarityVisData> {};

/// A row of the store menu: its template, and how many items fit in it.
class StoreRowLayoutData : public DataBin {
    QUOR_TYPE(StoreRowLayoutData);

public:
    const std::string& Prefab() const { return m_Prefab; }
    int32_t MaxItemCount() const { return m_MaxItemCount; }

private:
    std::string m_Prefab;
    int32_t m_MaxItemCount = 1;
};

class StoreRowLayoutDB : public DataBaseBin<StoreRowLayoutDB, StoreRowLayoutData> {};

/// The corner badge of a store item. The "Type" column picks the kind.
class StoreItemBadgeData : public DataBin, public virtual IDataGeneric {
    QUOR_TYPE(StoreItemBadgeData);

public:
    const std::string& PrefabName() const { return m_Prefab; }
    const std::string& GraphicFilterName() const { return m_GraphicFilter; }
    Ref<SOGraphicFilter> GetGraphicFilter() const;
    const std::string& TextLoc() const { return m_TextLoc; }
    virtual std::string LocalizedText() const;

    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;

protected:
    std::string m_Prefab;
    std::string m_GraphicFilter;
    std::string m_TextLoc;
};

class StoreItemBadgeDataDefault : public StoreItemBadgeData {
    QUOR_TYPE(StoreItemBadgeDataDefault);
};

/// A badge about the item's contents.
class StoreItemBadgeDataItem : public StoreItemBadgeData {
    QUOR_TYPE(StoreItemBadgeDataItem);
};

/// A badge whose text takes a number, such as "30% more".
class StoreItemBadgeDataCustom : public StoreItemBadgeData {
    QUOR_TYPE(StoreItemBadgeDataCustom);

public:
    float ExtraValue() const { return m_ExtraValue; }
    std::string LocalizedText() const override;

private:
    void ImportVar01(float value) { m_ExtraValue = value; }

    float m_ExtraValue = 0;
};

class StoreItemBadgeDB : public DataBaseBin<StoreItemBadgeDB, StoreItemBadgeData> {};
