/*
 * Builds the store's requests and registers the fields of their replies. Each constructor fixes
 * the command's name and whether it reads or writes, then adds its arguments to the payload under
 * the keys the server receives.
 */
#include "store/purchases/store_commands.h"

#include "engine/reflect/register.h"
#include "store/tables/store_item_data.h"

QUOR_REGISTER(GetStoreItemsResponse) {
    QUOR_FIELDS(store_items);
}

QUOR_REGISTER(PurchaseStoreItemResponse) {
    QUOR_FIELDS(rewards, store_items, updated);
}

QUOR_REGISTER(TestStorePurchaseResponse) {
    QUOR_FIELDS(outcome, receipt, transaction_id);
}

QUOR_REGISTER(TestStorePurchase) {
    QUOR_FIELDS(product_id, receipt, transaction_id);
}

QUOR_REGISTER(TestStoreUnfinishedResponse) {
    QUOR_FIELDS(purchases);
}

// Registered without fields, as the reply carries none.
QUOR_REGISTER(TestStoreAcknowledgeResponse) {}

namespace QuorRPC::Command {

TestStorePurchaseRequest::TestStorePurchaseRequest(std::string_view productID)
    : Online("teststore.purchase", CommandType::Write) {
    AddToPayload("product_id", productID);
}

TestStoreUnfinishedRequest::TestStoreUnfinishedRequest() : Online("teststore.unfinished", CommandType::Read) {}

TestStoreAcknowledgeRequest::TestStoreAcknowledgeRequest(std::string_view transactionID)
    : Online("teststore.acknowledge", CommandType::Write) {
    AddToPayload("transaction_id", transactionID);
}

GetStoreItemsRequest::GetStoreItemsRequest() : Online("store.get_items", CommandType::Read) {}

// The item and the analytics context stay on the request for the reply's handler to read; neither
// is added to the payload here.
PurchaseStoreItemRequest::PurchaseStoreItemRequest(const Ref<StoreItemData>& item,
                                                   const PurchaseAnalyticsContext& context, std::string_view receipt,
                                                   std::string_view sentItemID)
    : Online("store.purchase_item", CommandType::Write), StoreItem(item), AnalyticsContext(context) {
    // A given "sentItemID" replaces the item's own ID, and "item" is then not dereferenced.
    // Without one, "item" must not be null.
    AddToPayload("store_item_id", sentItemID.empty() ? std::string_view(item->ID()) : sentItemID);
    // Added even when empty, so the key is present for currency purchases too.
    AddToPayload("receipt", receipt);
}

} // namespace QuorRPC::Command
