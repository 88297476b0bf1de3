/*
 * Checks platform product rows and keeps an index from product ID to dollar price, which the table
 * fills from its own rows and lookups read through the live table.
 */
#include "store/tables/iap_product_data.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(IAPProductData) {
    QUOR_FIELDS(m_IAPID, m_ReferenceUSD, m_ProductType);
}
QUOR_REGISTER(IAPProductDB) {
    // Every product is registered with the store at login.
    type.Mark(EveryRowReachedAttribute{});
}
QUOR_REGISTER(CronData) {
    QUOR_FIELDS(m_Expression, m_Duration);
}
QUOR_REGISTER(CronDB) {}

std::string IAPProductData::OnDataValidate() {
    if (m_IAPID.empty()) return "[IAPProductData] must containg an IAPID";
    if (m_ReferenceUSD <= 0) return "[IAPProductData] ReferenceUSD must be > 0 when Type == IAP";
    return {};
}

// With no live table or an unknown ID the price is set to 0, so only the return value tells a
// caller whether it counts.
bool IAPProductDB::TryGetUSDCostbyIAPID(std::string_view productID, float& referenceUSD) {
    const IAPProductDB* table = Live();
    const float* found = table ? FindValue(table->m_IAPIDtoUSD, productID) : nullptr;
    referenceUSD = found ? *found : 0;
    return found != nullptr;
}

void IAPProductDB::OnInitialize() {
    // Rows that share an IAPID leave one entry, holding the later row's price.
    m_IAPIDtoUSD.clear();
    for (const Ref<IAPProductData>& row : m_List) m_IAPIDtoUSD[row->IAPID()] = row->ReferenceUSD();
}
