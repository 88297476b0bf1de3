/*
 * Packs a project's "tables" folder, one variant after another. Each variant's sheets are imported
 * and validated; if that raised no error, its tables, its data sources and a master asset go to
 * the packer, followed by the server's files. The live tables are shared through DBManager and
 * cleared by the next import, so whatever needs them has to run before the next variant starts.
 * Faults gather in DataValidationUtil and reach the context at the very end.
 */
#include "apps/content/pack/pack_context.h"
#include "apps/content/tables/error_scope.h"
#include "apps/content/tables/packed_assets.h"
#include "apps/content/tables/table_project.h"
#include "apps/content/tables/variant_import.h"
#include "data/authoring/data_validation_util.h"
#include "data/tables/db_manager.h"
#include "data/tables/db_master.h"
#include "engine/base/format.h"
#include "engine/storage/crypto.h"

namespace tables {
namespace {

/// Hands the assets and the server's files of every variant to the packer.
class TablePacker {
public:
    TablePacker(packer::PackContext& context, const std::filesystem::path& folder, packer::LiveTables* baseTables)
        : m_Context(context), m_Assets(context), m_Project(folder), m_BaseTables(baseTables) {}

    // Relies on parents coming before their children. A skipped variant counts as failed too: if A
    // fails, its child B is skipped and noted, and so B's child C is skipped as well.
    void Pack() {
        std::set<std::string> failed;
        for (const auto& [name, variant] : m_Project.Variants()) {
            // A variant would only repeat the errors of its parent.
            if (failed.contains(variant.Parent()) || !PackVariant(name)) failed.insert(name);
        }
    }

private:
    bool PackVariant(const std::string& variant) {
        // Soundness is judged by the count, because many problems are raised without any call
        // giving false. With 3 errors before and 3 after, the variant is sound; with 4 it is not.
        // The count is taken before the sheets are read, so that reading errors weigh in.
        const int earlierErrors = DataValidationUtil::Count();
        const auto isSound = [&] { return DataValidationUtil::Count() == earlierErrors; };
        DataValidationUtil::SetVariant(variant);
        const auto import = New<VariantImport>(variant, m_Project.ReadSheets(variant));
        if (import->Run()) import->Validate();
        if (!isSound()) return false;
        // This has to happen now: the run of the next variant clears DBManager, and with it the
        // live tables collected here.
        if (m_BaseTables && variant == DataVariant::Base().Name()) KeepLiveTables(variant, *import);

        ReportFailures("", [&] {
            AddMasterAsset(variant, *import);
            AddServerFiles(variant, *import);
        });
        return isSound();
    }

    void KeepLiveTables(const std::string& variant, const VariantImport& import) {
        const SheetSet sheets = m_Project.ReadSheets(variant);
        for (const SourceSheet& sheet : sheets.All()) {
            for (const auto& [id, row] : sheet.Contents.Rows) {
                // A row with the ID 7 in the sheet Items is kept under "Items/7". Rows of equal
                // sheet name and ID from two workbooks add their cells to the same entry.
                auto& cells = m_BaseTables->Cells[sheet.Contents.SheetName + "/" + id];
                for (const auto& [column, cell] : row) cells.emplace_back(column, cell);
            }
        }
        const DataSourceList sources = import.Sources();
        for (const Ref<DBBase>& stored : import.Tables()) {
            Ref<DBBase> table;
            if (!DBManager::TryGet(stored->GetType(), table)) continue;
            m_BaseTables->Tables.push_back(table);
            // Marks the rows that come from a data source and not from a sheet. A source belongs
            // to a table when both have the same struct type; one without raw data has no rows to
            // mark.
            for (const Ref<DataSourceBase>& source : sources) {
                if (source->DataStructType() != table->DataStructType() || !source->RawData()) continue;
                for (const Ref<IDataDictItem>& row : source->RawData()->Rows()) {
                    if (row) m_BaseTables->Generated.insert(table->SheetName() + "/" + row->ID());
                }
            }
        }
    }

