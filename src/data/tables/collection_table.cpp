/*
 * Turns imported pieces into live collections found by ID and, for tables that also use row IDs,
 * into a map of rows. `InitializeInternal` passes each non-null collection through `MakeLive`,
 * adds it to `m_Collections`, then appends the rows of the collections that were kept to `m_Rows`.
 * The derived version runs this first and then fills `m_Data` from the raw pieces.
 */
#include "data/tables/collection_table.h"

#include "core/logging/debug_util.h"
#include "data/authoring/data_importer.h"
#include "engine/base/format.h"

DataCollectionBase* DBCollectionBase::FindCollection(std::string_view key) const {
    Ref<DataCollectionBase> collection;
    // The dictionary throws for an empty key, so the guard turns that case into null.
    if (!key.empty()) m_Collections.TryGetValue(key, collection);
    return collection.Get();
}

DataCollectionBase* DBCollectionBase::RequireCollection(std::string_view key) const {
    if (DataCollectionBase* collection = FindCollection(key)) return collection;
    Core::DebugUtil::DevException(Format(key.empty() ? "{0}.GetCollection() Cannot pass a null or empty Collection ID"
                                                     : "{0}.GetCollection() Data {1} does not exist",
                                         TypeName(), key));
    return nullptr;
}

std::vector<std::string> DBCollectionBase::EditorIDs() const {
    std::vector<std::string> ids;
    for (const auto& [id, collection] : m_Collections) ids.push_back(id);
    return ids;
}

// The key must not be empty, as the dictionary throws for one; on a miss `data` becomes null.
bool DBCollectionBase::EditorTryGetPrimaryKey(std::string_view key, Ref<Object>& data) const {
    Ref<DataCollectionBase> collection;
    const bool found = m_Collections.TryGetValue(key, collection);
    data = collection;
    return found;
}

Ref<RawTableData> DBCollectionBase::ImportRawData(Sheet& sheet, std::string& error) {
    return DataImporterCollection::ImportRawData(*this, sheet, error);
}

void DBCollectionBase::InitializeInternal(RawPieces rawData, int) {
    // Null entries and repeated IDs count too: pieces with 3 and 2 collections reserve 5.
    size_t collectionCount = 0;
    for (const Ref<RawTableData>& piece : rawData) collectionCount += piece->Collections().size();
    m_Collections = {};
    m_Collections.Reserve(collectionCount);

    for (const Ref<RawTableData>& piece : rawData) {
        const CollectionList& collections = piece->Collections();
        for (size_t index = 0; index < collections.size(); ++index) {
            if (collections[index]) {
                m_Collections.Add(MakeLive(collections[index]));
            } else {
                LogNullRow("DBCollection", index);
            }
        }
    }
    // Walks the dictionary rather than the pieces, so a collection whose ID was already taken adds
    // no rows to `m_Rows`.
    for (const auto& [id, collection] : m_Collections) {
        m_Rows.insert(m_Rows.end(), collection->Rows().begin(), collection->Rows().end());
    }
}

Ref<DataCollectionBase> DBCollectionBase::MakeLive(const Ref<DataCollectionBase>& stored) const {
    RowList rows;
    for (size_t index = 0; index < stored->Rows().size(); ++index) {
        if (stored->Rows()[index]) {
            rows.push_back(stored->Rows()[index]);
        } else {
            LogNullRow("DBCollection", index);
        }
    }
    Ref<DataCollectionBase> live = CreateCollection();
    // A stored collection of the table's class or a subclass is reused and changed in place; one
    // of another class gives only its ID and rows to the new one. Rows A, null, B become A, B,
    // with index 1 logged.
    if (stored->GetType().IsA(live->GetType())) live = stored;
    live->Assign(stored->CollectionID(), std::move(rows));
    return live;
}

void DBCollectionBase::PostProcessInternal(const RawTableData& rawData) {
    for (const auto& hook : RowsOfType<IDataPostImport>(rawData.Collections())) hook->OnDataPostImport();
}

bool DBCollectionAndDictBase::EditorTryGetData(std::string_view key, Ref<IDataDictItem>& data) const {
    data = m_Data.Find(key);
    return !data.IsEmpty();
}

void DBCollectionAndDictBase::InitializeInternal(RawPieces rawData, int dataCount) {
    DBCollectionBase::InitializeInternal(rawData, dataCount);
    m_Data = {};
    m_Data.Reserve(dataCount);
    // Reads the pieces instead of `m_Rows`, which lacks the rows of collections that lost their
    // ID. A row that the map refuses is logged, yet stays in its collection.
    for (const Ref<IDataDictItem>& row : AllRows(rawData)) {
        if (m_Data.TryAdd(row)) continue;
        Core::DebugUtil::Error(
            Concat(DataType().Name(), ".Initialize() Duplicate key ", row->ID(), " in sheet ", SheetName()));
    }
}

void DBCollectionAndDictBase::ReportMissing(std::string_view key) const {
    Core::DebugUtil::DevException(Format("{0}.Get() Data {1} does not exist", TypeName(), key));
}

RowList DBCollectionAndDictBase::AllRows(RawPieces rawData) {
    RowList rows;
    for (const Ref<RawTableData>& piece : rawData) {
        for (const Ref<IDataDictItem>& row : piece->Rows()) {
            if (row) rows.push_back(row);
        }
    }
    return rows;
}
