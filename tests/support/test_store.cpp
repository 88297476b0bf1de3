/*
 * Replaces the game's store with one that answers from tables the test fills, and records purchase
 * requests without carrying them out. Install makes it the StoreService instance; AddItem then
 * creates the rows that the lookups search. A purchase goes further only when the test calls the
 * recorded callback. SellProducts works separately, at the platform layer, by giving the purchase
 * manager a controller that has every product at one price.
 */
#include "support/test_store.h"

#include "core/build_config.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/resource_analytics_context.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "support/content.h"

namespace test {
namespace {

class StockedController : public Harnvik::DummyIAPPurchaseController {
public:
    bool IsProductAvailable(const std::string&) const override { return true; }
    bool TryGetProductCost(const std::string&, double& price) const override {
        // The same price as the string below; change both together, since code may read either.
        price = 0.99;
        return true;
    }
    std::optional<std::string> GetProductCostString(const std::string&, const std::string&) const override {
        return "$0.99";
    }
};

} // namespace

void SellProducts() {
    Core::BuildConfig::Current().Flavour = Core::BuildFlavour::Publisher;
    Director::GetOrCreate<Harnvik::IAPPurchaseManager>()->SetController(New<StockedController>());
}

Ref<TestStore> TestStore::Install() {
    const auto store = New<TestStore>();
    StoreService::SetInstance(store);
    return store;
}

Ref<StoreItemData> TestStore::AddItem(const std::string& id, const std::string& dispenserID, bool purchasable) {
    const auto item = DataBin::Create<StoreItemData>(id);
    // The store's own widgets read the row's dispenser.
    test::SetField<std::string>(*item, "m_ItemDispenserID", dispenserID);
    m_Items.push_back(item);
    m_Dispensers[id] = dispenserID;
    // An item added as not purchasable can still be found. Purchasable is public, so a test can
    // change this later by adding or removing the ID.
    if (purchasable) Purchasable.insert(id);
    return item;
}

// Leaves `item` untouched when no row has the ID.
bool TestStore::TryGetStoreItem(std::string_view id, Ref<StoreItemData>& item) const {
    for (const Ref<StoreItemData>& candidate : m_Items) {
        if (candidate->ID() == id) {
            item = candidate;
            return true;
        }
    }
    return false;
}

Ref<ItemDispenserData> TestStore::GetDispenser(const StoreItemData& item) const {
    const auto found = m_Dispensers.find(item.ID());
    // Null for a row that did not come through AddItem; for the others the dispenser is looked up
    // by ID on each call.
    return found == m_Dispensers.end() ? nullptr : ItemDispenserDB::GetOrDefault(found->second);
}

std::vector<Ref<StoreItemData>> TestStore::GetAllItemsInItemGroup(const StoreItemData& item) const {
    std::vector<Ref<StoreItemData>> group;
    for (const Ref<StoreItemData>& candidate : m_Items) {
        // Without the empty check, all items that have no group would match each other as one. An
        // item with a group finds itself in its result too, if it was added here.
        if (!item.ItemGroupID().empty() && candidate->ItemGroupID() == item.ItemGroupID()) group.push_back(candidate);
    }
    return group;
}

bool TestStore::TryGetIAPID(const StoreItemData& item, std::string& id) const {
    const auto found = IAPIDs.find(item.ID());
    // An item has a platform product only if the test put one in IAPIDs; otherwise `id` keeps its
    // value.
    if (found == IAPIDs.end()) return false;
    id = found->second;
    return true;
}

bool TestStore::TryGetGroupForItem(std::string_view itemID, std::string& groupID) const {
    const auto found = GroupsForItems.find(itemID);
    if (found == GroupsForItems.end()) return false;
    groupID = found->second;
    return true;
}

void TestStore::HandlePurchaseButtonClick(const Ref<StoreItemData>& item, const Ref<StorePurchaseContext>& context,
                                          const PurchaseDone& onSuccess, bool) {
    // The unnamed last argument is the wish to close the sub menu; it has no effect here, so
    // SubMenuShown stays as it was.
    Purchases.push_back({item->ID(), context, onSuccess});
}

void TestStore::OpenOneClickExchange(const std::string& currencyID, int32_t amount,
                                     const Ref<IResourceAnalyticsContext>& analyticsContext,
                                     const PurchaseDone& onPurchase) {
    // For "Gold", 50 and the category "Shop" the entry is "Gold 50 Shop". Without a context the
    // last space remains, as in "Gold 50 ", which an exact comparison must include.
    OneClickExchanges.push_back(
        Concat(currencyID, " ", amount, " ", analyticsContext ? analyticsContext->Category() : std::string()));
    // Holds the latest callback only: a second exchange replaces it, while the list above keeps
    // both entries.
    OnOneClickPurchase = onPurchase;
    SubMenuShown = true;
}

} // namespace test
