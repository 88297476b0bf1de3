#pragma once

#include "data/tables/data_table.h"
#include "engine/base/containers.h"
#include "items/inventory.h"
#include "items/keys/item_data.h"
#include "items/resource_analytics_context.h"

/// A key that an exchange spends or grants.
class ItemExchangeKeyData : public KeyData {};

class ItemExchangeKeyDB : public KeyDBBase<ItemExchangeKeyDB, ItemExchangeKeyData> {};

/// Turns one item into another at a fixed ratio. The server makes the exchange from its own copy of the row.
class ExchangeItemData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(ExchangeItemData);

public:
    static constexpr const char* HardToDailyDashPrevID = "HardToDDPrev";
    static constexpr const char* DailyDashPrevToDailyDashID = "DDPrevToDD";

    static Ref<ExchangeItemData> HardToDailyDashPrev();
    static Ref<ExchangeItemData> DailyDashPrevToDailyDash();

    const std::string& InItemID() const { return m_InItemID; }
    const std::string& OutItemID() const { return m_OutItemID; }
    Ref<ItemData> InItem() const;
    Ref<ItemData> OutItem() const;
    float InToOutRatio() const { return m_InToOutRatio; }
    const std::string& ExchangeItemKeyID() const { return m_ExchangeItemKeyID; }
    int32_t MaxInAmount() const { return m_MaxInAmount; }
    const std::string& InAlternativeTooltipTitle() const { return m_InAlternativeTooltipTitle; }
    const std::string& InAlternativeTooltipDescription() const { return m_InAlternativeTooltipDescription; }
    const std::string& OutAlternativeTooltipTitle() const { return m_OutAlternativeTooltipTitle; }
    const std::string& OutAlternativeTooltipDescription() const { return m_OutAlternativeTooltipDescription; }

    /// The fewest in items that give at least `neededOut` out items.
    int32_t CalculateNeededInQuantity(int32_t neededOut) const;
    /// The most out items that `in` in items give.
    int32_t CalculateOutQuantity(int32_t in) const;

    std::string OnDataValidate() override;

private:
    std::string m_InItemID;
    std::string m_OutItemID;
    float m_InToOutRatio = 0;
    std::string m_ExchangeItemKeyID;
    int32_t m_MaxInAmount = 0;
    std::string m_InAlternativeTooltipTitle;
    std::string m_InAlternativeTooltipDescription;
    std::string m_OutAlternativeTooltipTitle;
    std::string m_OutAlternativeTooltipDescription;
};

class ExchangeItemDB : public DataBaseBin<ExchangeItemDB, ExchangeItemData>,
                       public virtual IDataValidate,
                       public virtual IOverrideExcelToJsonSerialization {
public:
    /// The server's copy leaves out the alternative tooltips, which only the client shows.
    std::string OnSerializeServerJson() override;
    /// Whether some row takes that item in.
    static bool IsCurrencyExchangable(std::string_view itemInID);
    /// The first row from one item to the other.
    static bool TryGetCurrencyExchange(std::string_view itemInID, std::string_view itemOutID,
                                       Ref<ExchangeItemData>& exchangeItemData);
    static bool TryGetHardCurrencyExchange(std::string_view itemOutID, Ref<ExchangeItemData>& exchangeItemData);
    static bool TryGetSoftCurrencyExchange(std::string_view itemInID, Ref<ExchangeItemData>& exchangeItemData);
    /// For each item of the inventory that hard currency buys, its row and its count.
    static bool TryGetHardCurrencyExchanges(const Inventory& inventory,
                                            OrderedMap<Ref<ExchangeItemData>, int32_t>& exchangableItems);

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};

/// A request for one exchange.
struct ExchangeItemContext {
    static ExchangeItemContext CreateItemExchangeContext(Ref<::ExchangeItemData> row,
                                                         Ref<IResourceAnalyticsContext> source, int32_t neededQuantity,
                                                         std::string uuid, std::string overrideTransactionID,
                                                         std::string overrideSourceID);
    static ExchangeItemContext CreateIAPItemExchangeContext(Ref<::ExchangeItemData> row,
                                                            Ref<IResourceAnalyticsContext> source,
                                                            int32_t neededQuantity, std::string uuid,
                                                            std::string overrideTransactionID,
                                                            std::string overrideSourceID, std::string transactionIAPID);

    Ref<::ExchangeItemData> ExchangeItemData;
    /// How many of the in item to trade.
    int32_t NeededQuantity = 0;
    std::string UUID;
    std::string OverrideTransactionID;
    std::string TransactionIAPID;
    /// The analytics sub-context.
    std::string OverrideSourceID;
    Ref<IResourceAnalyticsContext> Source;
};
