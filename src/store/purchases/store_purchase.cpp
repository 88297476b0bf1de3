/*
 * Builds the records that travel with a store purchase: its context, its result and the platform
 * receipt. A receipt moves from current to previous when it is cleared, which is what lets a
 * development build send the previous one again. Log lines name receipts by digest only.
 */
#include "store/purchases/store_purchase.h"

#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "engine/reflect/enum.h"
#include "engine/storage/crypto.h"
#include "items/inventory_transaction.h"
#include "store/tables/store_item_data.h"

// The new GUID fills the override transaction ID, and the empty last argument leaves the sub-menu
// callback unset, so this purchase cannot start another exchange.
GemsOneClickExchangePurchaseContext::GemsOneClickExchangePurchaseContext(
    std::string contextUUID, std::string subcontext, Ref<IResourceAnalyticsContext> overrideTransactionAnalyticsContext)
    : StorePurchaseContext(engine::Guid::NewGuid().ToString(), std::move(contextUUID), std::move(subcontext), {}) {
    OverrideTransactionAnalyticsContext = std::move(overrideTransactionAnalyticsContext);
}

StorePurchaseResult::StorePurchaseResult(Ref<StoreItemData> item, Ref<StorePurchaseContext> context,
                                         Ref<InventoryTransaction> transaction)
    : Item(std::move(item)), Context(std::move(context)), Transaction(std::move(transaction)) {}

StorePurchaseResult::StorePurchaseResult(Ref<StoreItemData> item, Ref<StorePurchaseContext> context,
                                         StorePurchaseFailureReason reason, std::optional<std::string> message)
    : Item(std::move(item)),
      Context(std::move(context)),
      ErrorReason(reason),
      ErrorMessage(message ? std::move(message) : std::optional<std::string>(std::string(EnumName(reason)))) {}

void StoreIAPReceipt::SetID(const std::string& id) {
    m_ID = id;
    // Development builds may send a receipt again, or one of their own, to see what the server makes of it.
    if (!Core::BuildConfig::Current().IsRelease) {
        std::string overrideReceipt;
        if (QuorDebugOptions::ReUsePreviousIAPReceipt.IsSet()) {
            // With no previous receipt this leaves the ID unset, and `isValid()` is then false
            // although a receipt was just given.
            m_ID = m_PreviousID;
        } else if (QuorDebugOptions::OverrideIAPRecipt.IsStringSet(overrideReceipt)) {
            m_ID = overrideReceipt;
        }
    }
    Core::DebugUtil::Log(Concat("[StoreIAPReceipt] Store Recipt Set \n NewValue:", ReceiptDigest(id),
                                " \n SetValue:", m_ID ? ReceiptDigest(*m_ID) : std::string(),
                                " \n PreviousValue:", m_PreviousID ? ReceiptDigest(*m_PreviousID) : std::string()));
}

void StoreIAPReceipt::Clear() {
    m_PreviousID = std::move(m_ID);
    // A moved-from optional still holds a value, so without the reset `isValid()` would stay true.
    m_ID.reset();
}

std::string ReceiptDigest(std::string_view receipt) {
    const engine::Bytes digest = engine::Sha256(engine::AsBytes(receipt));
    // Six bytes of the hash make twelve hex digits after the prefix.
    return Concat("sha256:", engine::ToHex(engine::ByteView(digest).first(6)));
}
