/*
 * Registers currency rows for reflection, looks them up through CurrencyDB and checks that their
 * store links hold.
 */
#include "items/keys/currency_data.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "store/tables/store_item_data.h"

QUOR_REGISTER(CurrencyData) {
    QUOR_FIELDS(m_StoreItemID, m_OutOfResourcesAnalyticsID);
}

QUOR_REGISTER(CurrencyDB) {}

std::optional<std::string> CurrencyData::StoreGroupID() const {
    Ref<StoreItemData> item;
    if (!StoreItemDB::TryGet(m_StoreItemID, item)) return std::nullopt;
    return item->StoreGroupID();
}

void CurrencyDB::AddValidationDependencies(TypeList& dependencies) {
    // CurrencyData::OnDataValidate looks store items up in StoreItemDB, so that table is named as
    // a dependency.
    dependencies.push_back(&TypeOf<StoreItemDB>());
}

Ref<CurrencyData> CurrencyData::Get(std::string_view id) {
    return CurrencyDB::Get(id);
}

std::string CurrencyData::OnDataValidate() {
    if (!m_StoreItemID.empty() && !StoreItemDB::Contains(m_StoreItemID))
        return Concat("StoreItemID ", m_StoreItemID, " doesn't exist in StoreItemData");
    // The store item and analytics IDs are set together or left empty together; one without the
    // other is an error.
    if (m_StoreItemID.empty() != m_OutOfResourcesAnalyticsID.empty()) {
        return Concat("[CurrencyData] ", m_ID, " must contain both a valid StoreGroupID and  SubStoreAnalyticsID");
    }
    return ItemData::OnDataValidate();
}
