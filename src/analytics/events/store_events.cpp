/*
 * Turns cash purchase, ad and carousel messages into analytics events. SubscribeStoreEvents ties
 * each message type to a free function, which builds a map of attributes and hands it to SendEvent
 * on the shared AnalyticsManager. The purchase handlers first drop whatever was not bought for
 * cash, then start from the same transaction and product attributes. Receipts and transaction IDs
 * pass through Digest before they enter a map, and a new handler has to keep to that. The handlers
 * hold no state of their own between messages.
 */
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_message.h"
#include "analytics/model/analytics_util.h"
#include "engine/reflect/enum.h"
#include "engine/text/localizer.h"
#include "platform/device/device_util.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "store/ads/ad_message.h"
#include "store/carousel/carousel_director.h"
#include "store/carousel/carousel_info.h"
#include "store/tables/iap_product_data.h"
#include "store/tables/store_item_data.h"

namespace {

using AnalyticsUtil::AddCharCappedProperty;
using AnalyticsUtil::OrNA;
using IAPAnalytics = AnalyticsMessage::IAPAnalytics;

/// Purchases paid with the game's currencies are not reported here.
bool IsPaidInCash(const IAPAnalytics& purchase) {
    // The null test has to come first, since a message may carry no store item. An empty IAPID
    // counts as not paid in cash, and the handlers then send nothing.
    return purchase.StoreItem && !purchase.StoreItem->IAPID().empty();
}

// Call this only after IsPaidInCash has returned true, because StoreItem is dereferenced here
// without a check.
AnalyticAttributes GetPurchaseAttributes(const IAPAnalytics& purchase) {
    return {{"s__Morvek_Transaction_ID", purchase.UUID}, {"s__Product_ID", purchase.StoreItem->IAPID()}};
}

/// A receipt or a purchase token reaches the analytics service only as its digest.
std::string Digest(const std::string& secret) {
    // Without the branch for an empty text, a missing receipt would be hashed like a real one and
    // look like an order in the reports.
    return secret.empty() ? std::string(AnalyticsUtil::NA) : AnalyticsUtil::ComputeHash(secret);
}

// The value sent as the order ID is the digest of the receipt. Events that carry the same receipt
// can be matched by it, but it is not a number to look an order up by.
void AddOrderID(const std::string& receipt, AnalyticAttributes& attributes) {
    AddCharCappedProperty(Digest(receipt), "s__Order_ID", attributes, true);
}

void OnStoreOpened(const IAPAnalytics& purchase) {
    if (!IsPaidInCash(purchase)) return;
    AnalyticsManager::Instance()->SendEvent("transaction_store_opened", GetPurchaseAttributes(purchase));
}

void OnStoreRequest(const AnalyticsMessage::IAPStoreRequest& request) {
    if (!IsPaidInCash(request)) return;
    AnalyticAttributes attributes = GetPurchaseAttributes(request);
    AddOrderID(request.ReceiptID, attributes);
    attributes["s__Request_State"] = AnalyticsUtil::GetIAPRequestState(request.RequestState);
    attributes["s__Fail_Reason"] = OrNA(request.FailReason);
    AnalyticsManager::Instance()->SendEvent("transaction_store_requested", std::move(attributes));
}

void OnStoreReciptValidated(const AnalyticsMessage::IAPStoreReciptValidated& validated) {
    if (!IsPaidInCash(validated)) return;
    AnalyticAttributes attributes = GetPurchaseAttributes(validated);
    AddOrderID(validated.ReceiptID, attributes);
    attributes["b__Receipt_Valid"] = validated.ReciptValid;
    attributes["s__Fail_Reason"] = OrNA(validated.FailReason);
    // The transaction ID is what fills the purchase token, and it too is sent only in its hashed
    // form.
    attributes["s__Purchase_Token"] = Digest(validated.TransactionID);
    // The count is read when the message is handled, so whether it includes this receipt depends
    // on the counter being raised before or after the message is sent.
    attributes["i32__NB_Receipt_Invalid"] = AnalyticsUtil::GetIAPFailedTransactions();
    AnalyticsManager::Instance()->SendEvent("receipt_validated", std::move(attributes));
}

void OnStoreTransactionDone(const AnalyticsMessage::IAPStoreTransactionDone& done) {
    if (!IsPaidInCash(done)) return;
    const std::string& productID = done.StoreItem->IAPID();
    // GetOrCreate makes the manager if there is none yet, so the result is used without a null
    // test, unlike the one from Get in GetShownCount.
    const auto purchases = Director::GetOrCreate<Harnvik::IAPPurchaseManager>();
    std::optional<std::string> currency;
    double price = 0;
    float usd = 0;
    AnalyticAttributes attributes = GetPurchaseAttributes(done);
    AddOrderID(done.ReceiptID, attributes);
    // A successful lookup can still leave the optional empty, so both are tested before it is
    // dereferenced.
    attributes["s__Local_Currency"] =
        purchases->TryGetCurrencyCode(productID, currency) && currency ? *currency : std::string(AnalyticsUtil::NA);
    // The price is sent times one hundred whatever the currency: 4.99 becomes about 499, and 500
    // in a currency without cents becomes 50000. An unknown price is sent as -1, which keeps it
    // apart from a price of 0.
    attributes["f__Local_Value"] =
        purchases->TryGetProductCost(productID, price) ? static_cast<float>(price * 100) : -1.0f;
    // The dollar price follows the same rule, but comes from the product table and not from the
    // purchase manager, so one of the two values can be -1 while the other is known.
    attributes["f__USD_Value"] = IAPProductDB::TryGetUSDCostbyIAPID(productID, usd) ? usd * 100 : -1.0f;
    attributes["i32__NB_Purchases"] = AnalyticsUtil::GetIAPSuccessfulTransactions();
    AnalyticsManager::Instance()->SendEvent("transaction_done", std::move(attributes));
}

// Builds a new map and changes nothing in the data. The ad handlers that send an event start from
// it and add their own keys, so a key added here appears in all of those events.
AnalyticAttributes SetAdDataProperties(const AdMessage::AdAnalyticsData& data) {
    return {{"s__ad_offered_uuid", data.AdOfferedUUID}, {"s__Ad_Placement", data.Placement}};
}

// The cast to 32 bits holds up to 2147483647 KB, which is about 2 TB.
int32_t GetMemoryUsageKB() {
    return static_cast<int32_t>(DeviceUtil::GetGCTotalMemoryKB(false));
}

void OnAdOffered(const AdMessage::AdOfferedAnalyticsData& data) {
    AnalyticAttributes attributes = SetAdDataProperties(data);
    attributes["s__context_uuid"] = data.ContextUUID;
    attributes["s__game_subcontext"] = data.SubContextUUID;
    AnalyticsManager::Instance()->SendEvent("ad_offered", std::move(attributes));
}

void OnAdOpened(const AdMessage::AdAnalyticsData& data) {
    AnalyticAttributes attributes = SetAdDataProperties(data);
    attributes["i32__memory_usage_kb"] = GetMemoryUsageKB();
    AnalyticsManager::Instance()->SendEvent("ad_opened", std::move(attributes));
}

void OnAdClosed(const AdMessage::AdClosedAnalyticsData& data) {
    AnalyticAttributes attributes = SetAdDataProperties(data);
    // A normal close has no failure to name.
    attributes["s__ad_error"] = OrNA(data.Error);
    attributes["i32__Ad_Duration"] = data.Duration;
    attributes["i32__memory_usage_kb"] = GetMemoryUsageKB();
    AnalyticsManager::Instance()->SendEvent("ad_closed", std::move(attributes));
}

// Only writes a log line: the impression data is ignored and no event is sent.
void OnAdImpressionDataReadyEvent(const AdMessage::AdImpressionAnalyticsData&) {
    AnalyticsManager::Log("OnAdImpressionDataReadyEvent");
}

// The carousel director may not exist when an item closes, and the count is then 0.
int32_t GetShownCount(const Ref<ICarouselInfo>& info) {
    const auto carousel = Director::Get<CarouselDirector>();
    return carousel ? carousel->GetShownCount(info) : 0;
}

// Info must be set, as it is dereferenced at once. Context may be null, and its source and UUID
// are then sent as NA. Enumerations go through EnumName because an AnalyticValue made from an
// enumeration would appear in JSON as a number.
void OnCarouselItemClosed(const CarouselMessage::Data& data) {
    const ICarouselInfo& info = *data.Info;
    // A UUID supplied with the message wins, so that the sender can tie this event to others.
    // Otherwise each close gets a new one.
    const std::string uuid =
        data.OverrideAnalyticsItemUUID.empty() ? AnalyticsUtil::NewUUID() : data.OverrideAnalyticsItemUUID;
    AnalyticAttributes attributes{
        {"s__carousel_item_trigger", data.Context ? EnumName(data.Context->Source()) : std::string(AnalyticsUtil::NA)},
        {"s__carousel_item_provider", info.ProviderName()},
        {"s__carousel_item_id", info.ID()},
        {"s__carousel_item_uuid", uuid},
        {"s__target_id", info.TargetID()},
        {"i32__carousel_item_id_num", GetShownCount(data.Info)},
        {"s__context_uuid", data.Context ? data.Context->UUID() : std::string(AnalyticsUtil::NA)},
        {"s__offer_info", AnalyticsUtil::GetCarouselInfoString(info, data.Action)},
        {"i32__po_num_purchased", data.PurchaseCount},
        {"s__carousel_item_action_done", EnumName(data.Action)},
        {"f__carousel_item_duration", data.Duration},
        {"s__carousel_item_language", engine::Localizer::CurrentLanguageCode()},
        {"f__carousel_item_time_remaining", info.GetSecondsRemaining()},
        {"i32__carousel_item_priority_order", info.GlobalDisplayPriority()},
    };
    AnalyticsManager::Instance()->SendEvent("carousel_item_closed", std::move(attributes));
}

} // namespace

