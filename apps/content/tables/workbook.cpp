/*
 * Turns an .xlsx file, a CSV text or a folder of CSV files into worksheets of cell texts. A folder
 * gives one sheet for each .csv file directly in it, named by the file without its extension. A
 * scanner eats the CSV text from the front, one record a call, until nothing is left; its view
 * points into the caller's text, which must outlive it. Malformed quoting throws, and the file
 * reader puts the file's name before the message.
 */
#include "apps/content/tables/workbook.h"

#include "engine/base/exception.h"
#include "engine/base/files.h"

namespace fs = std::filesystem;

namespace tables {
namespace {

/// Splits CSV text into fields.
class CsvScanner {
public:
    explicit CsvScanner(std::string_view text) : m_Rest(text) { Skip("\xEF\xBB\xBF"); }

    bool AtEnd() const { return m_Rest.empty(); }

    // Takes one record and its line break. An empty field makes no cell but still counts as a
    // column: "a,,b" gives columns 0 and 2.
    Worksheet::Cells ReadRecord(int row) {
        Worksheet::Cells cells;
        int column = 0;
        do {
            std::string field = Skip("\"") ? ReadQuoted(row) : std::string(TakeUntil(",\r\n"));
            if (!field.empty()) cells.emplace(column, std::move(field));
            ++column;
        } while (Skip(","));
        // The pair "\r\n" is tried before "\r", or one Windows line break would end two records
        // and shift the row numbers after it.
        if (!AtEnd() && !Skip("\r\n") && !Skip("\n") && !Skip("\r")) {
            throw engine::FormatException(fmt::format("Row {} has text after a closing quote", row));
        }
        return cells;
    }

private:
    bool Skip(std::string_view prefix) {
        if (!m_Rest.starts_with(prefix)) return false;
        m_Rest.remove_prefix(prefix.size());
        return true;
    }

    std::string_view TakeUntil(std::string_view stops) {
        const std::string_view taken = m_Rest.substr(0, m_Rest.find_first_of(stops));
        m_Rest.remove_prefix(taken.size());
        return taken;
    }

    // Starts behind the opening quote. A doubled quote stands for one, so 5"" pipe" gives 5" pipe;
    // commas and line breaks are kept as text.
    std::string ReadQuoted(int row) {
        std::string field;
        while (true) {
            field += TakeUntil("\"");
            if (!Skip("\"")) throw engine::FormatException(fmt::format("Row {} has a quote that is never closed", row));
            if (!Skip("\"")) return field;
            field += '"';
        }
    }

    std::string_view m_Rest;
};

std::vector<fs::path> CsvFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".csv") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting gives the sheets the same order on each run.
    std::ranges::sort(files);
    return files;
}

Worksheet ReadCsvFile(const fs::path& file) {
    try {
        return ReadCsv(file.stem().string(), engine::ReadTextFile(file));
    } catch (const engine::FormatException& error) {
        throw engine::FormatException(file.filename().string() + ": " + error.what());
    }
}

} // namespace

bool IsWorkbook(const fs::path& path) {
    if (fs::is_directory(path)) return !CsvFilesIn(path).empty();
    // Spreadsheet programs keep a "~$" lock file beside an open workbook.
    return path.extension() == ".xlsx" && !path.filename().string().starts_with("~$");
}

Workbook ReadWorkbook(const fs::path& path) {
    if (!fs::is_directory(path)) return ReadXlsx(engine::ReadTextFile(path));
    Workbook workbook;
    for (const fs::path& file : CsvFilesIn(path)) workbook.push_back(ReadCsvFile(file));
    return workbook;
}

Worksheet ReadCsv(std::string name, std::string_view text) {
    Worksheet sheet{std::move(name), {}};
    CsvScanner scanner(text);
    for (int row = 1; !scanner.AtEnd(); ++row) {
        Worksheet::Cells cells = scanner.ReadRecord(row);
        if (!cells.empty()) sheet.Rows.emplace(row, std::move(cells));
    }
    return sheet;
}

} // namespace tables
