/*
 * Imports, generates and validates the tables of one variant. The constructor makes an asset of
 * each table and data source type and pairs the tables with their sheets. Run imports the sheets,
 * then runs the generators, with a loader in DBManager that fetches a table on demand when another
 * step asks for it; finally everything is loaded afresh without the loader. Validate works on
 * those live tables and so must follow a successful Run. Progress marks keep steps from running
 * twice and end cycles.
 */
#include "apps/content/tables/variant_import.h"

#include "apps/content/tables/error_scope.h"
#include "core/build_config.h"
#include "data/authoring/data_validation_util.h"
#include "data/tables/db_manager.h"
#include "data/tables/db_master.h"
#include "engine/base/format.h"
#include "engine/base/scoped_value.h"

using engine::Type;

namespace tables {
namespace {

std::vector<Ref<DBSO>> CreateEveryAsset() {
    std::vector<Ref<DBSO>> assets;
    for (const Type* type : engine::TypeTable::All()) {
        if (!type->IsA<DBSO>() || !type->CanCreate()) continue;
        assets.emplace_back(Cast<DBSO>(type->Create()))->SetName(type->FullName());
    }
    // The comparison gives tables and sources their order for import, generation and the master,
    // in place of the order of the type table.
    std::ranges::sort(assets, [](const Ref<DBSO>& a, const Ref<DBSO>& b) { return DBMasterSO::CompareDB(*a, *b) < 0; });
    return assets;
}

bool Feeds(const DataSourceBase& source, const DBBase& table) {
    return source.DataStructType() == table.DataStructType();
}

bool IsBlankColumn(const Sheet& sheet, const std::string& column) {
    // Also true for a sheet without rows, so a sheet that has only a header is not reported for
    // unused columns.
    return std::ranges::all_of(sheet.Rows, [&](const auto& row) { return row.second.at(column).empty(); });
}

/// Such a column is most likely misspelt, and its cells would be lost without a word.
void ReportUnusedColumns(const Sheet& sheet) {
    for (const std::string& column : sheet.ColumnNames) {
        if (column.starts_with('_') || sheet.IsColumnBound(column) || IsBlankColumn(sheet, column)) continue;
        DataValidationUtil::Raise(sheet.SheetName,
                                  Concat("No field or import function reads the column '", column, "'"));
    }
}

} // namespace

VariantImport::VariantImport(std::string variant, SheetSet sheets)
    : m_Variant(std::move(variant)), m_Sheets(std::move(sheets)) {
    for (const Ref<DBSO>& asset : CreateEveryAsset()) {
        if (const auto table = Cast<DBBase>(asset)) {
            table->EditorSetRawData(New<RawTableData>());
            // The table keeps a pointer into m_Sheets, so that set must not be replaced or have
            // sheets erased from now on.
            m_Tables.emplace(&table->GetType(), Table{table, FindSheet(*table)});
        } else if (const auto source = Cast<DataSourceBase>(asset)) {
            m_Generators.push_back({source});
        }
    }
}

Sheet* VariantImport::FindSheet(const DBBase& table) {
    if (!table.ImportFromSheet()) return nullptr;
    const auto* mark = table.GetType().FindInheritedMark<DatabaseSourceAttribute>();
    // A mark with the file "Data/Shop.xlsx" gives "Shop", the form in which a sheet's workbook is
    // stored.
    const std::string workbook = mark ? std::filesystem::path(mark->FileName).stem().string() : "";
    const std::vector<Sheet*> sheets = m_Sheets.Find(workbook, table.SheetName());
    if (sheets.size() > 1) {
        DataValidationUtil::Raise(table.SheetName(), Concat("Several workbooks have this sheet, and ", table.TypeName(),
                                                            " does not say which is its own"));
    }
    // After the report of several sheets, the import still goes on with the first. A table without
    // a sheet gets null and is passed over by Import.
    return sheets.empty() ? nullptr : sheets.front();
}

bool VariantImport::Run() {
    const engine::ScopedValue editor(Core::BuildConfig::Current().IsEditor, true);
    DBManager::SetVariantAndClear(m_Variant);
    DBManager::EditorSetLoader(Bind(this, &VariantImport::Load));
    // A table may already be done when its turn comes, because an earlier one asked for it; Import
    // then returns at once.
    for (auto table = m_Tables.begin(); table != m_Tables.end(); ++table) Import(table.value());

    // What was loaded so far lacks its generated rows.
    DBManager::Clear();
    // From here on Load also attaches generated rows. Before this point generators would work from
    // tables that are not all imported.
    m_Generating = true;
    for (Generator& generator : m_Generators) Generate(generator);

    // Must be off before LoadAll, which puts in all tables together and needs none fetched one by
    // one.
    DBManager::EditorSetLoader(nullptr);
    return LoadAll();
}

void VariantImport::Import(Table& table) {
    if (!table.Source || table.Import != Progress::NotStarted) return;
    // Marked before the work starts, to end cycles: if A's import asks for B and B's asks for A,
    // the second Import of A returns at once and Load offers A as far as it has come.
    table.Import = Progress::Started;
    Sheet& sheet = *table.Source;
    ReportFailures(sheet.SheetName, [&] {
        std::string error;
        table.Asset->EditorImportData(sheet, error);
        if (!error.empty()) DataValidationUtil::Raise(sheet.SheetName, error);
        table.Imported = error.empty();
        // A copy loaded in the middle of the import may lack rows. Dropping it makes PostProcess,
        // if it asks for this table, get one with the imported data; the call after Done does the
        // same for changes made by PostProcess.
        Unload(*table.Asset);
        table.Asset->PostProcess(sheet);
    });
    table.Import = Progress::Done;
    Unload(*table.Asset);
}

void VariantImport::Generate(Generator& generator) {
    if (generator.Generation != Progress::NotStarted) return;
    generator.Generation = Progress::Started;
    DataSourceBase& source = *generator.Asset;
    ReportFailures(source.TypeName(), [&] {
        std::string message;
        source.ImportData({source.TypeName()}, message);
    });
    generator.Generation = Progress::Done;
    // Tables loaded before this generator was done lack its rows. Once they are unloaded, the next
    // request loads them with it.
    for (const auto& [type, table] : m_Tables) {
        if (Feeds(source, *table.Asset)) Unload(*table.Asset);
    }
}

void VariantImport::Load(const Type& type) {
    Table* table = FindValue(m_Tables, &type);
    if (!table) return;
    Import(*table);
    DataSourceList sources;
    for (Generator& generator : m_Generators) {
        if (!m_Generating || !Feeds(*generator.Asset, *table->Asset)) continue;
        Generate(generator);
        // A generator that is still running is left out. This happens when it asks for the very
        // table it feeds: it sees that table without its own rows, and the table is unloaded when
        // it finishes.
        if (generator.Generation == Progress::Done) sources.push_back(generator.Asset);
    }
    // The import and the generators above can set off nested loads, so the slot is looked at only
    // after them, and a table is not added over one that is there.
    if (DBManager::SlotOf(type).Table) return;
    ReportFailures(table->Asset->SheetName(), [&] { DBManager::AddDB(table->Asset, sources); });
}

void VariantImport::Unload(const DBBase& table) {
    // Steps further up the call chain may still use the live table, so a reference to it is kept
    // here. It has to be taken before Clear empties the slot.
    if (const Ref<DBBase>& live = DBManager::SlotOf(table.GetType()).Table) m_Unloaded.push_back(live);
    DBManager::Clear(table.GetType());
}

bool VariantImport::LoadAll() {
    // This master serves only to list the assets for Initialize and carries no hashes; the one
    // that is packed is made by the packer.
    const Ref<DBMasterSO> master = New<DBMasterSO>();
    master->_EditorImport(Tables(), Sources(), {});
    return ReportFailures("", [&] { DBManager::Initialize(m_Variant, master->DataSOs()); });
}

void VariantImport::Validate() {
    const engine::ScopedValue editor(Core::BuildConfig::Current().IsEditor, true);
    // Runs before the tables, as it depends only on the pairing made in the constructor.
    ReportUnusedSheets();
    for (const auto& [type, table] : m_Tables) Validate(*type);
}

void VariantImport::Validate(const Type& type) {
    Table* table = FindValue(m_Tables, &type);
    Ref<DBBase> live;
    // The exchange sets the mark before any dependency is followed, so tables that depend on each
    // other do not recurse without end and each is checked at most once. Tables whose import
    // failed are left out, as their errors are already raised.
    if (!table || std::exchange(table->Validated, true) || !table->Imported || !DBManager::TryGet(type, live)) return;

    // Imported is set only for tables with a sheet, so Source is not null here.
    Sheet& sheet = *table->Source;
    ReportFailures(sheet.SheetName, [&] {
        TypeList dependencies;
        live->AddValidationDependencies(dependencies);
        // Dependencies go first, so their errors stand ahead of those that may follow from them.
        for (const Type* dependency : dependencies) Validate(*dependency);

        live->Validate(sheet);
        const auto check = Cast<IDataValidate>(live);
        const std::string error = check ? check->OnDataValidate() : "";
        if (!error.empty()) DataValidationUtil::Raise(sheet.SheetName, error);
        // Comes last, and is not reached when a check above throws.
        ReportUnusedColumns(sheet);
    });
}

void VariantImport::ReportUnusedSheets() const {
    for (const SourceSheet& sheet : m_Sheets.All()) {
        // Compares addresses and not names: if two workbooks have a sheet Items and the table took
        // one, the other is still reported.
        const auto reads = [&](const auto& entry) { return entry.second.Source == &sheet.Contents; };
        if (std::ranges::any_of(m_Tables, reads)) continue;
        DataValidationUtil::Raise(sheet.Contents.SheetName,
                                  Concat("No table reads this sheet of the workbook '", sheet.Workbook, "'"));
    }
}

std::vector<Ref<DBBase>> VariantImport::Tables() const {
    std::vector<Ref<DBBase>> assets;
    for (const auto& [type, table] : m_Tables) assets.push_back(table.Asset);
    return assets;
}

DataSourceList VariantImport::Sources() const {
    DataSourceList assets;
    for (const Generator& generator : m_Generators) assets.push_back(generator.Asset);
    return assets;
}

} // namespace tables
