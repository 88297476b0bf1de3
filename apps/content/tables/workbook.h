#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

/// The texts of one worksheet's cells, before any row is taken for a header. Blank cells and rows are left out.
struct Worksheet {
    /// Texts by column, counted from 0.
    using Cells = std::map<int, std::string>;

    std::string Name;
    /// Cells by row, counted from 1 as a spreadsheet program shows them.
    std::map<int, Cells> Rows;

    bool operator==(const Worksheet&) const = default;
};

using Workbook = std::vector<Worksheet>;

/// Whether the path is an .xlsx file, or a folder with CSV files in it.
bool IsWorkbook(const std::filesystem::path& path);

/// Reads either form of workbook. Like the two readers below, it throws `FormatException` for malformed input.
Workbook ReadWorkbook(const std::filesystem::path& path);

/// Reads RFC 4180 text in UTF-8, with any kind of line break.
Worksheet ReadCsv(std::string name, std::string_view text);

/// Reads the bytes of an .xlsx file. Formulas give their stored result, and dates "yyyy-MM-ddTHH:mm:ss".
Workbook ReadXlsx(std::string_view bytes);

} // namespace tables
