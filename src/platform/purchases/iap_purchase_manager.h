#pragma once

#include <limits>

#include "core/services/director.h"
#include "platform/purchases/iap_purchase_controller.h"

namespace Harnvik {

/// The one way to the platform's purchase service: it passes every question to the controller chosen when it was made,
/// and gives its answer back unchanged. It lasts across game states.
class IAPPurchaseManager : public IDirector, public IIAPPurchaseController {
public:
    /// The failure message when the platform gives no reason.
    static constexpr const char* FIRST_PARTY_PURCHASE_ERROR = "First-Party Purchasing SDK Error";
    /// What price displays show for a price that the platform does not know.
    static constexpr const char* MissingPriceFallback = "Missing/Editor";

    void OnCreate() override;
    void OnDestroy() override {}

    /// For tests, which stand in for the platform.
    void SetController(Ref<IIAPPurchaseController> controller) { m_SelectedController = std::move(controller); }

    void Init(const std::vector<IAPProduct>& products, const InitDone& onComplete) override;
    bool IsInitialized() const override;
    void PurchaseProduct(const std::string& productID, const PurchaseSuccess& onSuccess,
                         const PurchaseFailure& onFailure) override;
    double GetProductCost(const std::string& productID) const override;
    bool TryGetProductCost(const std::string& productID, double& price) const override;
    std::optional<std::string> GetProductCostString(const std::string& productID,
                                                    const std::string& fallback) const override;
    bool TryGetCurrencyCode(const std::string& productID, std::optional<std::string>& code) const override;
    bool IsProductAvailable(const std::string& productID) const override;
    bool IsTimedOut() const override;
    void FinishPurchase(const std::string& transactionID) override;
    void DeliverUnfinishedPurchases(const PurchaseSuccess& onDelivery) override;

private:
    Ref<IIAPPurchaseController> m_SelectedController;
};

/// Stands in where the device has no purchase service: it is ready at once, knows no product and refuses every
/// purchase, as a platform does that fails without a reason.
class DummyIAPPurchaseController : public IIAPPurchaseController {
public:
    void Init(const std::vector<IAPProduct>& products, const InitDone& onComplete) override;
    bool IsInitialized() const override { return true; }
    void PurchaseProduct(const std::string& productID, const PurchaseSuccess& onSuccess,
                         const PurchaseFailure& onFailure) override;
    double GetProductCost(const std::string&) const override { return std::numeric_limits<double>::max(); }
    bool TryGetProductCost(const std::string&, double& price) const override {
        price = std::numeric_limits<double>::max();
        return false;
    }
    std::optional<std::string> GetProductCostString(const std::string&, const std::string&) const override {
        return std::nullopt;
    }
    bool TryGetCurrencyCode(const std::string&, std::optional<std::string>& code) const override {
        code = std::nullopt;
        return false;
    }
    bool IsProductAvailable(const std::string&) const override { return false; }
    bool IsTimedOut() const override { return true; }
};

} // namespace Harnvik
