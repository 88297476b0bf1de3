#pragma once

#include "data/tables/data_row.h"
#include "engine/base/containers.h"

/// The rows under one collection ID, in sheet order. This is also the stored form of a `DataCollection` that has no
/// registered class of its own.
class DataCollectionBase : public virtual IDataCollectionItem {
    QUOR_TYPE(DataCollectionBase);

public:
    DataCollectionBase() = default;
    DataCollectionBase(std::string id, RowList rows) : m_CollectionID(std::move(id)), m_List(std::move(rows)) {}

    const std::string& CollectionID() const override { return m_CollectionID; }
    int Count() const { return CountOf(m_List); }
    const RowList& Rows() const { return m_List; }
    std::string ToString() const;

    /// For the table that makes or loads the collection.
    void Assign(std::string id, RowList rows);

protected:
    virtual void OnRowsChanged() {}

    std::string m_CollectionID;

private:
    RowList m_List;
};

using CollectionList = std::vector<Ref<DataCollectionBase>>;

/// A collection of rows of class `T`. Derive from it, and register the subclass, only to add members or hooks.
template <class T>
class DataCollection : public DataCollectionBase {
public:
    DataCollection() = default;
    DataCollection(std::string id, const std::vector<Ref<T>>& rows)
        : DataCollectionBase(std::move(id), RowList(rows.begin(), rows.end())) {}

    const std::vector<Ref<T>>& List() const {
        if (m_Typed.size() != Rows().size()) m_Typed = CastRows<T>(Rows());
        return m_Typed;
    }
    /// Throws outside the collection.
    const Ref<T>& operator[](int index) const { return At(List(), index); }
    auto begin() const { return List().begin(); }
    auto end() const { return List().end(); }

private:
    void OnRowsChanged() final { m_Typed.clear(); }

    mutable std::vector<Ref<T>> m_Typed;
};

/// All the collections of a table or data source, in order.
template <class TCollection>
using DataCollections = std::vector<Ref<TCollection>>;

/// Collections by ID, in the order they were added. Asking with an empty key throws `ArgumentException`.
class CollectionDict {
public:
    /// A later collection with an ID that is taken is left out.
    void Add(const Ref<DataCollectionBase>& collection);
    void Reserve(size_t capacity) { m_Collections.reserve(capacity); }

    int Count() const { return CountOf(m_Collections); }
    bool ContainsKey(std::string_view key) const;
    bool TryGetValue(std::string_view key, Ref<DataCollectionBase>& collection) const;
    /// Throws `KeyNotFoundException` for a missing key.
    const Ref<DataCollectionBase>& operator[](std::string_view key) const;
    auto begin() const { return m_Collections.begin(); }
    auto end() const { return m_Collections.end(); }

private:
    const Ref<DataCollectionBase>* Find(std::string_view key, const char* operation) const;

    OrderedMap<std::string, Ref<DataCollectionBase>> m_Collections;
};
