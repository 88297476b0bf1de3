#pragma once

#include <deque>
#include <filesystem>
#include <optional>

#include "apps/content/tables/workbook.h"
#include "data/authoring/sheet.h"

namespace tables {

/// Takes the first row for the column names. What does not fit is reported; without an "ID" column there is no sheet.
std::optional<Sheet> ToSheet(const Worksheet& worksheet);

/// A sheet, and the name of its workbook without the extension.
struct SourceSheet {
    std::string Workbook;
    Sheet Contents;
};

/// The sheets of one data variant. Problems go to `DataValidationUtil`.
class SheetSet {
public:
    /// Reads every workbook in the folder. Workbooks and sheets whose names begin with an underscore are set aside.
    static SheetSet Read(const std::filesystem::path& folder);

    /// Takes the place of the sheets of that name in every workbook, and serves a table whatever workbook it names.
    void Replace(const Worksheet& worksheet);
    /// Merges the sheets of a variant onto these.
    void ApplyVariant(const SheetSet& variant);

    /// The sheets of that name in one workbook, or in all when `workbook` is empty.
    std::vector<Sheet*> Find(std::string_view workbook, std::string_view name);
    const std::deque<SourceSheet>& All() const { return m_Sheets; }

private:
    void Add(const std::string& workbook, const Worksheet& worksheet);

    std::deque<SourceSheet> m_Sheets;
};

} // namespace tables
