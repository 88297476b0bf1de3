#pragma once

#include <set>

#include "data/tables/db_base.h"

/// A row that is a data asset of its own.
class DataSO : public engine::DataAsset, public virtual IDataDictItem {
    QUOR_TYPE(DataSO);

public:
    const std::string& ID() const override { return m_ID; }

protected:
    std::string m_ID;
};

/// Rows that the authoring tool generates from other tables. At load they join every table of the same structure.
class DataSourceBase : public DBSO {
    QUOR_TYPE(DataSourceBase);

public:
    virtual const std::type_info& DataStructType() const = 0;
    const Ref<RawTableData>& RawData() const { return m_RawData; }
    virtual int RawDataCount() const { return m_RawData ? m_RawData->Count() : 0; }
    /// Adds exactly the tables that the generation reads; reading a catalog reads all its members.
    virtual void AddDependencies(TypeList& dependencies) = 0;
    virtual void GenerateData(std::string& error) = 0;

    /// Generates anew when the source's class or a dependency is named in `dirtyData`, and says why in `message`.
    /// Problems go to the validation report.
    bool ImportData(const std::set<std::string>& dirtyData, std::string& message);

protected:
    template <class T>
    void Store(const std::vector<Ref<T>>& generated) {
        using List = std::conditional_t<std::is_base_of_v<DataCollectionBase, T>, CollectionList, RowList>;
        m_RawData = New<RawTableData>(List(generated.begin(), generated.end()));
    }
    std::string AssetRowsError(const engine::Type& rowType) const;
    std::string SimpleListError() const;

    Ref<RawTableData> m_RawData;

private:
    void CheckDependencies(const TypeList& declared) const;
};

/// A generator of rows for the table class `TTable`.
template <class TTable>
class DataSource : public DataSourceBase {
public:
    /// A vector of references to the table's rows, or to its collections.
    using DataStruct = typename TTable::DataStruct;

    const std::type_info& DataStructType() const final { return typeid(DataStruct); }
    void GenerateData(std::string& error) final {
        if constexpr (std::is_base_of_v<DataSO, typename TTable::DataRow>) {
            error = AssetRowsError(TypeOf<typename TTable::DataRow>());
        } else {
            Store(OnGenerateData(error));
        }
    }

protected:
    virtual DataStruct OnGenerateData([[maybe_unused]] std::string& error) { return {}; }
};

/// A generator for a table whose rows are assets, and are generic or grouped.
template <class TTable>
class DataSourceSO : public DataSourceBase {
public:
    using DataStruct = typename TTable::DataStruct;

    const std::type_info& DataStructType() const final { return typeid(DataStruct); }
    void GenerateData(std::string& error) final {
        using Row = typename TTable::DataRow;
        if constexpr (!std::is_base_of_v<IDataGeneric, Row> && std::is_same_v<DataStruct, std::vector<Ref<Row>>>) {
            error = SimpleListError();
        } else {
            Store(OnGenerateData(error));
        }
    }

protected:
    virtual DataStruct OnGenerateData([[maybe_unused]] std::string& error) { return {}; }
};

/// An asset row that takes its contents from a generated record.
template <class T>
class IDataOnGenerateFill : public virtual Object {
public:
    virtual void OnGenerateFill(const T& fill) = 0;
};

/// A generator that refills the asset rows it already has, position by position.
template <class TData, class TFillData>
class DataSourceSOList : public DataSourceBase {
public:
    DataSourceSOList() { m_RawData = New<RawTableData>(); }

    std::vector<Ref<TData>> RawList() const { return CastRows<TData>(m_RawData->Rows()); }

    const std::type_info& DataStructType() const final { return typeid(std::vector<Ref<TData>>); }
    void GenerateData(std::string& error) final {
        const std::vector<TFillData> fills = OnGenerateData(error);
        const std::vector<Ref<TData>> rows = RawList();
        for (size_t i = 0; i < std::min(fills.size(), rows.size()); ++i) {
            rows[i]->OnGenerateFill(fills[i]);
            rows[i]->SetName(rows[i]->ID());
        }
    }

protected:
    virtual std::vector<TFillData> OnGenerateData([[maybe_unused]] std::string& error) { return {}; }
};
