#pragma once

#include "data/tables/db_manager.h"
#include "data/tables/rows_by_id.h"

/// What every table that groups its rows does, whatever its row class. Of collections with the same ID the first
/// is found.
class DBCollectionBase : public DBBase {
public:
    const CollectionDict& DataCollections() const { return m_Collections; }
    /// Null for a missing collection or an empty key.
    DataCollectionBase* FindCollection(std::string_view key) const;

    /// A new, empty collection of this table's class.
    virtual Ref<DataCollectionBase> CreateCollection() const = 0;
    std::vector<std::string> EditorIDs() const override;
    bool EditorTryGetPrimaryKey(std::string_view key, Ref<Object>& data) const override;

protected:
    Ref<RawTableData> ImportRawData(Sheet& sheet, std::string& error) override;
    void InitializeInternal(RawPieces rawData, int dataCount) override;
    void PostProcessInternal(const RawTableData& rawData) override;

    /// Like `FindCollection`, but a miss is a developer error.
    DataCollectionBase* RequireCollection(std::string_view key) const;

    CollectionDict m_Collections;

private:
    Ref<DataCollectionBase> MakeLive(const Ref<DataCollectionBase>& stored) const;
};

/// What every such table that also finds its rows by ID does. Rows of a collection that lost its ID to an earlier one
/// are still found.
class DBCollectionAndDictBase : public DBCollectionBase {
public:
    int Count() const { return CountOf(m_Data.Rows()); }
    std::vector<std::string> Keys() const { return m_Data.Keys(); }
    bool ContainsKey(std::string_view key) const { return !key.empty() && m_Data.PositionOf(key) >= 0; }

    bool EditorTryGetData(std::string_view key, Ref<IDataDictItem>& data) const override;

protected:
    void InitializeInternal(RawPieces rawData, int dataCount) override;
    void ReportMissing(std::string_view key) const;
    /// The rows of all pieces, whatever their IDs and those of their collections.
    static RowList AllRows(RawPieces rawData);

    RowMap m_Data;
};

/// A table of rows grouped by their `CollectionID`.
template <class TSingleton, class TData, class TCollection = DataCollection<TData>, class TBase = DBCollectionBase>
class DBCollection : public DBSingleton<TSingleton, TBase> {
public:
    using DataRow = TData;
    using Collection = TCollection;
    using Collections = ::DataCollections<TCollection>;
    using DataStruct = Collections;

    /// A missing collection or an empty key is a developer error.
    static Ref<TCollection> GetCollection(std::string_view key) {
        const DBCollection* table = DBCollection::Live();
        return table ? static_cast<TCollection*>(table->RequireCollection(key)) : nullptr;
    }
    static bool TryGetCollection(std::string_view key, Ref<TCollection>& data) {
        const DBCollection* table = key.empty() ? nullptr : DBCollection::Live();
        data = table ? static_cast<TCollection*>(table->FindCollection(key)) : nullptr;
        return !data.IsEmpty();
    }
    static bool ContainsCollection(std::string_view key) {
        Ref<TCollection> collection;
        return TryGetCollection(key, collection);
    }
    /// The number of rows in that collection; 0 when there is none.
    static int GetCollectionCount(std::string_view key) {
        Ref<TCollection> collection;
        return TryGetCollection(key, collection) ? collection->Count() : 0;
    }
    /// Like `GetValues`, the list lasts until the tables are reloaded.
    static const Collections& GetCollections() {
        const DBCollection* table = DBCollection::Live();
        return table ? table->m_CollectionValues : DBCollection::template None<TCollection>();
    }
    static const Collections& CollectionValues() { return GetCollections(); }
    /// The rows of one collection after another.
    static const std::vector<Ref<TData>>& GetValues() {
        const DBCollection* table = DBCollection::Live();
        return table ? table->m_CollectionRows : DBCollection::template None<TData>();
    }

    const engine::Type& DataType() const override { return TypeOf<TData>(); }
    const std::type_info& DataStructType() const final { return typeid(DataStruct); }
    Ref<DataCollectionBase> CreateCollection() const final { return New<TCollection>(); }

protected:
    void InitializeInternal(DBBase::RawPieces rawData, int dataCount) override {
        TBase::InitializeInternal(rawData, dataCount);
        m_CollectionRows = CastRows<TData>(this->Rows());
        m_CollectionValues.clear();
        for (const auto& entry : this->m_Collections) {
            m_CollectionValues.push_back(static_cast<TCollection*>(entry.second.Get()));
        }
    }

private:
    Collections m_CollectionValues;
    std::vector<Ref<TData>> m_CollectionRows;
};

/// A table of rows grouped into collections, and by ID.
template <class TSingleton, class TData, class TCollection = DataCollection<TData>>
class DBCollectionAndDict : public RowsByID<DBCollection<TSingleton, TData, TCollection, DBCollectionAndDictBase>> {
public:
    static bool TryGet(std::string_view key, Ref<TData>& data) {
        data = DBCollectionAndDict::GetOrDefault(key);
        return !data.IsEmpty();
    }
};

/// A table of rows grouped into collections, by ID, and in order.
template <class TSingleton, class TData, class TCollection = DataCollection<TData>>
class DBCollectionAndDictAndList : public DBCollectionAndDict<TSingleton, TData, TCollection> {
    using Base = DBCollectionAndDict<TSingleton, TData, TCollection>;

public:
    static int IndexOf(const Ref<TData>& row) {
        const DBCollectionAndDictAndList* table = DBCollectionAndDictAndList::Live();
        return table ? engine::IndexOf(table->m_List, row) : -1;
    }

    using Base::operator[];
    /// Throws outside the table.
    const Ref<TData>& operator[](int index) const { return At(m_List, index); }
    auto begin() const { return m_List.begin(); }
    auto end() const { return m_List.end(); }

protected:
    void InitializeInternal(DBBase::RawPieces rawData, int dataCount) override {
        Base::InitializeInternal(rawData, dataCount);
        m_List = CastRows<TData>(Base::AllRows(rawData));
    }

    std::vector<Ref<TData>> m_List;
};

/// `class ItemSetDB : public DataBaseWithCollectionBin<ItemSetDB, ItemSetData> {};` has the nested names `Collection`
/// and `Collections`. Name a collection class only when it adds something.
template <class TSingleton, class TData, class TCollection = DataCollection<TData>>
using DataBaseWithCollectionBin = DBCollection<TSingleton, TData, TCollection>;

template <class TSingleton, class TData, class TCollection = DataCollection<TData>>
using DataBaseWithCollectionAndDictionaryBin = DBCollectionAndDict<TSingleton, TData, TCollection>;

template <class TSingleton, class TData, class TCollection = DataCollection<TData>>
using DataBaseWithCollectionAndDictionaryAndListBin = DBCollectionAndDictAndList<TSingleton, TData, TCollection>;
