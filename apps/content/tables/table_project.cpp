/*
 * Sets up the configuration of a table folder and reads the sheets of its variants. The
 * constructor sets the root paths, makes the configuration current, reads the optional file into
 * it and only then builds the variants, which ReadSheets needs to find their folders. Failures are
 * raised and do not stop construction, so the variants may be missing afterwards.
 */
#include "apps/content/tables/table_project.h"

#include "apps/content/tables/error_scope.h"
#include "data/authoring/data_validation_util.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/reflect/serializer.h"

namespace fs = std::filesystem;

namespace tables {

using RootFolder = StaticDataConfig::RootFolder;

TableProject::TableProject(const fs::path& folder) : m_Config(New<StaticDataConfig>()) {
    m_Config->SetRootPath(RootFolder::Source, folder.string());
    m_Config->SetRootPath(RootFolder::Client, "tables");
    m_Config->SetRootPath(RootFolder::Server, "server");
    m_Config->EditorMakeCurrent();
    ReadConfig(folder / "StaticDataConfig.json");
    ReportFailures("", [&] { m_Variants = m_Config->BuildVariantsDictionary(true); });
}

void TableProject::ReadConfig(const fs::path& file) {
    // Without the file, the configuration stays as the constructor set it up.
    if (!fs::exists(file)) return;
    ReportFailures(file.filename().string(), [&] {
        const auto json = engine::Json::Parse(engine::ReadTextFile(file), engine::Json::Comments::Allow);
        engine::ReadJson(json, engine::Value::Of(*m_Config), engine::ReadOptions::Authored());
    });
}

SheetSet TableProject::ReadSheets(const std::string& variant) const {
    const std::string& base = DataVariant::Base().Name();
    // An unknown name is reported, but reading goes on with the base.
    if (!m_Variants.contains(variant)) DataValidationUtil::Raise(Concat("There is no variant '", variant, "'"));
    SheetSet sheets = SheetSet::Read(m_Config->GetPath(RootFolder::Source, base));
    ReportFailures("", [&] {
        // The steps are merged in sequence, each onto the result so far, so a later variant can
        // change what an earlier one brought.
        for (const auto& [name, step] : m_Config->BuildVariantsDictionary(variant)) {
            sheets.ApplyVariant(SheetSet::Read(m_Config->GetDataVariantPath(step, m_Variants)));
        }
    });
    return sheets;
}

} // namespace tables
