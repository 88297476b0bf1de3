#pragma once

#include <optional>

#include "items/item_commands.h"
#include "store/purchases/store_item_server.h"

class StoreItemData;

struct GetStoreItemsResponse : virtual Object {
    std::optional<StoreItemsServer> store_items;
};

struct PurchaseStoreItemResponse : virtual Object {
    /// Absent when the server granted nothing, which fails the purchase.
    std::optional<ServerItems> rewards;
    std::optional<StoreItemsServer> store_items;
    StoreUpdate updated;
};

namespace QuorRPC::Command {

/// Answered by `GetStoreItemsResponse`.
class GetStoreItemsRequest : public Online {
public:
    GetStoreItemsRequest();
};

/// Where a purchase came from, for analytics; a later step may name its transaction.
struct PurchaseAnalyticsContext {
    std::string ContextUUID;
    std::string Subcontext;
    std::string OverrideTransactionID;
};

/// Answered by `PurchaseStoreItemResponse`. The receipt is empty for an item paid in currency.
class PurchaseStoreItemRequest : public Online {
public:
    PurchaseStoreItemRequest(const Ref<StoreItemData>& item, const PurchaseAnalyticsContext& context,
                             std::string_view receipt, std::string_view sentItemID = {});

    Ref<StoreItemData> StoreItem;
    PurchaseAnalyticsContext AnalyticsContext;
};

} // namespace QuorRPC::Command

/// What the local backend's test store says to a Buy on its purchase sheet.
struct TestStorePurchaseResponse : virtual Object {
    /// "pay", "cancel" or "fail".
    std::string outcome;
    std::string receipt;
    std::string transaction_id;
};

/// One payment of the test store that the game has not acknowledged.
struct TestStorePurchase : virtual Object {
    std::string product_id;
    std::string receipt;
    std::string transaction_id;
};

struct TestStoreUnfinishedResponse : virtual Object {
    std::vector<TestStorePurchase> purchases;
};

/// The test store has taken the acknowledgement; the reply holds nothing.
struct TestStoreAcknowledgeResponse : virtual Object {};

namespace QuorRPC::Command {

/// Asks the local backend's test store to take the account's payment for a product; answered by
/// `TestStorePurchaseResponse`.
class TestStorePurchaseRequest : public Online {
public:
    explicit TestStorePurchaseRequest(std::string_view productID);
};

/// Asks for the account's payments that the game has not acknowledged; answered by `TestStoreUnfinishedResponse`.
class TestStoreUnfinishedRequest : public Online {
public:
    TestStoreUnfinishedRequest();
};

/// Tells the test store that the game has dealt with the payment, which it then stops handing over.
class TestStoreAcknowledgeRequest : public Online {
public:
    explicit TestStoreAcknowledgeRequest(std::string_view transactionID);
};

} // namespace QuorRPC::Command
