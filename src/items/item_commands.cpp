/*
 * Builds the requests that the item features send to the server, and registers the fields of their
 * replies. Each constructor names its command and fills the payload at once, so a request is
 * complete when it is made. The two dispenser requests also keep local objects, which the reply
 * handlers need to build results and transactions.
 */
#include "items/item_commands.h"

#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "meta/gear/gear_instance.h"

QUOR_REGISTER(ServerItems) {
    QUOR_FIELDS(items);
}

QUOR_REGISTER(UseItemDispenserResponse) {
    QUOR_FIELDS(rewards);
}

QUOR_REGISTER(GenerateItemsResponse) {
    QUOR_FIELDS(updated, next_collect_ts);
}

namespace QuorRPC::Command {

GenerateAccountItemsRequest::GenerateAccountItemsRequest(std::string_view itemGeneratorID)
    : Online("item.generate", CommandType::Write) {
    AddToPayload("item_generator_id", itemGeneratorID);
}

// The dispenser must not be null, because its ID is read here. It is kept so that the reply can be
// matched to it without another lookup.
UseItemDispenserRequest::UseItemDispenserRequest(const Ref<ItemDispenserData>& dispenser)
    : Online("item.use_dispenser", CommandType::Write), Dispenser(dispenser) {
    AddToPayload("dispenser_id", dispenser->ID());
}

// Neither the IDs nor the source is checked here; ItemService does that before it makes the
// request.
UseItemDispensersRequest::UseItemDispensersRequest(const AsyncMultipleDispensersContext& context)
    : Online("item.use_dispensers", CommandType::Write), Context(context), Source(context.AnalyticsContext) {
    AddToPayload("dispenser_ids", context.DispenserIDs);
}

ExchangeItemRequest::ExchangeItemRequest(std::string_view exchangeID, int32_t qty)
    : Online("item.exchange", CommandType::Write) {
    AddToPayload("exchange_id", exchangeID);
    AddToPayload("qty", qty);
}

GearUpgradeRequest::GearUpgradeRequest(const GearInstance& gear) : Online("item.gear_upgrade", CommandType::Read) {
    AddToPayload("gear_id", gear.UpgradeDataID());
}

GearDismantleRequest::GearDismantleRequest(const GearInstance& gear)
    : Online("item.gear_dismantle", CommandType::Read) {
    AddToPayload("gear_id", gear.UpgradeDataID());
}

GearFusionRequest::GearFusionRequest(const GearInstance& gear, const Inventory& ingredients)
    : Online("item.gear_fusion", CommandType::Read) {
    AddToPayload("gear_id", gear.UpgradeDataID());
    AddToPayload("ingredients", ingredients);
}

} // namespace QuorRPC::Command
