#include "items/keys/currency_data.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(CurrencyData) {
    QUOR_FIELDS(m_StoreItemID, m_OutOfResourcesAnalyticsID);
}

QUOR_REGISTER(CurrencyDB) {}

Ref<CurrencyData> CurrencyData::Get(std::string_view id) {
    return CurrencyDB::Get(id);
}

std::string CurrencyData::OnDataValidate() {
    // TODO(store): first refuse a store item ID that the store item table lacks.
    if (m_StoreItemID.empty() != m_OutOfResourcesAnalyticsID.empty()) {
        return Concat("[CurrencyData] ", m_ID, " must contain both a valid StoreGroupID and  SubStoreAnalyticsID");
    }
    return ItemData::OnDataValidate();
}
