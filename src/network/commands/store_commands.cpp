#include "network/commands/store_commands.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(GetStoreItemsResponse) {
    QUOR_FIELDS(store_items);
}

QUOR_REGISTER(PurchaseStoreItemResponse) {
    QUOR_FIELDS(rewards, store_items, updated);
}

namespace QuorRPC::Command {

GetStoreItemsRequest::GetStoreItemsRequest() : Online("store.get_items", CommandType::Read) {}

PurchaseStoreItemRequest::PurchaseStoreItemRequest(std::string_view storeItemID, std::string_view receipt)
    : Online("store.purchase_item", CommandType::Write) {
    AddToPayload("store_item_id", storeItemID);
    AddToPayload("receipt", receipt);
}

} // namespace QuorRPC::Command
