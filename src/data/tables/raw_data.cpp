/*
 * Flattens stored lists and collections into one run of rows, and indexes rows by ID. The index is
 * two containers in step: position n in the set of IDs and position n in the row list belong to
 * the same row.
 */
#include "data/tables/raw_data.h"

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(RawTableData) {
    QUOR_FIELD(m_List).Mark(engine::OmitWhenEmpty{});
    QUOR_FIELD(m_Collections).Mark(engine::OmitWhenEmpty{});
}

RawTableData::RawTableData(CollectionList collections) : m_Collections(std::move(collections)) {
    for (Ref<DataCollectionBase>& collection : m_Collections) {
        // A collection whose type cannot be created is replaced by a plain `DataCollectionBase`
        // with the same ID and rows.
        if (collection && !collection->GetType().CanCreate()) {
            collection = New<DataCollectionBase>(collection->CollectionID(), collection->Rows());
        }
    }
}

RowList RawTableData::Rows() const {
    // The plain list comes first. Empty collections references are skipped, but empty rows are
    // passed on.
    RowList rows = m_List;
    for (const Ref<DataCollectionBase>& collection : m_Collections) {
        if (collection) rows.insert(rows.end(), collection->Rows().begin(), collection->Rows().end());
    }
    return rows;
}

int RawTableData::Count() const {
    int count = CountOf(m_List);
    for (const Ref<DataCollectionBase>& collection : m_Collections) count += collection ? collection->Count() : 0;
    return count;
}

void RowMap::Reserve(int capacity) {
    m_IDs.reserve(static_cast<size_t>(capacity));
    m_Rows.reserve(static_cast<size_t>(capacity));
}

bool RowMap::TryAdd(const Ref<IDataDictItem>& row) {
    // The set decides first, so a duplicate changes neither container and the positions stay
    // aligned. The row must not be null.
    if (!m_IDs.insert(row->ID()).second) return false;
    m_Rows.push_back(row);
    return true;
}

int RowMap::PositionOf(std::string_view id) const {
    const auto found = m_IDs.find(id);
    // The set keeps insertion order, so the distance is the row's index: the third row added gives
    // 2.
    return found == m_IDs.end() ? -1 : static_cast<int>(found - m_IDs.begin());
}

size_t RowMap::RequirePosition(std::string_view id) const {
    const int position = PositionOf(id);
    // The check must precede the cast, which would turn -1 into a huge index.
    if (position < 0) throw engine::KeyNotFoundException(Concat("There is no row '", id, "'"));
    return static_cast<size_t>(position);
}

Ref<IDataDictItem> RowMap::Find(std::string_view id) const {
    const int position = PositionOf(id);
    return position < 0 ? nullptr : m_Rows[static_cast<size_t>(position)];
}

std::vector<std::string> RowMap::Keys() const {
    return m_IDs.values_container();
}
