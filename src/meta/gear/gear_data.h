#pragma once

#include <string>
#include <vector>

#include "combat/abilities/ability_data.h"
#include "data/tables/key_table.h"
#include "meta/progression/progression_stat_data.h"

class GearRarityData;
namespace engine {
class Sprite;
}
class SOGraphicFilter;

enum class GearSlot { None = 0, Weapon = 1, Backpack = 2, Ring = 3, Relic = 4, Bracelet = 5, Amulet = 6 };

/// What a gear row, a gear kit and a gear upgrade have in common: a rung of the rarity ladder.
class IGearWithRarity : public virtual Object {
public:
    /// None when the row names no rarity row.
    virtual Ref<GearRarityData> Rarity() const = 0;
};

/// One gear item. The player holds it as a key; a family (`GroupID`) holds the same gear at each rarity, and a
/// fusion moves a piece to the next member.
class GearData : public AbilityItemData,
                 public virtual IUpgradableItemData,
                 public virtual IGearWithRarity,
                 public virtual IDataReferences {
    QUOR_TYPE(GearData);

public:
    /// The fusion row of its slot and rarity, and the gear that a fusion makes of it.
    void AddReferencedIDs(std::vector<std::string>& ids) const override;
    static constexpr const char* HiFiSuffix = "_HiFi";

    const std::string& GearCollectionHeaderImageRaw() const { return m_GearCollectionHeaderImage; }
    /// None without a sprite name.
    Ref<engine::Sprite> GearCollectionHeaderImage() const;
    const std::string& GroupID() const { return m_GroupID; }
    GearSlot Slot() const { return m_Slot; }
    const std::string& RarityID() const { return m_Rarity; }
    Ref<GearRarityData> Rarity() const override;
    const std::string& GearContentName() const { return m_ContentAsset; }
    std::string GearHiFiContentName() const { return m_ContentAsset + HiFiSuffix; }
    const std::string& ModelViewerAssetName() const { return m_ModelViewerAsset; }
    const std::string& ModelViewerWorkshopAssetName() const { return m_ModelViewerWorkshopAsset; }
    bool UseKits() const { return m_UseKits; }

    /// The member of the family at the next rarity; none at the last rarity, without a family, or without such a
    /// member.
    Ref<GearData> GetNextFusionData() const;
    /// True when one of the non-empty filter IDs is `filterID`.
    bool ContainsFilterID(std::string_view filterID) const;

    /// By the rarity's filters, not the row's own.
    Ref<SOGraphicFilter> GetPrimaryGraphicFilter() const override;
    Ref<SOGraphicFilter> GetSecondaryGraphicFilter() const override;

    std::string ToString() const;
    std::string OnDataValidate() override;

private:
    std::string m_GearCollectionHeaderImage;
    std::string m_GroupID;
    GearSlot m_Slot = GearSlot::None;
    std::string m_Rarity;
    std::string m_ContentAsset;
    std::string m_ModelViewerAsset;
    std::string m_ModelViewerWorkshopAsset;
    bool m_UseKits = true;
    std::string m_FilterID01;
    std::string m_FilterID02;
    std::string m_FilterID03;
};

/// Gear rows, with their lists by slot kind and by family, each in table order.
class GearDB : public KeyDBBase<GearDB, GearData>, public virtual IDataValidate {
public:
    /// Logs an error and gives none when the kind has no gear.
    static const std::vector<Ref<GearData>>* GetGearBySlot(GearSlot slot);
    /// Logs an error and gives none for an unknown family.
    static const std::vector<Ref<GearData>>* GetGearByGroupID(std::string_view groupID);
    static const OrderedMap<std::string, std::vector<Ref<GearData>>>& GearGroups();

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;

protected:
    void OnInitialize() override;

private:
    OrderedMap<GearSlot, std::vector<Ref<GearData>>> m_GearBySlot;
    OrderedMap<std::string, std::vector<Ref<GearData>>> m_GearByGroup;
};

/// One of the eight equipment slots. A piece fits every slot of its kind.
class GearSlotData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(GearSlotData);

