#pragma once

#include "data/tables/data_collection.h"

/// The rows as a table or data source stores them: a plain list, or collections.
class RawTableData : public virtual Object {
    QUOR_TYPE(RawTableData);

public:
    RawTableData() = default;
    explicit RawTableData(RowList rows) : m_List(std::move(rows)) {}
    explicit RawTableData(CollectionList collections);

    const CollectionList& Collections() const { return m_Collections; }
    /// The list, or the rows of one collection after another. Damaged data may hold empty references.
    RowList Rows() const;
    int Count() const;

private:
    RowList m_List;
    CollectionList m_Collections;
};

/// Rows by ID, in the order they were added.
class RowMap {
public:
    void Reserve(int capacity);
    /// False when the row's ID is taken.
    bool TryAdd(const Ref<IDataDictItem>& row);

    /// The row's position in `Rows`, or -1.
    int PositionOf(std::string_view id) const;
    /// The same, but throws `KeyNotFoundException`.
    size_t RequirePosition(std::string_view id) const;
    Ref<IDataDictItem> Find(std::string_view id) const;
    const RowList& Rows() const { return m_Rows; }
    std::vector<std::string> Keys() const;

private:
    OrderedSet<std::string> m_IDs;
    RowList m_Rows;
};
