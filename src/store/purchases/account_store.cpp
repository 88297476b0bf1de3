#include "store/purchases/account_store.h"

#include "core/logging/debug_util.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(StoreItemData) {
    QUOR_FIELDS(m_ItemGroupPriority, m_ItemGroupID, m_ShowBuyAgainButton, m_BuyAgainStoreItemID);
}

namespace {

Ref<AccountStore>& Current() {
    static Ref<AccountStore> s_Store;
    return s_Store;
}

} // namespace

bool StoreItemData::ShowBuyAgainButton(Ref<StoreItemData>& item) const {
    item = nullptr;
    if (!m_ShowBuyAgainButton) return false;
    const Ref<AccountStore> store = AccountStore::Instance();
    if (m_BuyAgainStoreItemID.empty() || !store || !store->TryGetStoreItem(m_BuyAgainStoreItemID, item))
        item = Ref<StoreItemData>(const_cast<StoreItemData*>(this));
    return true;
}

Ref<AccountStore> AccountStore::Instance() {
    return Current();
}

void AccountStore::SetInstance(Ref<AccountStore> store) {
    Current() = std::move(store);
}

Ref<AccountStore> AccountStoreOrAnnounce(std::string_view whatWaits) {
    const Ref<AccountStore> store = AccountStore::Instance();
    // TODO(store): the account's store, which sets itself as the AccountStore when it is made.
    if (!store) Core::DebugUtil::LogOnce(Concat("[AccountStore] There is no store yet, so ", whatWaits));
    return store;
}
