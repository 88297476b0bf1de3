/*
 * Reads the workbooks of a folder into sheets and merges the sheets of variants onto them. A
 * worksheet passes from Read through Add to ToSheet, which takes the first row as header and turns
 * each later one into a row keyed by ID. Problems are raised and reading goes on, so one run can
 * show many of them. The sheets sit in a deque, and Find hands out pointers into it: these survive
 * adding at the end, but not the erasing in Replace.
 */
#include "apps/content/tables/sheet_set.h"

#include "data/authoring/data_validation_util.h"
#include "engine/base/strings.h"

namespace fs = std::filesystem;

namespace tables {
namespace {

constexpr const char* IDColumn = "ID";

// A repeated name is reported and kept once; in the rows, the first of its columns then supplies
// the value.
OrderedSet<std::string> ColumnNamesOf(const std::string& sheetName, const Worksheet::Cells& header) {
    OrderedSet<std::string> names;
    for (const auto& [column, name] : header) {
        if (!names.insert(name).second)
            DataValidationUtil::Raise(sheetName, Concat("There are two columns named '", name, "'"));
    }
    return names;
}

void AddRow(Sheet& sheet, const Worksheet::Cells& header, int number, const Worksheet::Cells& cells) {
    Sheet::Row row;
    // Every named column gets an entry, empty where the row has no cell. Later code looks cells up
    // with at() and depends on this.
    for (const auto& [column, name] : header) {
        const std::string* cell = FindValue(cells, column);
        row.emplace(name, cell ? *cell : "");
    }
    const std::string id = sheet.IDOf(row);
    if (id.empty()) {
        DataValidationUtil::Raise(sheet.SheetName, Concat("Row ", number, " has no ID"));
        return;
    }
    // Goes through the cells themselves, since the loop over the header cannot see extra ones.
    // With names over two columns only, a cell in the third is reported here and its text is not
    // kept.
    for (const auto& [column, cell] : cells) {
        if (!header.contains(column)) {
            DataValidationUtil::Raise(sheet.SheetName, id,
                                      Concat("The cell {", cell, "} is in a column without a name"));
        } else if (!engine::IsValidUtf8(cell)) {
            DataValidationUtil::Raise(sheet.SheetName, id, header.at(column), "The text is not UTF-8");
        }
    }
    // The earlier row stays: emplace does not overwrite an ID that is already there.
    if (!sheet.Rows.emplace(id, std::move(row)).second) {
        DataValidationUtil::Raise(sheet.SheetName, id, Concat("Row ", number, " has the ID of an earlier row"));
    }
}

/// What a variant's rows are added to when no ancestor has the sheet.
Sheet EmptyBaseOf(const Sheet& variantSheet) {
    // Has the variant's columns but no rows. The operator column is taken out because it tells how
    // to merge a row and is no data of the merged sheet.
    Sheet sheet(variantSheet.SheetName, variantSheet.IDColumnName, variantSheet.ColumnNames);
    sheet.ColumnNames.erase(Sheet::VARIANT_OPERATOR_COLUMN_NAME);
    return sheet;
}

} // namespace

std::optional<Sheet> ToSheet(const Worksheet& worksheet) {
    const Worksheet::Cells header = worksheet.Rows.empty() ? Worksheet::Cells() : worksheet.Rows.begin()->second;
    Sheet sheet(worksheet.Name, IDColumn, ColumnNamesOf(worksheet.Name, header));
    if (!sheet.ColumnNames.contains(IDColumn)) {
        DataValidationUtil::Raise(worksheet.Name, "Must have a column named 'ID'");
        return std::nullopt;
    }
    // A worksheet without rows has no ID column and has already left above, so there is a first
    // row to step over.
    for (auto row = std::next(worksheet.Rows.begin()); row != worksheet.Rows.end(); ++row) {
        AddRow(sheet, header, row->first, row->second);
    }
    return sheet;
}

SheetSet SheetSet::Read(const fs::path& folder) {
    SheetSet sheets;
    if (!fs::is_directory(folder)) return sheets;
    // The set sorts the paths, because a directory iterator promises no order. Sheets and errors
    // thus come in the same order on each run.
    for (const fs::path& path : std::set<fs::path>(fs::directory_iterator(folder), fs::directory_iterator())) {
        const std::string name = path.stem().string();
        if (name.starts_with('_')) continue;
        if (path.extension() == ".csv")
            DataValidationUtil::Raise(name, "A CSV file belongs in the folder of a workbook");
        if (!IsWorkbook(path)) continue;
        // A workbook that cannot be read is reported under its file name and adds no sheets; the
        // others are still read.
        try {
            for (const Worksheet& worksheet : ReadWorkbook(path)) sheets.Add(name, worksheet);
        } catch (const std::exception& error) {
            DataValidationUtil::Raise(path.filename().string(), error.what());
        }
    }
    return sheets;
}

void SheetSet::Add(const std::string& workbook, const Worksheet& worksheet) {
    if (worksheet.Name.starts_with('_')) return;
    if (!Find(workbook, worksheet.Name).empty()) {
        DataValidationUtil::Raise(worksheet.Name, Concat("The workbook ", workbook, " has this sheet twice"));
    } else if (std::optional<Sheet> sheet = ToSheet(worksheet)) {
        m_Sheets.push_back({workbook, std::move(*sheet)});
    }
}

void SheetSet::Replace(const Worksheet& worksheet) {
    // The old sheets must go first, or Add would find one of that name and report a duplicate.
    std::erase_if(m_Sheets, [&](const SourceSheet& sheet) { return sheet.Contents.SheetName == worksheet.Name; });
    Add("", worksheet);
}

void SheetSet::ApplyVariant(const SheetSet& variant) {
    for (const auto& [workbook, changes] : variant.m_Sheets) {
        // Gives the merge a target when the variant brings a new sheet, so that the search below
        // finds at least one and front() is valid.
        if (Find(workbook, changes.SheetName).empty()) m_Sheets.push_back({workbook, EmptyBaseOf(changes)});
        Find(workbook, changes.SheetName).front()->ApplyVariant(changes);
    }
}

std::vector<Sheet*> SheetSet::Find(std::string_view workbook, std::string_view name) {
    std::vector<Sheet*> found;
    for (SourceSheet& sheet : m_Sheets) {
        // If both Shop and Bag have a sheet Items, asking for it in Shop gives one sheet and
        // asking with an empty workbook gives two. A sheet stored without a workbook fits any
        // request.
        const bool inWorkbook = workbook.empty() || sheet.Workbook.empty() || sheet.Workbook == workbook;
        if (inWorkbook && sheet.Contents.SheetName == name) found.push_back(&sheet.Contents);
    }
    return found;
}

} // namespace tables
