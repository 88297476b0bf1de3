/*
 * Lets a table whose rows name other tables act as one ID space. `SetMembers` resolves each row's
 * class name and keeps the rows whose class implements `IDataCatalogDB`; lookups and the server
 * export then walk `m_Members` in that order, reaching the live tables through the rows. A row
 * caches the slot of its table class, not the table, so the table is asked of `DBManager` on each
 * use.
 */
#include "data/tables/data_catalog.h"

#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"

using engine::Type;

QUOR_REGISTER(SerializeCatalogData) {
    QUOR_FIELDS(ID, Type);
}

QUOR_REGISTER(DataCatalogData) {
    QUOR_FIELDS(m_Database);
}

const Type* DataCatalogData::DataBaseType() const {
    // Only a successful lookup is cached: a failed one is tried again on the next call, while a
    // later change of `m_Database` has no effect once the slot is set.
    if (!m_Slot) {
        const Type* type = engine::TypeTable::Find(m_Database, TypeOf<DBBase>());
        if (!type || !type->CanCreate()) return nullptr;
        m_Slot = &DBManager::SlotOf(*type);
    }
    return m_Slot->Class;
}

Ref<DBBase> DataCatalogData::DataBase() const {
    // `DataBaseType` must run first, since it fills `m_Slot`; null from it means there is no slot
    // to read.
    return DataBaseType() ? DBManager::Require(*m_Slot) : nullptr;
}

std::string DataCatalogData::OnDataValidate() {
    const Type* type = DataBaseType();
    if (!type) return "Has null data base, it must have been corrupted and not serialized correctly";
    if (!type->IsA<IDataCatalogDB>()) return type->Name() + " must implement the IDataCatalog interface";
    return {};
}

Ref<SerializeCatalogData> DataCatalogData::CreateServerData(const IDataDictItem& data) const {
    Ref<SerializeCatalogData> record = New<SerializeCatalogData>();
    record->ID = data.ID();
    // Taken from the item, not from the member table, so rows of different classes in one table
    // can report different types.
    record->Type = data.TypeName();
    return record;
}

void DataCatalogBase::SetMembers(const RowList& rows) {
    m_Members.clear();
    for (const Ref<DataCatalogData>& row : RowsOfType<DataCatalogData>(rows)) {
        const Type* type = row->DataBaseType();
        if (type && type->IsA<IDataCatalogDB>()) {
            m_Members.push_back(row);
        } else {
            Core::DebugUtil::Error(
                Concat(TypeName(), "[DataCatalog] .Initialize() no member table in row ", row->ID()));
        }
    }
}

std::vector<Ref<DBBase>> DataCatalogBase::GetCatalogDBs() const {
    std::vector<Ref<DBBase>> tables;
    for (const Ref<DataCatalogData>& member : m_Members) {
        if (Ref<DBBase> table = member->DataBase()) tables.push_back(std::move(table));
    }
    return tables;
}

TypeList DataCatalogBase::GetCatalogDBTypes() const {
    TypeList types;
    // No entry is null, because `SetMembers` admitted only rows whose class resolved, and the slot
    // stays cached.
    for (const Ref<DataCatalogData>& member : m_Members) types.push_back(member->DataBaseType());
    return types;
}

Ref<IDataDictItem> DataCatalogBase::FindInMembers(std::string_view id) const {
    Ref<IDataDictItem> item;
    for (const Ref<DataCatalogData>& member : m_Members) {
        const Ref<IDataCatalogDB> table = member->CatalogDB();
        if (table && table->TryGetCatalogData(id, item)) return item;
    }
    return nullptr;
}

bool DataCatalogBase::TryGetValueOfAnyTypeFromCatalog(std::string_view id, Ref<IDataDictItem>& data) const {
    data = FindInMembers(id);
    if (data && !data->GetType().IsA(CatalogDataType())) data = nullptr;
    return !data.IsEmpty();
}

void DataCatalogBase::ReportNotFound(const Type& catalog, std::string_view id) {
    Core::DebugUtil::DevException(Concat(catalog.Name(), ".GetKey() ", id, " not found"));
}

std::string DataCatalogBase::OnSerializeServerJson() {
    engine::Json records = engine::Json::Array();
    // IDs already exported. If two members both hold `a1`, the first one's record is written and
    // the second is skipped, matching the member that `FindInMembers` answers from.
    std::unordered_set<std::string> written;
    for (const Ref<DataCatalogData>& member : m_Members) {
        const Ref<IDataCatalogDB> table = member->CatalogDB();
        for (const Ref<IDataDictItem>& item : table->CatalogData()) {
            if (!item) {
                Core::DebugUtil::Error(Concat("DataCatalog.OnSerializeServerJson() ", table->TypeName(), " in ",
                                              TypeName(), " contains null data"));
            } else if (written.insert(item->ID()).second) {
                records.Append(engine::ToJson(*member->CreateServerData(*item), {.Tags = engine::TypeTags::None}));
            }
        }
    }
    return records.Dump(2);
}
