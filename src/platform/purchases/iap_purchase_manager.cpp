#include "platform/purchases/iap_purchase_manager.h"

#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/storage/settings.h"
#include "platform/purchases/test_store_controller.h"

namespace Harnvik {

namespace {

void LogDummy(std::string_view message) {
    Core::DebugUtil::Log(Concat("[DummyIAPPurchaseController] ", message));
}

} // namespace

// The calls below that use the controller without a check rely on this having run, or on
// SetController.
void IAPPurchaseManager::OnCreate() {
    // A desktop has no platform store; the local backend names its test store in the settings.
    const engine::Json* testStore = engine::Settings::Find("testStore");
    if (testStore && testStore->IsBool() && testStore->AsBool()) {
        m_SelectedController = New<TestStoreIAPPurchaseController>();
    } else {
        m_SelectedController = New<DummyIAPPurchaseController>();
    }
}

void IAPPurchaseManager::Init(const std::vector<IAPProduct>& products, const InitDone& onComplete) {
    m_SelectedController->Init(products, onComplete);
}

bool IAPPurchaseManager::IsInitialized() const {
    return m_SelectedController->IsInitialized();
}

void IAPPurchaseManager::PurchaseProduct(const std::string& productID, const PurchaseSuccess& onSuccess,
                                         const PurchaseFailure& onFailure) {
    m_SelectedController->PurchaseProduct(productID, onSuccess, onFailure);
}

double IAPPurchaseManager::GetProductCost(const std::string& productID) const {
    return m_SelectedController->GetProductCost(productID);
}

// Read price only on true: both controllers chosen above write the largest double for a product
// they do not know.
bool IAPPurchaseManager::TryGetProductCost(const std::string& productID, double& price) const {
    return m_SelectedController->TryGetProductCost(productID, price);
}

std::optional<std::string> IAPPurchaseManager::GetProductCostString(const std::string& productID,
                                                                    const std::string& fallback) const {
    return m_SelectedController->GetProductCostString(productID, fallback);
}

bool IAPPurchaseManager::TryGetCurrencyCode(const std::string& productID, std::optional<std::string>& code) const {
    return m_SelectedController->TryGetCurrencyCode(productID, code);
}

bool IAPPurchaseManager::IsProductAvailable(const std::string& productID) const {
    return m_SelectedController->IsProductAvailable(productID);
}

bool IAPPurchaseManager::IsTimedOut() const {
    return m_SelectedController->IsTimedOut();
}

void DummyIAPPurchaseController::Init(const std::vector<IAPProduct>&, const InitDone&) {
    LogDummy("Dummy Controller Start");
}

// Answers before it returns, so the caller's own state must be ready before the call. The reason
// is marked as not cancelled, which tells it apart from a player who backed out.
void DummyIAPPurchaseController::PurchaseProduct(const std::string& productID, const PurchaseSuccess&,
                                                 const PurchaseFailure& onFailure) {
    LogDummy("Dummy Controller PurchaseProduct");
    // There is no platform to pay through, so the purchase fails at once rather than leave the store waiting.
    if (onFailure)
        onFailure(productID, New<QuorPurchaseFailureReason>(false, IAPPurchaseManager::FIRST_PARTY_PURCHASE_ERROR));
}

// The interface's default does nothing, so this has an effect only with a controller that keeps
// unfinished purchases.
void IAPPurchaseManager::FinishPurchase(const std::string& transactionID) {
    if (m_SelectedController) m_SelectedController->FinishPurchase(transactionID);
}

void IAPPurchaseManager::DeliverUnfinishedPurchases(const PurchaseSuccess& onDelivery) {
    if (m_SelectedController) m_SelectedController->DeliverUnfinishedPurchases(onDelivery);
}

} // namespace Harnvik

QUOR_REGISTER(Harnvik::IAPPurchaseManager) {
    type.Mark(PersistentDirector{});
}
