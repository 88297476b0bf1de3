#include "items/exchange/exchange_item_data.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(ItemExchangeKeyData) {}
QUOR_REGISTER(ItemExchangeKeyDB) {}

QUOR_REGISTER(ExchangeItemData) {
    QUOR_FIELDS(m_InItemID, m_OutItemID, m_InToOutRatio);
}

ExchangeItemContext ExchangeItemContext::CreateItemExchangeContext(Ref<::ExchangeItemData> row,
                                                                   Ref<IResourceAnalyticsContext> source,
                                                                   int32_t neededQuantity, std::string uuid,
                                                                   std::string overrideTransactionID,
                                                                   std::string overrideSourceID) {
    return {.ExchangeItemData = std::move(row),
            .NeededQuantity = neededQuantity,
            .UUID = std::move(uuid),
            .OverrideTransactionID = std::move(overrideTransactionID),
            .OverrideSourceID = std::move(overrideSourceID),
            .Source = std::move(source)};
}

ExchangeItemContext ExchangeItemContext::CreateIAPItemExchangeContext(
    Ref<::ExchangeItemData> row, Ref<IResourceAnalyticsContext> source, int32_t neededQuantity, std::string uuid,
    std::string overrideTransactionID, std::string overrideSourceID, std::string transactionIAPID) {
    ExchangeItemContext context =
        CreateItemExchangeContext(std::move(row), std::move(source), neededQuantity, std::move(uuid),
                                  std::move(overrideTransactionID), std::move(overrideSourceID));
    context.TransactionIAPID = std::move(transactionIAPID);
    return context;
}
