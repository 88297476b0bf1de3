#pragma once

#include <string>
#include <vector>

#include "data/tables/collection_table.h"
#include "engine/base/date_time.h"
#include "items/rewards/reward_sequence_menu_data.h"

class CronData;
class ItemDispenserData;
class StoreGroupData;
class StoreItemBadgeData;
class StoreItemRarityVisData;
class StoreItemVisData;
class StoreRowLayoutData;

/// One thing that the store can sell: what it gives and costs (its dispenser), how it is shown, when and how often it
/// may be bought. Which of these are live for an account the server says, one record per item.
class StoreItemData : public DataBin,
                      public virtual IDataCollectionItem,
                      public virtual IDataPostImport,
                      public virtual IDataValidate,
                      public IRewardSequenceContext {
    QUOR_TYPE(StoreItemData);

public:
    enum class RequirementType { Polling = 0, Trigger = 1 };

    static constexpr const char* DailyFreeChestID = "Shop_OrdinaryCrate_Free";
    static constexpr const char* DailyAdChestID = "Shop_OrdinaryCrate_Ad";
    static constexpr const char* HourlyFreeCoinsID = "CoinPack_1";
    static constexpr const char* MaterialPackID = "Shop_MaterialPack_Day1";
    static Ref<StoreItemData> DailyFreeChest();
    static Ref<StoreItemData> DailyAdChest();
    static Ref<StoreItemData> HourlyFreeCoins();
    static Ref<StoreItemData> MaterialPack();

    const std::string& CollectionID() const override { return m_ItemGroupID; }

    bool Enabled() const { return m_IsEnabled; }
    /// Its tab; a row that names none is a table error.
    Ref<StoreGroupData> StoreGroup() const;
    const std::string& StoreGroupID() const { return m_StoreGroupID; }
    const std::string& ItemLayout() const { return m_ItemLayout; }
    Ref<StoreRowLayoutData> RowLayout() const;
    const std::string& ItemGroupID() const { return m_ItemGroupID; }
    int32_t ItemGroupPriority() const { return m_ItemGroupPriority; }
    RequirementType GetRequirementType() const { return m_RequirementType; }
    const std::string& RequirementID() const { return m_RequirementID; }
    Ref<ItemDispenserData> ItemDispenser() const;
    const std::string& ItemDispenserID() const { return m_ItemDispenserID; }
    const std::string& IAPID() const { return m_IAPID; }
    bool IsAd() const { return m_IsAd; }
    Ref<CronData> Cron() const;
    Ref<ItemDispenserData> SaleItemDispenser() const;
    const std::string& SaleIAPID() const { return m_SaleIAPID; }
    Ref<CronData> SaleCron() const;
    int32_t PrePhasePeriod() const { return m_PrePhasePeriod; }
    TimeSpan PrePhaseTimeSpan() const { return TimeSpan::FromSeconds(m_PrePhasePeriod); }
    int32_t PurchaseLimit() const { return m_PurchaseLimit; }
    int32_t LimitRefreshPeriod() const { return m_LimitRefreshPeriod; }
    TimeSpan LimitRefreshTimeSpan() const { return TimeSpan::FromSeconds(m_LimitRefreshPeriod); }
    Ref<StoreItemBadgeData> Badge() const;
    Ref<StoreItemVisData> ExtraVis() const;
    const std::string& OverrideScheduleTimerLoc() const { return m_OverrideScheduleTimerLoc; }
    const std::string& OverridePurchaseLimitLoc() const { return m_OverridePurchaseLimitLoc; }
    Ref<StoreItemRarityVisData> RarityVisData() const;
    bool DisplayAtPurchaseLimit() const { return m_DisplayAtPurchaseLimit; }
    /// Its group's.
    bool AllowNewBadge() const;
    bool InvertPurchaseCountDisplay() const { return m_InvertPurchaseCountDisplay; }
    int32_t CoolDownDuration() const { return m_CoolDownDuration; }
    const std::string& BuyAgainStoreItemID() const { return m_BuyAgainStoreItemID; }
    bool HasBuyAgainButton() const { return m_ShowBuyAgainButton; }

    /// False unless the row enables its buy-again button; `item` is then the row named, or this one.
    bool ShowBuyAgainButton(Ref<StoreItemData>& item) const;
    /// Its place in the sheet.
    static int GetItemOrder(const Ref<StoreItemData>& item);

    void OnDataPostImport() override;
    std::string OnDataValidate() override;

    // For rows that tests and the development pages make.
    void SetBuyAgain(bool shown, std::string storeItemID) {
        m_ShowBuyAgainButton = shown;
        m_BuyAgainStoreItemID = std::move(storeItemID);
    }
    void SetItemGroup(std::string groupID, int32_t priority) {
        m_ItemGroupID = std::move(groupID);
        m_ItemGroupPriority = priority;
    }

private:
    void ImportEnabled(bool enabled) { m_IsEnabled = enabled; }

    bool m_IsEnabled = true;
    std::string m_StoreGroupID;
    std::string m_ItemLayout;
    std::string m_RowLayoutID;
    std::string m_ItemGroupID;
    int32_t m_ItemGroupPriority = 0;
    RequirementType m_RequirementType = RequirementType::Polling;
    std::string m_RequirementID;
    std::string m_ItemDispenserID;
    std::string m_IAPProductID;
    std::string m_IAPID;
    bool m_IsAd = false;
    std::string m_CronID;
    float m_TriggerDuration = 0;
    std::string m_SaleItemDispenserID;
    std::string m_SaleIAPID;
    std::string m_SaleCronID;
    int32_t m_PrePhasePeriod = 0;
    int32_t m_PurchaseLimit = 0;
    int32_t m_LimitRefreshPeriod = 0;
    std::string m_BadgeID;
    std::string m_ExtraVisID;
    std::string m_OverrideScheduleTimerLoc;
    std::string m_OverridePurchaseLimitLoc;
    std::string m_RarityVisData;
    bool m_DisplayAtPurchaseLimit = false;
    bool m_InvertPurchaseCountDisplay = false;
    bool m_ShowBuyAgainButton = false;
    std::string m_BuyAgainStoreItemID;
    int32_t m_CoolDownDuration = 0;
};

/// The store items, by ID, by item group and in sheet order. It also serves the platform products that they name as a
/// catalogue, so that each product ID leads back to the store.
class StoreItemDB : public DataBaseWithCollectionAndDictionaryAndListBin<StoreItemDB, StoreItemData> {
public:
    /// A product as the catalogue lists it.
    struct ServerData {
        std::string ID;
        std::string Type = "StoreItemData";
    };

    /// The first item that offers `buyAgainItemID` again from its reveal.
    static bool TryGetBuyAgainRootItem(std::string_view buyAgainItemID, Ref<StoreItemData>& rootItem);
    static bool TryGetCatalogData(std::string_view productID, ServerData& entry);
    /// Each product ID of each row, regular then sale, as often as rows name it.
    static std::vector<ServerData> CatalogData();

    void AddValidationDependencies(TypeList& dependencies) override;

protected:
    void OnInitialize() override;
    void OnPostProcess(const RawTableData& rawData) override;

private:
    void FillCatalogCache();

    OrderedMap<std::string, Ref<StoreItemData>> m_BuyAgainRootItems;
    OrderedMap<std::string, ServerData> m_CatalogDataCache;
};
