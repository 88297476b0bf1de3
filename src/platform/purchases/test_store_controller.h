#pragma once

#include "network/rpc/error.h"
#include "platform/purchases/iap_purchase_controller.h"

struct TestStorePurchaseResponse;

namespace Harnvik {

/// The purchase service of a desktop that plays against the local backend, whose test store takes the payments: a
/// purchase shows a sheet with the product's reference price in US dollars, and Buy asks the backend for a signed
/// receipt. Each purchase is answered exactly once. The backend keeps every payment of the account until the game
/// acknowledges it, and the device keeps its copy of a paid purchase until the game finishes it; both are handed over
/// again at each start until then, so that a purchase killed at any point is neither lost nor granted twice.
class TestStoreIAPPurchaseController : public IIAPPurchaseController {
public:
    void Init(const std::vector<IAPProduct>& products, const InitDone& onComplete) override;
    bool IsInitialized() const override { return true; }
    void PurchaseProduct(const std::string& productID, const PurchaseSuccess& onSuccess,
                         const PurchaseFailure& onFailure) override;
    double GetProductCost(const std::string& productID) const override;
    bool TryGetProductCost(const std::string& productID, double& price) const override;
    std::optional<std::string> GetProductCostString(const std::string& productID,
                                                    const std::string& fallback) const override;
    bool TryGetCurrencyCode(const std::string& productID, std::optional<std::string>& code) const override;
    bool IsProductAvailable(const std::string& productID) const override;
    bool IsTimedOut() const override { return false; }
    void FinishPurchase(const std::string& transactionID) override;
    void DeliverUnfinishedPurchases(const PurchaseSuccess& onDelivery) override;

    /// Where the paid purchases wait until they are finished; their receipts are stored protected.
    static constexpr std::string_view UnfinishedKey = "TestStore.Unfinished";
    /// The finished ones whose acknowledgement the backend has not confirmed; their transactions are stored protected.
    static constexpr std::string_view AcknowledgingKey = "TestStore.Acknowledging";
    /// The accounts that have asked for a payment since the backend's record last held none of theirs unacknowledged.
    static constexpr std::string_view PaymentAskedKey = "TestStore.PaymentAsked";

private:
    void OnBuy();
    void OnCancel();
    bool OnReceipt(const Ref<TestStorePurchaseResponse>& response);
    void OnStoreError(RPC::ErrorType errorType, int errorCode);
    void Fail(bool cancelled, const std::string& message);
    Ref<HarnvikProduct> MakeProduct(const std::string& productID, const std::string& transactionID,
                                    const std::string& receipt) const;
    static void Acknowledge(const std::string& transactionID);
    static void KeepUnfinished(const std::string& productID, const std::string& transactionID,
                               const std::string& receipt);

    std::vector<IAPProduct> m_Products;
    std::string m_ProductID;
    PurchaseSuccess m_OnSuccess;
    PurchaseFailure m_OnFailure;
};

} // namespace Harnvik
