/*
 * Checks what commands put on the wire and how they behave before a service sends them. Payload
 * texts are compared exactly, so a change in key order, number format or null handling fails here.
 * The later tests cover the finalized envelope, the stored form of an offline command and the
 * calls that must throw. Expected times are the literal 1700000000, so the tests rely on the
 * fixture's fixed clock.
 */
#include "account/server/account_commands.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"
#include "liveops/events/event_commands.h"
#include "store/purchases/store_commands.h"
#include "store/tables/store_item_data.h"
#include "support/rpc_test.h"

namespace {

struct RunRecord {
    int rooms = 3;
    std::string note = "mine";
    // Left unset, so the payload must show it as null and not drop the key.
    std::optional<std::string> killer;
};

} // namespace

QUOR_REGISTER(RunRecord) {
    QUOR_FIELD(rooms);
    // The mark keeps this field out of the payload, so "mine" must not appear in the expected
    // text.
    QUOR_FIELD(note).Mark(JsonClientOnly{});
    QUOR_FIELD(killer);
}

namespace {

using namespace QuorRPC::Command;
using engine::Json;
using RpcCommand = RpcTest;

// Takes the payload out of the full envelope, so command name, version and message number play no
// part in the comparisons.
std::string PayloadOf(const Ref<RPC::Command>& command) {
    return Json::Parse(command->GetPayload(0, "")).At("payload").Dump();
}

TEST_F(RpcCommand, PayloadsKeepTheirKeyOrderAndLeaveClientOnlyFieldsOut) {
    const RunRecord run;
    EXPECT_EQ(PayloadOf(New<BattleComplete>(engine::Value::Of(run))),
              R"({"rooms":3,"killer":null,"payload_ts":1700000000})");
    EXPECT_EQ(PayloadOf(New<ClaimTokens>("Key", 3)), R"({"payload_ts":1700000000,"tokens":{"Key":3}})");
    EXPECT_EQ(PayloadOf(New<PurchaseStoreItemRequest>(DataBin::Create<StoreItemData>("Gems"),
                                                      PurchaseAnalyticsContext{}, "")),
              R"({"store_item_id":"Gems","receipt":""})");
    EXPECT_EQ(PayloadOf(New<UseItemDispensersRequest>(AsyncMultipleDispensersContext{.DispenserIDs = {"b", "a"}})),
              R"({"dispenser_ids":["b","a"]})");
    // The float must print as 0.1, not as the longer digits that widening it to double would give.
    EXPECT_EQ(PayloadOf(New<UpdatePropertiesRequest>(OrderedMap<std::string, float>{{"p", 0.1f}})),
              R"({"properties":{"p":0.1}})");
    EXPECT_EQ(RPC::Util::SafeDeserialize<EventsStateServer>(R"({"rewards":{"items":{"a":1}}})")->rewards.items.at("a"),
              1);
}

TEST_F(RpcCommand, TheFirstEnvelopeIsFinal) {
    const auto command = New<RPC::Command>("a", RPC::Command::Flags{});
    command->AddToPayload("k", 1);
    // A key can be added once; a second value throws and does not replace the first.
    EXPECT_THROW(command->AddToPayload("k", 2), engine::ArgumentException);
    const std::string first = command->GetPayload(1, "invalid");
    command->AddToPayload("late", 1);
    // The first call fixed the text, so number 5 and version "1.2" are ignored, and the late key
    // only logs a warning.
    EXPECT_EQ(command->GetPayload(5, "1.2"), first);
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::HasSubstr("already been finalized")));
}

TEST_F(RpcCommand, AnOfflineCommandIsStoredAndReadBackAsAPlainOne) {
    const auto made = New<ClaimTokens>("Key", 3);
    const Json stored = engine::ToJson(*made, {.Tags = engine::TypeTags::None});
    EXPECT_EQ(
        stored.Dump(),
        R"({"Name":"item.add_tokens","CanBatch":true,"RequireSession":true,"ShowLogs":true,"OverrideTimeout":-1.0,)"
        R"("m_Payload":{"payload_ts":1700000000,"tokens":{"Key":3}},"Timestamp":1700000000,"GUID":")" +
            made->GUID + "\"}");
    // Read back as Offline and not as ClaimTokens: the stored name and payload must be enough to
    // rebuild the same envelope.
    const auto read = engine::FromJson<Ref<Offline>>(stored);
    EXPECT_EQ(read->GetPayload(0, "v"), made->GetPayload(0, "v"));
    EXPECT_NE(made->GUID, New<ClaimTokens>("Key", 3)->GUID);
}

TEST_F(RpcCommand, MisuseIsADeveloperError) {
    StartSession();
    // Throws even with an active session, so the cause is the kind of command and not a missing
    // session.
    EXPECT_THROW(New<ClaimTokens>("Key", 3)->Request(), engine::InvalidOperationException);
    EXPECT_THROW((New<GetPropertiesRequest>()->RequestResponse<GetABTest, ABTestResponse>()),
                 engine::InvalidOperationException);
    Director::Destroy<RPC::Service>();
    EXPECT_THROW(New<GetABTest>("u")->Request(), engine::InvalidOperationException);
}

} // namespace
