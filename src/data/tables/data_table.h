#pragma once

#include "data/tables/db_manager.h"
#include "data/tables/rows_by_id.h"

/// What every table of a plain list of rows does, whatever its row class.
class DBListBase : public DBBase {
public:
    int Count() const { return CountOf(m_Rows); }
    std::vector<std::string> EditorIDs() const override;

protected:
    Ref<RawTableData> ImportRawData(Sheet& sheet, std::string& error) override;
    void InitializeInternal(RawPieces rawData, int dataCount) override;

    /// Logs an error when it is not.
    bool CheckIndex(int index) const;
};

/// What every table that also finds its rows by ID does. Of rows with the same ID the first is found.
class DBDictBase : public DBListBase {
public:
    std::vector<std::string> Keys() const { return m_Data.Keys(); }
    bool ContainsKey(std::string_view key) const { return !key.empty() && m_Data.PositionOf(key) >= 0; }
    /// A missing row is a developer error.
    Ref<IDataDictItem> GetRow(std::string_view key) const;
    /// Empty for a missing row or an empty key.
    Ref<IDataDictItem> FindRow(std::string_view key) const;

    std::vector<std::string> EditorIDs() const override { return Keys(); }
    bool EditorTryGetData(std::string_view key, Ref<IDataDictItem>& data) const override;

protected:
    void InitializeInternal(RawPieces rawData, int dataCount) override;
    void ReportMissing(std::string_view key) const;
    /// For a table's own check: the error for the first of the IDs that it lacks, if any.
    std::string ValidateIDsExist(std::span<const std::string_view> ids) const;

    RowMap m_Data;
};

/// A table of rows in order. `TData` may be an interface.
template <class TSingleton, class TData, class TBase = DBListBase>
class DBList : public DBSingleton<TSingleton, TBase> {
public:
    using DataRow = TData;
    using DataStruct = std::vector<Ref<TData>>;

    static int GetCount() { return CountOf(GetValues()); }
    /// Outside the table it logs an error and gives no row.
    static Ref<TData> GetAtIndex(int index) {
        const DBList* table = DBList::Live();
        return table && table->CheckIndex(index) ? (*table)[index] : nullptr;
    }
    static int IndexOf(const Ref<TData>& row) { return engine::IndexOf(GetValues(), row); }
    /// Every row, also those whose ID repeats. The list lasts until the tables are reloaded.
    static const DataStruct& GetValues() {
        const DBList* table = DBList::Live();
        return table ? table->m_List : DBList::template None<TData>();
    }
    template <class T>
    static std::vector<Ref<T>> GetValuesOfType() {
        return RowsOfType<T>(GetValues());
    }

    /// Throws outside the table.
    const Ref<TData>& operator[](int index) const { return At(m_List, index); }
    auto begin() const { return m_List.begin(); }
    auto end() const { return m_List.end(); }

    const engine::Type& DataType() const override { return TypeOf<TData>(); }
    const std::type_info& DataStructType() const final { return typeid(DataStruct); }

protected:
    void InitializeInternal(DBBase::RawPieces rawData, int dataCount) override {
        TBase::InitializeInternal(rawData, dataCount);
        m_List = CastRows<TData>(this->Rows());
    }

    DataStruct m_List;
};

/// A table of rows in order and by ID.
template <class TSingleton, class TData>
class DBDict : public RowsByID<DBList<TSingleton, TData, DBDictBase>> {
    using List = DBList<TSingleton, TData, DBDictBase>;

public:
    /// False for an empty key.
    static bool TryGet(std::string_view key, Ref<TData>& row) {
        row = key.empty() ? nullptr : DBDict::GetOrDefault(key);
        return !row.IsEmpty();
    }

    using List::operator[];
    using RowsByID<List>::operator[];
};

/// The base of an ordinary table: `class GearDB : public DataBaseBin<GearDB, GearData> {};`
template <class TSingleton, class TData>
using DataBaseBin = DBDict<TSingleton, TData>;
