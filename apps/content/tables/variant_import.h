#pragma once

#include "apps/content/tables/sheet_set.h"
#include "data/tables/data_source.h"

namespace tables {

/// Takes one variant from sheets to stored assets and live tables, for every table and data source class of the
/// program. Problems go to `DataValidationUtil`.
///
/// Hooks and generators read other tables, so a table is finished and loaded at the moment it is first asked for. One
/// that is asked for while it is being made is given as far as it has come.
class VariantImport : public virtual Object {
public:
    VariantImport(std::string variant, SheetSet sheets);

    /// Imports, generates, and then loads the result as the game would. False when the load failed.
    bool Run();
    /// Checks the tables that have a sheet, each after those it depends on, and that no sheet or column is left over.
    void Validate();

    /// The stored assets, in the order of their names.
    std::vector<Ref<DBBase>> Tables() const;
    DataSourceList Sources() const;

private:
    enum class Progress { NotStarted, Started, Done };

    struct Table {
        Ref<DBBase> Asset;
        /// Null for a table without a sheet.
        Sheet* Source = nullptr;
        Progress Import = Progress::NotStarted;
        bool Imported = false;
        bool Validated = false;
    };

    struct Generator {
        Ref<DataSourceBase> Asset;
        Progress Generation = Progress::NotStarted;
    };

    Sheet* FindSheet(const DBBase& table);
    void Import(Table& table);
    void Generate(Generator& generator);
    void Load(const engine::Type& type);
    void Unload(const DBBase& table);
    bool LoadAll();

    void Validate(const engine::Type& type);
    void ReportUnusedSheets() const;

    std::string m_Variant;
    SheetSet m_Sheets;
    OrderedMap<const engine::Type*, Table> m_Tables;
    std::vector<Generator> m_Generators;
    bool m_Generating = false;
    /// Live tables that went stale, kept because a caller may still be walking their rows.
    std::vector<Ref<DBBase>> m_Unloaded;
};

} // namespace tables
