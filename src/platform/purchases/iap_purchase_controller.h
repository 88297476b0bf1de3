#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/base/object.h"

/// The platform's record of a product that was bought.
class HarnvikProduct : public virtual Object {
public:
    HarnvikProduct(std::string definitionID, std::string definitionStoreSpecificID, std::string metaDataIsoCurrencyCode,
                   double metaDataLocalizedPrice, std::string metaDataLocalizedPriceString, std::string transactionID,
                   bool availableToPurchase, bool hasRecipt, std::string recipt)
        : m_DefinitionID(std::move(definitionID)),
          m_DefinitionStoreSpecificID(std::move(definitionStoreSpecificID)),
          m_MetaDataIsoCurrencyCode(std::move(metaDataIsoCurrencyCode)),
          m_MetaDataLocalizedPrice(metaDataLocalizedPrice),
          m_MetaDataLocalizedPriceString(std::move(metaDataLocalizedPriceString)),
          m_TransactionID(std::move(transactionID)),
          m_AvailableToPurchase(availableToPurchase),
          m_HasRecipt(hasRecipt),
          m_Recipt(std::move(recipt)) {}

    const std::string& DefinitionID() const { return m_DefinitionID; }
    const std::string& DefinitionStoreSpecificID() const { return m_DefinitionStoreSpecificID; }
    const std::string& MetaDataIsoCurrencyCode() const { return m_MetaDataIsoCurrencyCode; }
    double MetaDataLocalizedPrice() const { return m_MetaDataLocalizedPrice; }
    const std::string& MetaDataLocalizedPriceString() const { return m_MetaDataLocalizedPriceString; }
    const std::string& TransactionID() const { return m_TransactionID; }
    bool AvailableToPurchase() const { return m_AvailableToPurchase; }
    bool HasRecipt() const { return m_HasRecipt; }
    /// A secret: never log it.
    const std::string& Recipt() const { return m_Recipt; }

private:
    std::string m_DefinitionID;
    std::string m_DefinitionStoreSpecificID;
    std::string m_MetaDataIsoCurrencyCode;
    double m_MetaDataLocalizedPrice = 0;
    std::string m_MetaDataLocalizedPriceString;
    std::string m_TransactionID;
    bool m_AvailableToPurchase = false;
    bool m_HasRecipt = false;
    std::string m_Recipt;
};

namespace Harnvik {

/// One product to offer, from a row of the product table.
struct IAPProduct {
    std::string m_Id;
    std::string m_Type;
};

/// Why a platform purchase did not go through.
class QuorPurchaseFailureReason : public virtual Object {
public:
    QuorPurchaseFailureReason(bool isUserCancelled, std::string errorMessage)
        : isUserCancelled(isUserCancelled), errorMessage(std::move(errorMessage)) {}

    bool isUserCancelled = false;
    std::string errorMessage;
};

/// The platform's purchase service. A purchase is answered exactly once, on the main thread: with the receipt and
/// the product, or with the product ID and a reason (none when the platform gave none).
class IIAPPurchaseController : public virtual Object {
public:
    using InitDone = Delegate<void(const std::string&, const std::string&, const std::string&)>;
    using PurchaseSuccess = Delegate<void(const std::string& receipt, const Ref<HarnvikProduct>& product)>;
    using PurchaseFailure = Delegate<void(const std::string& productID, const Ref<QuorPurchaseFailureReason>& reason)>;

    virtual void Init(const std::vector<IAPProduct>& products, const InitDone& onComplete) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void PurchaseProduct(const std::string& productID, const PurchaseSuccess& onSuccess,
                                 const PurchaseFailure& onFailure) = 0;
    virtual double GetProductCost(const std::string& productID) const = 0;
    virtual bool TryGetProductCost(const std::string& productID, double& price) const = 0;
    /// None when the platform has no price to show.
    virtual std::optional<std::string> GetProductCostString(const std::string& productID,
                                                            const std::string& fallback) const = 0;
    virtual bool TryGetCurrencyCode(const std::string& productID, std::optional<std::string>& code) const = 0;
    virtual bool IsProductAvailable(const std::string& productID) const = 0;
    /// Initialisation gave up.
    virtual bool IsTimedOut() const = 0;

    /// The game has granted the purchase, or the server has refused it: the platform stops handing it over again.
    virtual void FinishPurchase(const std::string& transactionID) {}
    /// Hands over every purchase that was paid and never finished, as a platform does at each start.
    virtual void DeliverUnfinishedPurchases(const PurchaseSuccess& onDelivery) {}
};

} // namespace Harnvik
