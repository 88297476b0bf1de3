#pragma once

#include "data/tables/data_table.h"

/// A table that can be a member of a catalog.
class IDataCatalogDB : public virtual Object {
public:
    virtual bool TryGetCatalogData(std::string_view id, Ref<IDataDictItem>& item) const = 0;
    virtual RowList CatalogData() const = 0;
    virtual const engine::Type& DataType() const = 0;
};

/// Makes a table with IDs a catalog member, answering from the live table of its class:
/// `class StatDB : public CatalogMember<DataBaseBin<StatDB, StatData>> {};`
template <class TTable>
class CatalogMember : public TTable, public IDataCatalogDB {
public:
    bool TryGetCatalogData(std::string_view id, Ref<IDataDictItem>& item) const override {
        Ref<typename TTable::DataRow> row;
        const bool found = TTable::TryGet(id, row);
        item = row;
        return found;
    }
    RowList CatalogData() const override {
        const DBBase* table = TTable::Live();
        return table ? table->Rows() : RowList();
    }
    const engine::Type& DataType() const override { return TTable::DataType(); }
};

/// One ID space over several tables.
class IDataCatalog : public virtual Object {
public:
    /// The row class that all members share.
    virtual const engine::Type& CatalogDataType() const = 0;
    /// The members, in row order.
    virtual std::vector<Ref<DBBase>> GetCatalogDBs() const = 0;
    virtual TypeList GetCatalogDBTypes() const = 0;
    virtual bool TryGetValueOfAnyTypeFromCatalog(std::string_view id, Ref<IDataDictItem>& data) const = 0;
};

/// What the server is told of one item of a catalog. A subclass may add registered fields.
class SerializeCatalogData : public virtual Object {
public:
    std::string ID;
    std::string Type;
};

/// A row of a catalog. Its "Database" column holds the class name of a member table.
class DataCatalogData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(DataCatalogData);

public:
    /// Null when the row names no table class.
    const engine::Type* DataBaseType() const;
    /// The live member table.
    Ref<DBBase> DataBase() const;
    Ref<IDataCatalogDB> CatalogDB() const { return Cast<IDataCatalogDB>(DataBase()); }

    std::string OnDataValidate() override;
    virtual Ref<SerializeCatalogData> CreateServerData(const IDataDictItem& data) const;

protected:
    std::string m_Database;

private:
    mutable const DBManager::Slot* m_Slot = nullptr;
};

/// What every catalog does, whatever its row classes.
class DataCatalogBase : public IDataCatalog, public virtual IOverrideExcelToJsonSerialization {
public:
    std::vector<Ref<DBBase>> GetCatalogDBs() const override;
    TypeList GetCatalogDBTypes() const override;
    bool TryGetValueOfAnyTypeFromCatalog(std::string_view id, Ref<IDataDictItem>& data) const override;
    std::string OnSerializeServerJson() override;

protected:
    /// Logs and leaves out the rows that name no member table.
    void SetMembers(const RowList& rows);
    /// The row of the first member that has the ID, whatever its class.
    Ref<IDataDictItem> FindInMembers(std::string_view id) const;
    static void ReportNotFound(const engine::Type& catalog, std::string_view id);

private:
    std::vector<Ref<DataCatalogData>> m_Members;
};

/// A table whose rows name other tables, and that asks those in order for an ID. The first one that has the ID
/// decides, even if its row is not of the wanted class.
template <class TSingleton, class TCatalogData, class TData>
class DataCatalog : public DataBaseBin<TSingleton, TCatalogData>, public DataCatalogBase {
    using Base = DataBaseBin<TSingleton, TCatalogData>;

public:
    template <class T>
    static bool TryGetFromCatalog(std::string_view id, Ref<T>& item) {
        item = nullptr;
        const DataCatalog* catalog = DataCatalog::Live();
        return catalog && catalog->TryGetValueFromCatalog(id, item);
    }
    /// A miss is a developer error.
    template <class T = TData>
    static Ref<T> GetFromCatalog(std::string_view id) {
        Ref<T> item;
        if (!TryGetFromCatalog(id, item)) ReportNotFound(TypeOf<TSingleton>(), id);
        return item;
    }
    template <class T = TData>
    static bool CatalogContains(std::string_view id) {
        Ref<T> item;
        return TryGetFromCatalog(id, item);
    }
    /// Appends the catalog's class, then those of its members.
    static void AddValidationDependenciesAndSelf(TypeList& dependencies) {
        dependencies.push_back(&TypeOf<TSingleton>());
        if (const DataCatalog* catalog = DataCatalog::Live()) {
            for (const engine::Type* member : catalog->GetCatalogDBTypes()) dependencies.push_back(member);
        }
    }

    template <class T>
    bool TryGetValueFromCatalog(std::string_view id, Ref<T>& item) const {
        item = Cast<T>(FindInMembers(id));
        return !item.IsEmpty();
    }
    const engine::Type& CatalogDataType() const override { return TypeOf<TData>(); }

protected:
    void InitializeInternal(DBBase::RawPieces rawData, int dataCount) override {
        Base::InitializeInternal(rawData, dataCount);
        SetMembers(this->Rows());
    }
};
