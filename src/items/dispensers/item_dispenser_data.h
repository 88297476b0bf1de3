#pragma once

#include "data/tables/data_table.h"
#include "items/dispensers/item_dispenser_source.h"
#include "items/resource_analytics_context.h"

class IItemSet;
class RewardSequenceModelData;
class ItemDispenserDataResultInstance;
class ItemDispenserSummary;

/// A reward that can be given a second time.
class IItemToDuplicate : public virtual Object {
public:
    virtual const std::string& ItemOrSetID() const = 0;
    virtual int32_t Quantity() const = 0;
};

/// What one use gives and what it costs. Its "Type" column says whether it gives an item, a set or a pull from a loot
/// table. Use it through `ItemService`.
class ItemDispenserData : public DataBin,
                          public IResourceAnalyticsContext,
                          public virtual IDataGeneric,
                          public virtual IDataPostImport,
                          public virtual IDataValidate {
    QUOR_TYPE(ItemDispenserData);

public:
    /// The four columns whose meaning depends on the kind, as the server reads them.
    using Variables = std::array<std::string, 4>;

    const std::string& Type() const { return m_Type; }
    /// Empty for a free dispenser.
    const std::string& CostItemSetID() const { return m_CostItemSetID; }
    const std::string& RewardSequenceModelID() const { return m_RewardSequenceModelID; }
    /// Empty when the ID is.
    Ref<::RewardSequenceModelData> RewardSequenceModelData() const;
    const std::string& SourceID() const { return m_SourceID; }
    /// Empty when there is no such source.
    Ref<ItemSourceData> Source() const;
    /// Whether the server lets a client ask for it. The client itself pays no heed.
    bool AllowRPC() const { return m_AllowRPC; }

    bool HasCost() const;
    bool TryGetCostItemSet(Ref<IItemSet>& set) const;
    /// The first item of the cost that is an ad key.
    bool TryGetAdKey(std::string& adKeyID) const;
    /// Whether any row of its loot table, or of a table below that, has requirements.
    virtual bool HasItemTableRequirements() const { return false; }

    /// Rolls it once.
    virtual Ref<ItemDispenserDataResultInstance> CreateResultInstance() const;
    virtual Ref<ItemDispenserSummary> GetSummary(bool enforceRequirements) const;
    virtual Variables GetVariables() const { return {}; }

    std::string Context() const override;
    std::string Category() const override;
    std::string DispenserID() const override { return m_ID; }
    Ref<ItemSourceData> GetData() const override { return Source(); }

    void OnDataPostImport() override;
    std::string OnDataValidate() override;
    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;

protected:
    /// For the factories of the kinds.
    void Initialize(std::string type, std::string costID, std::string rewardSequenceModelID, bool allowRPC,
                    const Ref<ItemSourceData>& source);
    Ref<ItemDispenserDataResultInstance> CreateEmptyResult() const;

private:
    std::string m_Type;
    std::string m_CostItemSetID;
    std::string m_RewardSequenceModelID;
    std::string m_SourceID;
    bool m_AllowRPC = false;
};

/// Gives so many of one item.
class ItemDispenserDataItem : public ItemDispenserData, public virtual IItemDispenserSource, public IItemToDuplicate {
    QUOR_TYPE(ItemDispenserDataItem);

public:
    /// One with a cost is always open to the server command.
    static Ref<ItemDispenserDataItem> Create(std::string dataID, std::string costID, std::string rewardSequenceModelID,
                                             std::string itemID, int32_t quantity, bool allowRPC,
                                             const Ref<ItemSourceData>& source);

    const std::string& ItemID() const { return m_ItemID; }
    const std::string& ItemOrSetID() const override { return m_ItemID; }
    int32_t Quantity() const override { return m_Quantity; }
    bool IsGuaranteed() const override { return true; }

    Ref<ItemDispenserDataResultInstance> CreateResultInstance() const override;
    Ref<ItemDispenserSummary> GetSummary(bool enforceRequirements) const override;
    Variables GetVariables() const override;
    std::string OnDataValidate() override;

private:
    void ImportVariable01(const std::string& itemID) { m_ItemID = itemID; }
    void ImportVariable02(int quantity) { m_Quantity = quantity; }