public:
    static Ref<GearSlotData> Weapon() { return Named("Weapon"); }
    static Ref<GearSlotData> Backpack() { return Named("Backpack"); }
    static Ref<GearSlotData> Ring01() { return Named("Ring01"); }
    static Ref<GearSlotData> Ring02() { return Named("Ring02"); }
    static Ref<GearSlotData> Relic01() { return Named("Relic01"); }
    static Ref<GearSlotData> Relic02() { return Named("Relic02"); }
    static Ref<GearSlotData> Bracelet() { return Named("Bracelet"); }
    static Ref<GearSlotData> Amulet() { return Named("Amulet"); }

    GearSlot Slot() const { return m_Slot; }
    const std::string& EmptySlotIcon() const { return m_EmptySlotIcon; }
    std::string LocalizedName() const;
    const std::string& ModelViewerStageName() const { return m_ModelViewerStageName; }
    /// The rows that `m_PartnerSlots` names, in its order; unknown IDs are skipped.
    std::vector<Ref<GearSlotData>> GetPartnerSlots() const;

    std::string OnDataValidate() override;

private:
    static Ref<GearSlotData> Named(std::string_view id);

    GearSlot m_Slot = GearSlot::None;
    std::string m_EmptySlotIcon;
    std::string m_NameLoc;
    std::string m_ModelViewerStageName;
    std::vector<std::string> m_PartnerSlots;

    friend class GearSlotDB;
};

class GearSlotDB : public DataBaseBin<GearSlotDB, GearSlotData>, public virtual IDataValidate {
public:
    static constexpr const char* DefaultEmptyIcon = "Ico_Asterisk";

    /// A new list of the rows of that kind, in table order.
    static std::vector<Ref<GearSlotData>> BySlot(GearSlot slot);
    static std::string GetEmptyIconSpriteName(GearSlot slot);

    std::string OnDataValidate() override;

protected:
    /// Each row's partners are the other rows of its kind.
    void OnPostProcess(const RawTableData& rawData) override;
};

/// A rung of the rarity ladder, which is the table's order.
class GearRarityData : public DataBin {
    QUOR_TYPE(GearRarityData);

public:
    static Ref<GearRarityData> Common() { return Named("Common"); }
    static Ref<GearRarityData> Uncommon() { return Named("Uncommon"); }
    static Ref<GearRarityData> Rare() { return Named("Rare"); }
    static Ref<GearRarityData> Epic() { return Named("Epic"); }
    static Ref<GearRarityData> Legendary() { return Named("Legendary"); }
    static Ref<GearRarityData> First();
    static Ref<GearRarityData> Last();

    bool IsFirst() const;
    bool IsLast() const;
    Ref<GearRarityData> GetNext() const;
    Ref<GearRarityData> GetPrevious() const;
    /// By position in the table.
    int CompareTo(const GearRarityData& other) const;
    bool TryGetGraphicFilter(Ref<SOGraphicFilter>& filter) const;

    int MaxGearLevel() const { return m_MaxGearLevel; }
    const std::string& GraphicFilterID() const { return m_GraphicFilterID; }
    const std::string& GraphicFilterIDForBanner() const { return m_GraphicFilterIDForBanner; }
    const std::string& CardImage() const { return m_CardImage; }
    std::string LocalizedName() const;

private:
    static Ref<GearRarityData> Named(std::string_view id);
    int Position() const;

    int m_MaxGearLevel = 1;
    std::string m_GraphicFilterID;
    std::string m_NameLoc;
    std::string m_GraphicFilterIDForBanner;
    std::string m_CardImage;
};

class GearRarityDB : public DataBaseBin<GearRarityDB, GearRarityData> {};

/// The stats of one gear row, by the gear's ID.
class GearStatData : public ProgressionStatData {
    QUOR_TYPE(GearStatData);
};

class GearStatDB : public BaseStatDB<GearStatDB, GearStatData> {};

/// An item that stands in for a piece of its rarity in a fusion.
class GearKitData : public ItemData, public virtual IGearWithRarity {
    QUOR_TYPE(GearKitData);

public:
    Ref<GearRarityData> Rarity() const override;
    Ref<SOGraphicFilter> GetPrimaryGraphicFilter() const override;
    Ref<SOGraphicFilter> GetSecondaryGraphicFilter() const override;

private:
    std::string m_Rarity;
};

class GearKitDB : public KeyDBBase<GearKitDB, GearKitData>, public virtual IOverrideExcelToJsonSerialization {
public:
    /// The first kit of that rarity, in table order.
    static bool TryGetByRarity(const GearRarityData& rarity, Ref<GearKitData>& kit);

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnSerializeServerJson() override { return SerializeDefaultServerJson(); }
};