    void AddMasterAsset(const std::string& variant, const VariantImport& import) {
        const StaticDataConfig& config = m_Project.Config();
        const auto add = [&](const Ref<DBSO>& asset) {
            return AddAsset(variant, asset, config.GetClientAssetPath(variant, asset->GetType()), false);
        };
        std::vector<DBHash> hashes;
        for (const Ref<DBBase>& table : import.Tables()) {
            // The call to add both packs the table and gives its stored form, so the hash covers
            // exactly the fields that were handed to the packer.
            hashes.push_back({engine::Md5(engine::AsBytes(add(table).Dump())), table->TypeName()});
        }
        for (const Ref<DataSourceBase>& source : import.Sources()) add(source);

        // The master comes last: its references to tables and sources can be written as paths only
        // after AddAsset has noted where each of them lies.
        const Ref<DBMasterSO> master = New<DBMasterSO>();
        master->_EditorImport(import.Tables(), import.Sources(), std::move(hashes));
        AddAsset(variant, master, config.GetMasterAssetPath(variant), true);
    }

    /// Gives the asset's stored form.
    engine::Json AddAsset(const std::string& variant, const Ref<Object>& asset, const std::string& path, bool listed) {
        // Throws when the asset refers to something whose path is not yet noted, so what it points
        // to must be added first. PackVariant turns the exception into a reported error.
        engine::Json fields = m_Assets.FieldsOf(*asset);
        m_Assets.SetPath(asset, path);
        m_Context.AddAsset({.Path = path,
                            .Bundle = StaticDataConfig::GetVariantAssetBundleName(variant),
                            .TypeName = asset->GetType().FullName(),
                            .Fields = fields,
                            .Listed = listed});
        return fields;
    }

    void AddServerFiles(const std::string& variant, const VariantImport& import) {
        const StaticDataConfig& config = m_Project.Config();
        std::set<std::string> written;
        for (const Ref<DBBase>& stored : import.Tables()) {
            Ref<DBBase> table;
            DBManager::TryGet(stored->GetType(), table);
            const std::string sheet = table->SheetName();
            const auto custom = Cast<IOverrideExcelToJsonSerialization>(table);
            // A table with its own server serialization is written even when the configuration
            // does not list its sheet.
            if (!custom && !ContainsItem(config.ServerDataSheetNames(), sheet)) continue;
            if (!written.insert(sheet).second)
                DataValidationUtil::Raise(sheet, "Two tables would write this server file");
            m_Context.AddFile(config.GetServerAssetPath(variant, sheet),
                              (custom ? custom->OnSerializeServerJson() : table->SerializeDefaultServerJson()) + "\n");
        }
        // The opposite check: a listed name that led to no file, such as a misspelt one, is an
        // error.
        for (const std::string& sheet : config.ServerDataSheetNames()) {
            if (!written.contains(sheet))
                DataValidationUtil::Raise(sheet, "It is listed for the server, but is no table's sheet");
        }
    }

    packer::PackContext& m_Context;
    // Members are built in this order, so the packer's assets are already current while m_Project
    // reads its configuration.
    PackedAssets m_Assets;
    TableProject m_Project;
    packer::LiveTables* m_BaseTables;
};

} // namespace
} // namespace tables

void packer::PackTables(PackContext& context, LiveTables* baseTables) {
    const std::filesystem::path folder = context.SourceFolder() / "tables";
    // A source tree without tables is valid and adds nothing.
    if (!std::filesystem::is_directory(folder)) return;

    DataValidationUtil::Flush();
    tables::TablePacker(context, folder, baseTables).Pack();
    // The report is finalised before its lines are read below.
    DataValidationUtil::FinalizeReport();
    for (const std::string& line : DataValidationUtil::ErrorLines()) context.Error("tables", line);
}
