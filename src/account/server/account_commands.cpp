/*
 * Builds the account's server commands, each constructor passing a command name to its base and
 * filling the payload. The base sets how a command is sent: reports of what happened on the device
 * are Offline, property requests are Online and marked as a read or a write, and the test lookup
 * derives from RPC::Command directly.
 */
#include "account/server/account_commands.h"

#include "core/options/quor_debug_options.h"
#include "engine/reflect/register.h"
#include "fx/quality/quality_manager.h"
#include "platform/device/device_util.h"

QUOR_REGISTER(GetPropertiesResponse) {
    QUOR_FIELDS(properties, raw_properties);
}

QUOR_REGISTER(ABTestAssignment) {
    QUOR_FIELDS(variant, requirement_id, test_name, test_group);
}

QUOR_REGISTER(ABTestResponse) {
    QUOR_FIELDS(abtest);
}

QUOR_REGISTER(QuorRPC::Command::UpdatePropertiesRequest::Response) {}

namespace QuorRPC::Command {

BattleComplete::BattleComplete(const engine::Value& result) : Offline("battle.complete", result) {}

GenerateItems::GenerateItems(const engine::Value& generation) : Offline("item.generate", generation) {}

ClaimTokens::ClaimTokens(const Inventory& tokens) : Offline("item.add_tokens") {
    AddToPayload("tokens", tokens);
}

// Wraps a single item in an inventory, so both constructors send the same "tokens" payload.
ClaimTokens::ClaimTokens(std::string itemID, int32_t quantity)
    : ClaimTokens(Inventory{{std::move(itemID), quantity}}) {}

GetPropertiesRequest::GetPropertiesRequest() : Online("user.get_properties", CommandType::Read) {}

UpdatePropertiesRequest::UpdatePropertiesRequest(const OrderedMap<std::string, float>& properties)
    : Online("user.update_properties", CommandType::Write) {
    AddToPayload("properties", properties);
}

// Gathered afresh at each call, so a command carries the settings as they were when it was
// constructed.
engine::Json ClientProperties() {
    engine::Json properties;
    properties.Set("cheat_test_group", DebugOption::GetInt(QuorDebugOptions::DataTestGroup));
    properties.Set("location", DeviceUtil::GetCountryCodeFromIP());
    properties.Set("quality", QualityManager::GetAnalyticsProperty());
    return properties;
}

GetABTest::GetABTest(std::string_view accountID) : RPC::Command("user.get_abtest", Flags{}) {
    // The account is named in the payload, as the command has no session to identify it.
    AddToPayload("user_id", accountID);
    AddToPayload("client_properties", ClientProperties());
}

} // namespace QuorRPC::Command
