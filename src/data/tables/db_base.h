#pragma once

#include <span>
#include <typeinfo>

#include "data/tables/raw_data.h"
#include "engine/reflect/type.h"
#include "engine/scene/asset.h"

class DataSourceBase;
class Sheet;

using TypeList = std::vector<const engine::Type*>;
using DataSourceList = std::vector<Ref<DataSourceBase>>;

/// On a table class: the workbook that holds its sheet, such as "GlobalData.xlsx".
struct DatabaseSourceAttribute {
    std::string FileName;
};

/// On a table class: the game reaches every row of it without another row, asset or code naming the row: it lists,
/// schedules or applies each one, or picks one by what the device or account is. The content tool's list of rows that
/// nothing reaches starts from these.
struct EveryRowReachedAttribute {};

/// On a table class: the game finds its rows by the value of this column, a group that several rows share, as it
/// finds a collection by its ID.
struct RowsFoundByColumnAttribute {
    std::string Column;
};

/// A table that is exported to the game server in a form of its own choosing.
class IOverrideExcelToJsonSerialization : public virtual Object {
public:
    virtual std::string OnSerializeServerJson() = 0;
};

/// An asset that the master data asset lists: a table or a data source.
class DBSO : public engine::DataAsset {};

/// A table: the stored rows of one row class and, once built, the look-ups over them. The operations that take a
/// sheet or begin with `Editor` are for the authoring tool.
class DBBase : public DBSO {
    QUOR_TYPE(DBBase);

public:
    /// Builds the look-ups from the stored rows, then those of each source with this table's structure.
    void Initialize(const DataSourceList& sources);

    virtual bool ImportFromSheet() const { return true; }
    virtual std::string SheetName() const { return DataType().Name(); }
    /// The row class.
    virtual const engine::Type& DataType() const = 0;
    /// What a data source must generate to feed this table.
    virtual const std::type_info& DataStructType() const = 0;
    /// Adds the tables that are validated before this one.
    virtual void AddValidationDependencies([[maybe_unused]] TypeList& dependencies) {}

    void EditorImportData(Sheet& sheet, std::string& error);
    void EditorSetRawData(const Ref<RawTableData>& rawData) { m_RawData = rawData; }
    void PostProcess(Sheet& sheet);
    void Validate(Sheet& sheet);
    /// The rows of the built table as an indented array, each with its registered fields.
    std::string SerializeDefaultServerJson() const;

    int EditorCount() const { return m_RawData ? m_RawData->Count() : 0; }
    virtual std::vector<std::string> EditorIDs() const = 0;
    virtual bool EditorTryGetData(std::string_view key, Ref<IDataDictItem>& data) const;
    /// What a foreign key into this table names: a row, or a collection.
    virtual bool EditorTryGetPrimaryKey(std::string_view key, Ref<Object>& data) const;

    /// Every row of the built table, in order.
    const RowList& Rows() const { return m_Rows; }

    /// Whether `type` is a concrete, strict subclass of a class that is not an interface.
    static bool IsDerivedFrom(const engine::Type& type, const engine::Type& baseType);

protected:
    using RawPieces = std::span<const Ref<RawTableData>>;

    /// Every class derived from this one must be used by some row of a table of generic rows.
    virtual const engine::Type& _EditorGenericDataBaseType() const { return DataType(); }
    virtual Ref<RawTableData> ImportRawData(Sheet& sheet, std::string& error) = 0;
    virtual void InitializeInternal(RawPieces rawData, int dataCount) = 0;
    /// Runs after the build. Only tables whose names sort before this one's are loaded by then.
    virtual void OnInitialize() {}
    virtual void PostProcessInternal(const RawTableData&) {}
    virtual void OnPostProcess(const RawTableData&) {}

    void LogNullRow(std::string_view tableKind, size_t index) const;

    RowList m_Rows;

private:
    void ValidateEveryKindIsUsed(const Sheet& sheet, const TypeList& used) const;

    Ref<RawTableData> m_RawData;
};
