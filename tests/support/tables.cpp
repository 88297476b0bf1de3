/*
 * Turns CSV texts, alone or laid over the starter sheets, into a table import and runs it. Errors
 * gather in the shared state of `DataValidationUtil`, so each entry point flushes it first;
 * otherwise errors left by an earlier test would count against this one. The loaders throw the
 * report, while `ValidateTables` returns it in flattened form.
 */
#include "support/tables.h"

#include "apps/content/tables/table_project.h"
#include "apps/content/tables/variant_import.h"
#include "data/authoring/data_validation_util.h"
#include "data/authoring/project_assets.h"
#include "engine/base/exception.h"
#include "engine/base/strings.h"
#include "support/content.h"

namespace test {
namespace {

// Strips leading space only: "  ID,A", a blank line and "    x,1" become "ID,A" and "x,1", each
// ending in a newline.
std::string Unindent(const std::string& text) {
    std::string lines;
    for (const std::string& line : engine::Split(text, '\n')) {
        if (!engine::IsBlank(line)) lines += engine::TrimStart(line) + "\n";
    }
    return lines;
}

// `sheets` is the caller's starting set, taken by value; each text replaces the sheet of its name
// before the import takes the set over.
Ref<tables::VariantImport> PrepareImport(const std::string& variant, tables::SheetSet sheets, const SheetTexts& texts) {
    for (const auto& [name, text] : texts) sheets.Replace(tables::ReadCsv(name, Unindent(text)));
    return New<tables::VariantImport>(variant, std::move(sheets));
}

void RunOrThrow(tables::VariantImport& import) {
    import.Run();
    // Success is judged by the shared report and not by the result of the run, which is why
    // callers flush beforehand.
    if (DataValidationUtil::Failed()) throw engine::InvalidOperationException(DataValidationUtil::BuildFullReport());
}

/// The full report indents a sheet's name by three spaces, and its errors by six.
std::string FlattenReport(const std::string& report) {
    std::vector<std::string> errors;
    std::string sheet;
    for (const std::string& line : engine::Split(report, '\n')) {
        // A line with less indentation sets the sheet for the errors after it: "   KeyData"
        // followed by "      Bad row" gives "KeyData: Bad row".
        if (line.starts_with("      ")) {
            errors.push_back(sheet + ": " + engine::TrimStart(line));
        } else {
            sheet = engine::TrimStart(line);
        }
    }
    return engine::Join("\n", errors);
}

/// Lets the starter sheets name the starter assets (stat keys and the like), as the packer does, while it lives.
class StarterAssets : public ProjectAssets {
public:
    // The previous assets are remembered before this object takes their place, since lookups are
    // passed on to them when there are any. Such objects must end in the reverse order of their
    // making.
    StarterAssets() : m_Previous(Current()) { SetCurrent(this); }
    ~StarterAssets() override { SetCurrent(m_Previous); }

    bool Exists(std::string_view name, const engine::Type& type, std::string_view) const override {
        return m_Previous ? m_Previous->Exists(name, type, "") : Find(name, type) != nullptr;
    }
    bool IsSprite(std::string_view name) const override { return m_Previous && m_Previous->IsSprite(name); }
    bool HasComponent(std::string_view name, const engine::Type& component, std::string_view folder) override {
        return m_Previous && m_Previous->HasComponent(name, component, folder);
    }
    Ref<Object> Load(std::string_view name, const engine::Type& type) override {
        return m_Previous ? m_Previous->Load(name, type) : Find(name, type);
    }
    // Creates nothing: an asset that is not found stays null.
    Ref<Object> LoadOrCreate(std::string_view name, const engine::Type& type, std::string_view) override {
        return Load(name, type);
    }

private:
    static Ref<Object> Find(std::string_view name, const engine::Type& type) {
        try {
            const Ref<Object> asset = LoadStarterAsset(name, type);
            // An asset of another type counts as absent, and so does one whose loading throws, so
            // `Exists` can answer false instead of failing.
            return asset && asset->GetType().IsA(type) ? asset : nullptr;
        } catch (const std::exception&) {
            return nullptr;
        }
    }

    ProjectAssets* m_Previous;
};

} // namespace

void LoadTables(const SheetTexts& sheets) {
    DataValidationUtil::Flush();
    RunOrThrow(*PrepareImport(DataVariant::Base().Name(), {}, sheets));
}

void LoadStarterTables(const SheetTexts& replacements, const std::string& variant) {
    DataValidationUtil::Flush();
    // Must live until the import has run; its destructor puts the previous assets back even when
    // the import throws.
    const StarterAssets assets;
    RunOrThrow(*PrepareImport(variant, tables::TableProject("assets/tables").ReadSheets(variant), replacements));
}

std::string ValidateTables(const SheetTexts& sheets) {
    DataValidationUtil::Flush();
    const Ref<tables::VariantImport> import = PrepareImport(DataVariant::Base().Name(), {}, sheets);
    // Validation runs only over tables that were imported. If the import fails, its errors are
    // returned in the text and not thrown.
    if (import->Run()) import->Validate();
    return FlattenReport(DataValidationUtil::BuildFullReport());
}

} // namespace test