    std::string m_ItemID;
    int32_t m_Quantity = 0;
};

/// Gives an item set once, whatever its quantity says.
class ItemDispenserDataSet : public ItemDispenserData, public IItemToDuplicate {
    QUOR_TYPE(ItemDispenserDataSet);

public:
    /// One with a cost is always open to the server command.
    static Ref<ItemDispenserDataSet> Create(std::string dataID, std::string setID, std::string costID,
                                            std::string rewardSequenceModelID, int32_t quantity, bool allowRPC,
                                            const Ref<ItemSourceData>& source);

    const std::string& SetID() const { return m_SetID; }
    const std::string& ItemOrSetID() const override { return m_SetID; }
    int32_t Quantity() const override { return m_Quantity; }

    Ref<ItemDispenserDataResultInstance> CreateResultInstance() const override;
    Ref<ItemDispenserSummary> GetSummary(bool enforceRequirements) const override;
    Variables GetVariables() const override;

private:
    void ImportVariable01(const std::string& setID) { m_SetID = setID; }

    std::string m_SetID;
    int32_t m_Quantity = 1;
};

/// Gives a pull from a loot table.
class ItemDispenserDataTable : public ItemDispenserData {
    QUOR_TYPE(ItemDispenserDataTable);

public:
    static Ref<ItemDispenserDataTable> Create(std::string dataID, std::string tableID, std::string costID,
                                              std::string rewardSequenceModelID, int slots, int rolls, bool allowRPC,
                                              std::string displayGroupID, const Ref<ItemSourceData>& source);
    Ref<ItemDispenserDataTable> CloneAndOverrideRolls(int rolls) const;

    const std::string& TableID() const { return m_TableID; }
    int Rolls() const { return m_Rolls; }
    int Slots() const { return m_Slots; }
    const std::string& DisplayGroupID() const { return m_DisplayGroupID; }

    bool HasItemTableRequirements() const override;
    Ref<ItemDispenserDataResultInstance> CreateResultInstance() const override;
    Ref<ItemDispenserSummary> GetSummary(bool enforceRequirements) const override;
    Variables GetVariables() const override;
    std::string OnDataValidate() override;

private:
    void ImportVariable01(const std::string& tableID) { m_TableID = tableID; }
    void ImportVariable02(int rolls) { m_Rolls = rolls; }
    void ImportVariable03(int slots) { m_Slots = slots; }
    void ImportVariable04(const std::string& displayGroupID) { m_DisplayGroupID = displayGroupID; }

    std::string m_TableID;
    int m_Rolls = 1;
    int m_Slots = 1;
    std::string m_DisplayGroupID;
};

/// The dispensers, of which the game needs four by name.
class ItemDispenserDB : public DataBaseBin<ItemDispenserDB, ItemDispenserData>,
                        public virtual IDataValidate,
                        public virtual IOverrideExcelToJsonSerialization {
public:
    /// Replaces every mob's loot while its debug option is on.
    static constexpr const char* CheatMobDropsID = "CheatMobDrops";
    static constexpr const char* AdReviveID = "Ad_Revive";
    static constexpr const char* AdReshuffleID = "Ad_Reshuffle";
    static constexpr const char* AdCalendarID = "Calendar_Reward";

    static Ref<ItemDispenserData> AdReviveDispenser() { return Get(AdReviveID); }
    static Ref<ItemDispenserData> AdReshuffleDispenser() { return Get(AdReshuffleID); }
    static Ref<ItemDispenserData> AdCalendarDispenser() { return Get(AdCalendarID); }

    /// Throws `KeyNotFoundException` in every build.
    static Ref<ItemDispenserData> GetForSummary(std::string_view id);

    static std::string GetTalentUpgradeDispenserID(const IDataDictItem& talent, int level);
    static std::string GetOutfitUnlockDispenserID(const IDataDictItem& outfit);

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
    std::string OnSerializeServerJson() override;
};
