#pragma once

#include <optional>
#include <string>

#include "engine/base/delegate.h"
#include "engine/base/object.h"

class IResourceAnalyticsContext;
class InventoryTransaction;
class StoreItemData;
struct StorePurchaseResult;

enum class StorePurchaseFailureReason {
    None = 0,
    PurchaseInProgress = 1,
    ItemNotAvailable = 2,
    CannotAfford = 3,
    NetworkError = 4,
    PlatformError = 5,
    UserCancelled = 6,
    Unknown = 7,
};

/// Where a purchase came from, for analytics, and what runs when the sub-store has sold the hard currency that the
/// purchase lacked.
class StorePurchaseContext : public virtual Object {
public:
    using SubMenuPurchase = Delegate<void(const Ref<StorePurchaseResult>&)>;

    StorePurchaseContext() = default;
    explicit StorePurchaseContext(std::string contextUUID, std::string subcontext = "na")
        : ContextUUID(std::move(contextUUID)), Subcontext(std::move(subcontext)) {}
    StorePurchaseContext(std::string overrideTransactionID, SubMenuPurchase onSubMenuPurchase)
        : OverrideTransactionID(std::move(overrideTransactionID)), OnSubMenuPurchase(std::move(onSubMenuPurchase)) {}
    StorePurchaseContext(std::string overrideTransactionID, std::string subcontext, SubMenuPurchase onSubMenuPurchase)
        : OverrideTransactionID(std::move(overrideTransactionID)),
          Subcontext(std::move(subcontext)),
          OnSubMenuPurchase(std::move(onSubMenuPurchase)) {}
    StorePurchaseContext(std::string overrideTransactionID, std::string contextUUID, std::string subcontext,
                         SubMenuPurchase onSubMenuPurchase)
        : OverrideTransactionID(std::move(overrideTransactionID)),
          ContextUUID(std::move(contextUUID)),
          Subcontext(std::move(subcontext)),
          OnSubMenuPurchase(std::move(onSubMenuPurchase)) {}

    /// When not empty, the transaction ID that analytics reports for the purchase.
    std::string OverrideTransactionID;
    /// When set, what the purchase's transaction reports to analytics in place of its own context.
    Ref<IResourceAnalyticsContext> OverrideTransactionAnalyticsContext;
    std::string ContextUUID;
    std::string Subcontext = "na";
    /// When set, a click short of currency opens the sub-store as a one-click exchange, which calls this.
    SubMenuPurchase OnSubMenuPurchase;
};

/// The purchase of hard currency in a sub-store that runs as a one-click exchange. Its new transaction ID lets
/// analytics join it to the purchase that it pays for, which is made again under that ID.
class GemsOneClickExchangePurchaseContext : public StorePurchaseContext {
public:
    GemsOneClickExchangePurchaseContext(std::string contextUUID, std::string subcontext,
                                        Ref<IResourceAnalyticsContext> overrideTransactionAnalyticsContext);
};

/// How a store purchase went: on success the transaction that it granted, else the reason it failed.
struct StorePurchaseResult : virtual Object {
    StorePurchaseResult() = default;
    StorePurchaseResult(Ref<StoreItemData> item, Ref<StorePurchaseContext> context,
                        Ref<InventoryTransaction> transaction);
    /// The message is the reason's name unless one is given.
    StorePurchaseResult(Ref<StoreItemData> item, Ref<StorePurchaseContext> context, StorePurchaseFailureReason reason,
                        std::optional<std::string> message = std::nullopt);

    Ref<StoreItemData> Item;
    Ref<StorePurchaseContext> Context;
    Ref<InventoryTransaction> Transaction;
    StorePurchaseFailureReason ErrorReason = StorePurchaseFailureReason::None;
    std::optional<std::string> ErrorMessage;
};

/// The receipt of the platform purchase under way, and of the one before it.
class StoreIAPReceipt : public virtual Object {
public:
    const std::optional<std::string>& ID() const { return m_ID; }
    const std::optional<std::string>& PreviousID() const { return m_PreviousID; }
    /// An empty receipt counts.
    bool isValid() const { return m_ID.has_value(); }
    /// Development builds may replace it with the previous one, or with a text of their options.
    void SetID(const std::string& id);
    void Clear();

private:
    std::optional<std::string> m_ID;
    std::optional<std::string> m_PreviousID;
};

/// A short digest that names a receipt in logs and analytics without giving it away.
std::string ReceiptDigest(std::string_view receipt);
