#pragma once

#include "items/keys/item_data.h"
#include "items/resource_analytics_context.h"

/// A key that an exchange spends or grants.
class ItemExchangeKeyData : public KeyData {};

class ItemExchangeKeyDB : public KeyDBBase<ItemExchangeKeyDB, ItemExchangeKeyData> {};

/// Turns one item into another at a fixed ratio, through the server.
class ExchangeItemData : public DataBin {
    QUOR_TYPE(ExchangeItemData);

public:
    const std::string& InItemID() const { return m_InItemID; }
    const std::string& OutItemID() const { return m_OutItemID; }
    float InToOutRatio() const { return m_InToOutRatio; }
    // TODO(items/exchange): the table, the quantities, the tooltips and what only the server reads.

private:
    std::string m_InItemID;
    std::string m_OutItemID;
    float m_InToOutRatio = 0;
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
