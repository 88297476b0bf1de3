/*
 * Plays the part of a platform store: prices come from the product table, the system popup serves
 * as the purchase sheet and the backend takes the payment. A purchase runs from PurchaseProduct
 * through OnBuy and OnReceipt to the game's callback, and ends when the game calls FinishPurchase.
 * Three lists in the preferences carry it over a restart: payments not yet finished,
 * acknowledgements not yet settled, and accounts that may have a payment at the backend.
 * DeliverUnfinishedPurchases works through all three.
 */
#include "platform/purchases/test_store_controller.h"

#include <cmath>

#include "account/account_record.h"
#include "core/localization/loc_util.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/storage/preferences.h"
#include "engine/storage/protected_storage.h"
#include "network/rpc/redaction.h"
#include "store/purchases/store_commands.h"
#include "store/tables/iap_product_data.h"
#include "store/tables/store_item_data.h"
#include "store/tables/store_item_visuals.h"
#include "ui/popups/system_popup.h"

namespace Harnvik {

namespace {

// Text that is not a valid JSON array reads as an empty list, so callers can loop and append
// without a check.
engine::Json ReadList(std::string_view key) {
    engine::Json list;
    return engine::Json::TryParse(engine::Preferences::GetString(key), list) && list.IsArray() ? list
                                                                                               : engine::Json::Array();
}

engine::Json ReadUnfinished() {
    return ReadList(TestStoreIAPPurchaseController::UnfinishedKey);
}

engine::Json ReadAcknowledging() {
    return ReadList(TestStoreIAPPurchaseController::AcknowledgingKey);
}

void WriteUnfinished(const engine::Json& list) {
    engine::Preferences::SetString(TestStoreIAPPurchaseController::UnfinishedKey, list.Dump());
    // Durable at once, as a platform's own record of a payment is.
    engine::Preferences::Save();
}

std::string CurrentAccount() {
    const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
    return record && record->IsIDValid() ? record->AccountID() : std::string();
}

/// Durable at once, as the payment may be taken next.
void MarkPaymentAsked(const std::string& account, bool asked) {
    engine::Json accounts = ReadList(TestStoreIAPPurchaseController::PaymentAskedKey);
    // Removing the account first keeps it in the list at most once, however often it pays; with
    // asked false the removal is all that happens.
    std::erase_if(accounts.Items(), [&](const engine::Json& entry) { return entry == engine::Json(account); });
    if (asked) accounts.Append(account);
    engine::Preferences::SetString(TestStoreIAPPurchaseController::PaymentAskedKey, accounts.Dump());
    engine::Preferences::Save();
}

// None for a missing or non-text field and for a text that cannot be unprotected. None equals no
// transaction ID, so the erasing searches below leave such entries in place.
std::optional<std::string> Secret(const engine::Json& entry, std::string_view key) {
    const engine::Json* field = entry.IsObject() ? entry.Find(key) : nullptr;
    return field && field->IsString() ? engine::ProtectedStorage::Unprotect(field->AsString()) : std::nullopt;
}

/// What the sheet calls a product: the name of the store item that sells it, as a platform's sheet shows the title
/// that its store lists for the product.
std::string ProductName(const std::string& productID) {
    for (const Ref<StoreItemData>& item : StoreItemDB::GetValues()) {
        // A product can be sold at the normal or the sale ID. An item without visuals does not end
        // the search, as another item may sell the same product.
        if (item->IAPID() != productID && item->SaleIAPID() != productID) continue;
        if (const Ref<StoreItemVisData> vis = item->ExtraVis()) return vis->LocalizedName();
    }
    return LocUtil::Localize("Menu_Shop_Sheet_Product");
}

} // namespace

void TestStoreIAPPurchaseController::Init(const std::vector<IAPProduct>& products, const InitDone&) {
    m_Products = products;
}

bool TestStoreIAPPurchaseController::TryGetProductCost(const std::string& productID, double& price) const {
    float usd = 0;
    const bool known = IAPProductDB::TryGetUSDCostbyIAPID(productID, usd);
    // The price is written for an unknown product too, so GetProductCost can ignore the result and
    // give the largest double instead of a zero that would look free.
    price = known ? usd : std::numeric_limits<double>::max();
    return known;
}

double TestStoreIAPPurchaseController::GetProductCost(const std::string& productID) const {
    double price = 0;
    TryGetProductCost(productID, price);
    return price;
}

std::optional<std::string> TestStoreIAPPurchaseController::GetProductCostString(const std::string& productID,
                                                                                const std::string& fallback) const {
    double price = 0;
    // A price of 5 shows as $5.00; the fallback stands in only for a product without a price.
    if (!TryGetProductCost(productID, price)) return fallback;
    return Concat("$", Format("{0:F2}", price));
}

bool TestStoreIAPPurchaseController::TryGetCurrencyCode(const std::string& productID,
                                                        std::optional<std::string>& code) const {
    double price = 0;
    code = TryGetProductCost(productID, price) ? std::optional<std::string>("USD") : std::nullopt;
    return code.has_value();
}

bool TestStoreIAPPurchaseController::IsProductAvailable(const std::string& productID) const {
    double price = 0;
    return TryGetProductCost(productID, price);
}

void TestStoreIAPPurchaseController::PurchaseProduct(const std::string& productID, const PurchaseSuccess& onSuccess,
                                                     const PurchaseFailure& onFailure) {
    // The held callbacks are the sign that a purchase is open. The refusal goes straight to the
    // new caller's callback, as Fail would end the open purchase instead.
    if (m_OnSuccess || m_OnFailure) {
        if (onFailure) onFailure(productID, New<QuorPurchaseFailureReason>(false, "A purchase sheet is open already"));
        return;
    }
    // The sheet is the system popup, which lies above every menu as a platform's sheet lies above the game.
    if (SystemPopup::IsMenuOpen() || !IsProductAvailable(productID)) {
        if (onFailure) onFailure(productID, New<QuorPurchaseFailureReason>(false, "The test store cannot sell it now"));
        return;
    }
    m_ProductID = productID;
    m_OnSuccess = onSuccess;
    m_OnFailure = onFailure;
    SystemPopup::Open(LocUtil::Localize("Menu_Shop_Sheet_Title"),
                      Concat(ProductName(productID), "\n", GetProductCostString(productID, "").value_or("")),
                      LocUtil::Localize("Menu_Shop_Sheet_Buy"), Bind(this, &TestStoreIAPPurchaseController::OnBuy),
                      LocUtil::Localize("Menu_Shop_Sheet_Cancel"),
                      Bind(this, &TestStoreIAPPurchaseController::OnCancel));
    // Without a popup to show it, nothing could answer the purchase.
    if (!SystemPopup::IsMenuOpen()) Fail(false, "The test store has no sheet to show");
}

void TestStoreIAPPurchaseController::OnBuy() {
    // Once the payment may have been taken, the backend's record is asked at each start of the account until it holds
    // none of its payments.
    MarkPaymentAsked(CurrentAccount(), true);
    // The callbacks stay held until the backend answers, so a second purchase is refused during
    // the request too.
    New<QuorRPC::Command::TestStorePurchaseRequest>(m_ProductID)
        ->RequestResponse<TestStorePurchaseResponse>(Bind(this, &TestStoreIAPPurchaseController::OnReceipt),
                                                     Bind(this, &TestStoreIAPPurchaseController::OnStoreError));
}

void TestStoreIAPPurchaseController::OnCancel() {
    Fail(true, "The player cancelled the purchase");
}

bool TestStoreIAPPurchaseController::OnReceipt(const Ref<TestStorePurchaseResponse>& response) {
    if (response->outcome == "cancel") {
        Fail(true, "The test store cancelled the purchase");
    } else if (response->outcome != "pay" || response->receipt.empty()) {
        Fail(false, "The test store refused the payment");
    } else {
        RPC::RememberSecret(response->receipt);
        RPC::RememberSecret(response->transaction_id);
        // Saved before the game hears of it: if the game stops while granting,
        // DeliverUnfinishedPurchases hands the same receipt over at a later start.
        KeepUnfinished(m_ProductID, response->transaction_id, response->receipt);
        const auto product = MakeProduct(m_ProductID, response->transaction_id, response->receipt);
        // Both callbacks are cleared before the call, so the game may start its next purchase from
        // inside it without being refused as busy.
        const PurchaseSuccess onSuccess = std::exchange(m_OnSuccess, nullptr);
        m_OnFailure = nullptr;
        if (onSuccess) onSuccess(response->receipt, product);
    }
    return true;
}

// The payment may have been taken although no answer came. The account's mark from OnBuy stays, so
// the next delivery asks the backend for it.
void TestStoreIAPPurchaseController::OnStoreError(RPC::ErrorType, int) {
    Fail(false, "The test store could not be reached");
}

void TestStoreIAPPurchaseController::Fail(bool cancelled, const std::string& message) {
    const PurchaseFailure onFailure = std::exchange(m_OnFailure, nullptr);
    m_OnSuccess = nullptr;
    if (onFailure) onFailure(m_ProductID, New<QuorPurchaseFailureReason>(cancelled, message));
}

// Builds the same record for a fresh purchase and one handed over later. One ID serves as both the
// game's and the store's. A product that has left the price table still gets a record, with the
// largest double as its price and an empty price text.
Ref<HarnvikProduct> TestStoreIAPPurchaseController::MakeProduct(const std::string& productID,
                                                                const std::string& transactionID,
                                                                const std::string& receipt) const {
    double price = 0;
    TryGetProductCost(productID, price);
    return New<HarnvikProduct>(productID, productID, "USD", price, GetProductCostString(productID, "").value_or(""),
                               transactionID, true, true, receipt);
}

void TestStoreIAPPurchaseController::KeepUnfinished(const std::string& productID, const std::string& transactionID,
                                                    const std::string& receipt) {
    engine::Json list = ReadUnfinished();
    engine::Json entry = engine::Json::Object();
    entry.Set("product", productID);
    entry.Set("transaction", engine::ProtectedStorage::Protect(transactionID));
    entry.Set("receipt", engine::ProtectedStorage::Protect(receipt));
    list.Append(std::move(entry));
    WriteUnfinished(list);
}

// The store's own record is the backend's: it keeps every payment until it is acknowledged, so that one whose
// receipt never reached the device is handed over too. The device's copy serves until the backend has answered. An
// acknowledgement is kept on the device until the backend has taken it, and sent again at each start of the account
// that made the payment, which alone may acknowledge it.
void TestStoreIAPPurchaseController::FinishPurchase(const std::string& transactionID) {
    engine::Json list = ReadUnfinished();
    std::erase_if(list.Items(),
                  [&](const engine::Json& entry) { return Secret(entry, "transaction") == transactionID; });
    engine::Json acknowledging = ReadAcknowledging();
    engine::Json entry = engine::Json::Object();
    entry.Set("account", CurrentAccount());
    entry.Set("transaction", engine::ProtectedStorage::Protect(transactionID));
    acknowledging.Append(std::move(entry));
    // Not saved by itself: the save in WriteUnfinished makes both lists durable together, so a
    // payment that leaves the one list is already in the other.
    engine::Preferences::SetString(AcknowledgingKey, acknowledging.Dump());
    WriteUnfinished(list);
    Acknowledge(transactionID);
}

void TestStoreIAPPurchaseController::Acknowledge(const std::string& transactionID) {
    // Taken or refused, the acknowledgement is settled: a refused one would be refused again.
    const auto settle = [transactionID] {
        engine::Json acknowledging = ReadAcknowledging();
        std::erase_if(acknowledging.Items(),
                      [&](const engine::Json& entry) { return Secret(entry, "transaction") == transactionID; });
        engine::Preferences::SetString(AcknowledgingKey, acknowledging.Dump());
        engine::Preferences::Save();
    };
    New<QuorRPC::Command::TestStoreAcknowledgeRequest>(transactionID)
        ->RequestResponse<TestStoreAcknowledgeResponse>(
            [settle](const Ref<TestStoreAcknowledgeResponse>&) {
                settle();
                return true;
            },
            [settle](RPC::ErrorType errorType, int) {
                // Only a refusal by the server settles it; after any other error the entry stays
                // and is sent again by DeliverUnfinishedPurchases.
                if (errorType == RPC::ErrorType::Server) settle();
            });
}

// Works from the device to the backend: it repeats open acknowledgements, hands over the device's
// unfinished payments, then asks the backend for others. The IDs met on the way are collected in
// known, so that the backend's list does not hand a payment over twice.
void TestStoreIAPPurchaseController::DeliverUnfinishedPurchases(const PurchaseSuccess& onDelivery) {
    if (!onDelivery) return;
    // Those that the game has finished are not handed over again, only acknowledged.
    std::vector<std::string> known;
    const engine::Json acknowledging = ReadAcknowledging();
    for (const engine::Json& entry : acknowledging.Items()) {
        const auto transaction = Secret(entry, "transaction");
        const engine::Json* account = entry.IsObject() ? entry.Find("account") : nullptr;
        // An entry of another account is left for that account's own start.
        if (!transaction || !account || !account->IsString() || account->AsString() != CurrentAccount()) continue;
        RPC::RememberSecret(*transaction);
        known.push_back(*transaction);
        Acknowledge(*transaction);
    }
    // The loop runs over its own copy, as the game may call FinishPurchase from inside onDelivery,
    // which rewrites the stored list.
    const engine::Json unfinished = ReadUnfinished();
    for (const engine::Json& entry : unfinished.Items()) {
        const auto transaction = Secret(entry, "transaction");
        const auto receipt = Secret(entry, "receipt");
        const engine::Json* product = entry.Find("product");
        if (!transaction || !receipt || !product || !product->IsString()) continue;
        RPC::RememberSecret(*receipt);
        RPC::RememberSecret(*transaction);
        known.push_back(*transaction);
        onDelivery(*receipt, MakeProduct(product->AsString(), *transaction, *receipt));
    }
    // Kept by value, as the player may have changed accounts by the time the answer comes, and the
    // mark to clear is that of the account that asked.
    const std::string account = CurrentAccount();
    const engine::Json asked = ReadList(PaymentAskedKey);
    if (std::ranges::find(asked.Items(), engine::Json(account)) == asked.Items().end()) return;
    // Without an error handler a failed request changes nothing: the mark stays and the next
    // delivery asks again.
    New<QuorRPC::Command::TestStoreUnfinishedRequest>()->RequestResponse<TestStoreUnfinishedResponse>(
        [this, onDelivery, known, account](const Ref<TestStoreUnfinishedResponse>& response) {
            if (response->purchases.empty()) MarkPaymentAsked(account, false);
            for (const TestStorePurchase& purchase : response->purchases) {
                RPC::RememberSecret(purchase.receipt);
                RPC::RememberSecret(purchase.transaction_id);
                // With known holding A and B and a response of A and C, only C is delivered. The
                // backend's list is not empty then, so the mark stays and C is offered again at a
                // later start if it is not finished.
                if (std::ranges::find(known, purchase.transaction_id) != known.end()) continue;
                onDelivery(purchase.receipt,
                           MakeProduct(purchase.product_id, purchase.transaction_id, purchase.receipt));
            }
            return true;
        });
}

} // namespace Harnvik