// The parameter of a handler has to fit the data that is sent with its message type, so change the
// two together.
void AnalyticsManager::SubscribeStoreEvents() {
    using Kind = AnalyticsMessage::Type;
    m_Subscriptions.Add<AdMessage>(AdMessage::Type::AdOffered, &OnAdOffered);
    m_Subscriptions.Add<AdMessage>(AdMessage::Type::AdOpened, &OnAdOpened);
    m_Subscriptions.Add<AdMessage>(AdMessage::Type::AdClosed, &OnAdClosed);
    m_Subscriptions.Add<AdMessage>(AdMessage::Type::AdImpressionDataReady, &OnAdImpressionDataReadyEvent);
    m_Subscriptions.Add<AnalyticsMessage>(Kind::StoreOpened, &OnStoreOpened);
    m_Subscriptions.Add<AnalyticsMessage>(Kind::StoreRequest, &OnStoreRequest);
    m_Subscriptions.Add<AnalyticsMessage>(Kind::StoreReciptValidated, &OnStoreReciptValidated);
    m_Subscriptions.Add<AnalyticsMessage>(Kind::StoreTransactionDone, &OnStoreTransactionDone);
    m_Subscriptions.Add<CarouselMessage>(CarouselMessage::Type::OnItemClosed, &OnCarouselItemClosed);
}
