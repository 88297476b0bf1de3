/*
 * Keeps the one store that serves the game, and logs once when a caller finds none.
 */
#include "store/purchases/store_service.h"

#include "core/logging/debug_util.h"
#include "engine/base/strings.h"

namespace {

// A local static is made on first use, so access does not depend on initialization order.
Ref<StoreService>& Current() {
    static Ref<StoreService> s_Store;
    return s_Store;
}

} // namespace

Ref<StoreService> StoreService::Instance() {
    return Current();
}

void StoreService::SetInstance(Ref<StoreService> store) {
    Current() = std::move(store);
}

Ref<StoreService> StoreServiceOrAnnounce(std::string_view whatWaits) {
    const Ref<StoreService> store = StoreService::Instance();
    if (!store) Core::DebugUtil::LogOnce(Concat("[AccountStore] There is no store, so ", whatWaits));
    return store;
}
