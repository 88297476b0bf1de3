#include "apps/server/store.h"
#include "apps/server/command.h"
#include "apps/server/commands/event_menus.h"
#include "apps/server/controls.h"
#include "apps/server/dispensers.h"
#include "apps/server/store_items.h"
#include "engine/base/format.h"
#include "engine/storage/crypto.h"

namespace server {

namespace {

// The test store stands in for a platform's: it signs what it sells with a key that only this server holds, so a
// receipt that the client made up, or changed, is refused.

engine::Bytes TestStoreKey(Store& storage) {
    return engine::FromBase64(storage.GetValue(TestStoreKeyName));
}

std::string Sign(Store& storage, std::string_view body) {
    return engine::ToHex(engine::HmacSha256(TestStoreKey(storage), engine::AsBytes(body)));
}

/// A payment's transaction ID, which only this server can tell from its serial.
std::string TransactionID(Store& storage, int64_t serial) {
    return Sign(storage, Concat("transaction:", serial)).substr(0, 32);
}

std::string ReceiptOf(Store& storage, const IssuedReceipt& issued) {
    const Json body = Json::Object({{"product", issued.ProductID},
                                    {"transaction", TransactionID(storage, issued.Serial)},
                                    {"issued", issued.Issued}});
    const std::string signedPart = engine::ToBase64(engine::AsBytes(body.Dump()));
    return Concat(signedPart, ".", Sign(storage, signedPart));
}

Json PurchaseRecord(Store& storage, const IssuedReceipt& issued) {
    return Json::Object({{"product_id", issued.ProductID},
                         {"receipt", ReceiptOf(storage, issued)},
                         {"transaction_id", TransactionID(storage, issued.Serial)}});
}

/// What the store's record says of the receipt's transaction, once the signature is checked. A receipt is good for
/// the product that it names, on the account that paid it, once.
struct CheckedReceipt {
    std::string Transaction;
    IssuedReceipt Issued;
};

CheckedReceipt CheckReceipt(const Call& call, const std::string& receipt, const std::string& productID) {
    Store& storage = call.GetWorld().Storage;
    const size_t dot = receipt.find('.');
    if (dot == receipt.npos ||
        !engine::SameInConstantTime(Sign(storage, receipt.substr(0, dot)), receipt.substr(dot + 1)))
        throw Refusal("The receipt is not one that the store signed");
    Json body;
    try {
        body = Json::Parse(engine::AsText(engine::FromBase64(receipt.substr(0, dot))));
    } catch (const engine::Exception&) {
        throw Refusal("The receipt cannot be read");
    }
    if (body.At("product").AsString() != productID)
        throw Refusal(Concat("The receipt is for another product than ", productID));
    const std::string& transaction = body.At("transaction").AsString();
    const std::optional<IssuedReceipt> issued = storage.FindReceipt(DigestOf(transaction));
    if (!issued) throw Refusal("The store has no record of the receipt's payment");
    if (issued->AccountID != call.GetAccount().ID) throw Refusal("The receipt was paid by another account");
    return {transaction, *issued};
}

const Json* FindProduct(const Tables& tables, const std::string& productID) {
    for (const Json& row : tables.Rows("IAPProductData")) {
        if (row.At("IAPID").AsString() == productID) return &row;
    }
    return nullptr;
}

double ReferenceUSD(const Tables& tables, const std::string& productID) {
    const Json* row = FindProduct(tables, productID);
    return row ? row->At("ReferenceUSD").AsDouble() : 0;
}

Json Changes(const Account& account, const Inventory& before, const Inventory& cost) {
    Inventory changes;
    for (const auto& paid : cost) changes.try_emplace(paid.first, 0);
    for (const auto& [id, count] : account.Items()) {
        if (count != before.Quantity(id)) changes.Increase(id, int64_t{count} - before.Quantity(id));
    }
    return WriteInventory(changes);
}

} // namespace

QUOR_SERVER_COMMAND(Online, "store.get_items") {
    return Json::Object({{"store_items", StoreItems(call.GetWorld(), call.GetAccount()).AllRecords()}});
}

// A product is paid on the device, and the receipt proves it: it must be signed, name the item's product (its sale
// product while on sale) and be new. Each transaction is granted once; sent again, it is refused as applied already.
// The piggy banks that the item sells pay out, and their events end, in the same purchase.
QUOR_SERVER_COMMAND(Online, "store.purchase_item") {
    const std::string& id = call.Text("store_item_id");
    const std::string& receipt = call.Text("receipt");
    Account& account = call.GetAccount();
    const Json& row = call.GetTables().Get("StoreItemData", id);
    StoreItems store(call.GetWorld(), account);
    const Json record = store.Record(row);
    const bool onSale = record.At("on_sale").AsBool();

    const std::string& productID = row.At(onSale ? "SaleIAPID" : "IAPID").AsString();
    std::optional<CheckedReceipt> paid;
    if (!productID.empty()) {
        paid = CheckReceipt(call, receipt, productID);
        Json& store_state = account.State("store");
        if (!store_state.Find("transactions")) store_state.Set("transactions", Json::Object());
        if (paid->Issued.Redeemed || store_state.At("transactions").Find(paid->Transaction))
            throw Refusal(Concat("The transaction of this receipt was applied already"), ErrorCode::Conflict);
    }
    store.CheckPurchasable(row, record);

    const Json& dispenser = call.GetTables().Get("ItemDispenserData",
                                                 row.At(onSale ? "SaleItemDispenserID" : "ItemDispenserID").AsString());
    engine::RandomGenerator random;
    Dispensers dispensers(account, call.Now(), random);
    const Inventory cost = dispensers.Cost(dispenser);
    const Inventory rewards = dispensers.Roll(dispenser);
    const Inventory before = account.Items();
    account.Spend(cost);
    account.Apply(rewards);
    // A piggy bank is paid in the purchase itself, so a purchase never stands without its payout.
    PayPiggyBanks(call, id);

    if (paid) {
        account.State("store").Find("transactions")->Set(paid->Transaction, call.Now());
        call.GetWorld().Storage.MarkRedeemed(paid->Issued.Serial);
    }
    store.RecordPurchase(row, record, productID.empty() ? 0 : ReferenceUSD(call.GetTables(), productID));
    return Json::Object({{"rewards", Json::Object({{"items", Changes(account, before, cost)}})},
                         {"store_items", store.AllRecords()},
                         {"updated", Json::Object({{"items", WriteInventory(account.Items())},
                                                   {"purchase_stats", store.PurchaseStats()}})}});
}

// A server started for development answers these alone.
QUOR_SERVER_COMMAND(Online, "dev.store_pass_requirements") {
    Json& state = call.GetAccount().State("store");
    if (!state.Find("bypassed")) state.Set("bypassed", Json::Object());
    for (const Json& id : call.Payload().At("store_item_ids").Items()) {
        call.GetTables().Get("StoreItemData", id.AsString());
        state.Find("bypassed")->Set(id.AsString(), true);
    }
    return Json::Object({{"store_items", StoreItems(call.GetWorld(), call.GetAccount()).AllRecords()}});
}

QUOR_SERVER_COMMAND(Online, "dev.reset_store_items") {
    Json& state = call.GetAccount().State("store");
    state.Set("items", Json::Object());
    state.Set("bypassed", Json::Object());
    return Json::Object({{"store_items", StoreItems(call.GetWorld(), call.GetAccount()).AllRecords()}});
}

// The test store's purchase sheet asks for a receipt once the player has pressed Buy. The control "testStore" makes
// it cancel or fail instead. As a platform's store does, it keeps each payment of the account until the game
// acknowledges it, and hands the others over again when asked, so that a client killed as the receipt was on its way
// loses nothing.
QUOR_SERVER_COMMAND(Online, "teststore.purchase") {
    const std::string& productID = call.Text("product_id");
    const std::string& outcome = call.GetWorld().Operator.TestStore;
    if (outcome != "pay") return Json::Object({{"outcome", outcome}});
    if (!FindProduct(call.GetTables(), productID)) throw Refusal(Concat("The test store does not sell ", productID));
    Store& storage = call.GetWorld().Storage;
    const IssuedReceipt issued = storage.IssueReceipt(call.GetAccount().ID, productID, call.Now());
    storage.SetReceiptDigest(issued.Serial, DigestOf(TransactionID(storage, issued.Serial)));
    Json reply = PurchaseRecord(storage, issued);
    reply.Set("outcome", "pay");
    return reply;
}

QUOR_SERVER_COMMAND(Online, "teststore.unfinished") {
    Store& storage = call.GetWorld().Storage;
    Json purchases = Json::Array();
    for (const IssuedReceipt& issued : storage.UnacknowledgedReceipts(call.GetAccount().ID))
        purchases.Append(PurchaseRecord(storage, issued));
    return Json::Object({{"purchases", std::move(purchases)}});
}

QUOR_SERVER_COMMAND(Online, "teststore.acknowledge") {
    Store& storage = call.GetWorld().Storage;
    const std::optional<IssuedReceipt> issued = storage.FindReceipt(DigestOf(call.Text("transaction_id")));
    if (!issued || issued->AccountID != call.GetAccount().ID)
        throw Refusal("The account made no such payment in the test store");
    storage.MarkAcknowledged(issued->Serial);
    return {};
}

} // namespace server
