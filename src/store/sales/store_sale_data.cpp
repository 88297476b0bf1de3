/*
 * Supplies the reference prices that sale discounts are measured against. Table rows name a
 * product or an item set and look its price up on each call, while `SaleCostProvider::Create`
 * derives a price from another store item at run time. Both product kinds go through the same
 * helpers to the purchase manager, which must exist by then.
 */
#include "store/sales/store_sale_data.h"

#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/sets/item_set.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "store/purchases/account_store.h"
#include "store/tables/iap_product_data.h"

QUOR_REGISTER(StoreSaleData) {
    QUOR_FIELDS(m_Type);
}
QUOR_REGISTER(StoreSaleDataIAP) {
    QUOR_FIELDS(m_ReferenceIAPProductID);
    QUOR_METHOD(ImportVar01);
}
QUOR_REGISTER(StoreSaleDataItem) {
    QUOR_FIELDS(m_ReferenceCostSetID);
    QUOR_METHOD(ImportVar01);
}
QUOR_REGISTER(StoreSaleDB) {}

namespace {

Ref<Harnvik::IAPPurchaseManager> RequireManager() {
    const auto manager = Director::Get<Harnvik::IAPPurchaseManager>();
    if (!manager) throw engine::InvalidOperationException("IAPPurchaseManager does not exist!");
    return manager;
}

double ProductPrice(const std::string& productID) {
    return RequireManager()->GetProductCost(productID);
}

std::string ProductPriceText(const std::string& productID) {
    // The outer fallback turns a missing text into an empty one, which callers read as no price to
    // show.
    return RequireManager()
        ->GetProductCostString(productID, Harnvik::IAPPurchaseManager::MissingPriceFallback)
        .value_or(std::string());
}

} // namespace

double StoreSaleData::GetCostValue() const {
    // The base is a concrete type, so a row left as the base type fails here on its first price
    // question.
    throw engine::NotImplementedException("Base class must implement");
}

std::string StoreSaleData::GetCostKey() const {
    throw engine::NotImplementedException("Base class must implment");
}

std::string StoreSaleData::GetLocalizedCost() const {
    throw engine::NotImplementedException("Base class must implement");
}

const engine::Type* StoreSaleData::TypeNameToClassName(const std::string& type, const std::string&) const {
    // The type "IAP" gives "StoreSaleDataIAP" and "Item" gives "StoreSaleDataItem", so a new kind
    // must follow this naming to be found.
    return engine::TypeTable::Find("StoreSaleData" + type);
}

double StoreSaleDataIAP::GetCostValue() const {
    // Two IDs are at work: the reference finds the table row, and the row's own ID is what the
    // manager prices.
    return ProductPrice(IAPProductDB::Get(m_ReferenceIAPProductID)->IAPID());
}

std::string StoreSaleDataIAP::GetLocalizedCost() const {
    Ref<IAPProductData> product;
    if (!IAPProductDB::TryGet(m_ReferenceIAPProductID, product)) {
        throw engine::InvalidOperationException(Concat("No product item on StoreSaleData->IAP ", m_ID,
                                                       ". This should have been caught during data build."));
    }
    return ProductPriceText(product->IAPID());
}

Ref<IItemSet> StoreSaleDataItem::CostSet() const {
    Ref<IItemSet> set;
    // The lookup's result is not passed on, so callers test the pointer.
    ItemSetDB::TryGetItemSet(m_ReferenceCostSetID, set);
    return set;
}

// Writes the outputs only on success. A set that yields 50 of A and then 3 of B gives B and 3, so
// value, key and text agree on one entry.
bool StoreSaleDataItem::TryGetLastEntry(std::string& itemID, int32_t& count) const {
    const Ref<IItemSet> set = CostSet();
    if (!set) return false;
    Inventory items;
    set->GetItems(items);
    if (items.empty()) return false;
    itemID = items.values_container().back().first;
    count = items.values_container().back().second;
    return true;
}

double StoreSaleDataItem::GetCostValue() const {
    std::string itemID;
    int32_t count = 0;
    return TryGetLastEntry(itemID, count) ? count : 0;
}

std::string StoreSaleDataItem::GetCostKey() const {
    std::string itemID;
    int32_t count = 0;
    return TryGetLastEntry(itemID, count) ? itemID : std::string();
}

std::string StoreSaleDataItem::GetLocalizedCost() const {
    std::string itemID;
    int32_t count = 0;
    return TryGetLastEntry(itemID, count) ? Concat(count) : std::string();
}

std::string StoreSaleDataItem::OnDataValidate() {
    if (m_ReferenceCostSetID.empty() || !ItemSetDB::ContainsItemSet(m_ReferenceCostSetID))
        return Concat("Can't find Cost: '", m_ReferenceCostSetID, "'");
    return {};
}

void StoreSaleDB::AddValidationDependencies(TypeList& dependencies) {
    // Rows refer to both tables by ID, and the check of an item row searches the item sets.
    dependencies.push_back(&TypeOf<IAPProductDB>());
    dependencies.push_back(&TypeOf<ItemSetDB>());
}

Ref<ISaleCostProvider> SaleCostProvider::Create(const StoreItemData& rootItem) {
    const auto store = Director::Get<AccountStore>();
    if (!store) return nullptr;
    // A product wins over an item cost. Its provider keeps just the ID and asks for the price on
    // each call, whereas the count below is fixed at creation.
    if (std::string productID; store->TryGetIAPID(rootItem, productID)) return New<IAPSaleCostProvider>(productID);
    Inventory costs;
    store->GetCosts(rootItem, costs);
    Inventory::Entry first;
    if (!costs.TryGetFirst(first)) return nullptr;
    // The first entry counts here, unlike in `StoreSaleDataItem`, which takes the last.
    return New<ItemQuantitySaleCostProvider>(first.first, first.second);
}

double IAPSaleCostProvider::GetCostValue() const {
    return ProductPrice(m_IAPID);
}

std::string IAPSaleCostProvider::GetLocalizedCost() const {
    return ProductPriceText(m_IAPID);
}
