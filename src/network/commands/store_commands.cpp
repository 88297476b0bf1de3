/*
 * Registers the fields of the store replies for reflection and builds the store requests, each
 * with its command name and payload. Reading the item list is a Read command, and a purchase is a
 * Write command.
 */
#include "network/commands/store_commands.h"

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

namespace QuorRPC::Command {

TestStorePurchaseRequest::TestStorePurchaseRequest(std::string_view productID)
    : RPC::Command("teststore.purchase", Flags{}) {
    AddToPayload("product_id", productID);
}

GetStoreItemsRequest::GetStoreItemsRequest() : Online("store.get_items", CommandType::Read) {}

// The item and the analytics context are kept on the request and not added to the payload here.
PurchaseStoreItemRequest::PurchaseStoreItemRequest(const Ref<StoreItemData>& item,
                                                   const PurchaseAnalyticsContext& context, std::string_view receipt,
                                                   std::string_view sentItemID)
    : Online("store.purchase_item", CommandType::Write), StoreItem(item), AnalyticsContext(context) {
    // A given sentItemID replaces the item's own ID; only when it is empty is the item
    // dereferenced for its ID, so item must not be null then.
    AddToPayload("store_item_id", sentItemID.empty() ? std::string_view(item->ID()) : sentItemID);
    AddToPayload("receipt", receipt);
}

} // namespace QuorRPC::Command
