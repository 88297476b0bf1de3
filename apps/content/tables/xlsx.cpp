/*
 * Reads an .xlsx file, a zip of XML parts, into worksheets of cell texts. The package's root
 * relations lead to the main part, whose own relations lead to the shared strings, the styles and
 * the sheets. Strings and styles go into one cell reader before any sheet is read, because cells
 * refer to both by position. Broken input, such as a missing part or an impossible row number,
 * ends in Refuse, which throws.
 */
#include <charconv>

#include <zip.h>
#include <pugixml.hpp>

#include "apps/content/tables/workbook.h"
#include "engine/base/containers.h"
#include "engine/base/exception.h"

namespace tables {
namespace {

// In unpacked bytes. A small zip can unpack to a huge text, so Read checks the size as it goes.
constexpr size_t MaxPartSize = 128 << 20;
constexpr int MaxColumns = 16384;
constexpr int MaxRows = 1048576;

[[noreturn]] void Refuse(const std::string& reason) {
    throw engine::FormatException("Not a readable .xlsx file: " + reason);
}

/// Writers differ in the namespace prefixes they use, so names are compared without them.
std::string_view LocalName(std::string_view name) {
    // Without a colon, find gives npos, and npos + 1 wraps to 0, so the whole name is returned.
    return name.substr(name.find(':') + 1);
}

std::vector<pugi::xml_node> Children(pugi::xml_node parent, std::string_view name) {
    std::vector<pugi::xml_node> children;
    for (const pugi::xml_node child : parent.children()) {
        if (LocalName(child.name()) == name) children.push_back(child);
    }
    return children;
}

// Gives a null node when nothing matches. Pugixml answers queries on a null node with empty
// results, so calls can be nested without checks.
pugi::xml_node Child(pugi::xml_node parent, std::string_view name) {
    return parent.find_child([name](pugi::xml_node child) { return LocalName(child.name()) == name; });
}

pugi::xml_attribute Attribute(pugi::xml_node node, std::string_view name) {
    return node.find_attribute([name](pugi::xml_attribute attribute) { return LocalName(attribute.name()) == name; });
}

template <class Number>
Number ParseNumber(std::string_view text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) Refuse(fmt::format("'{}' is not a number", text));
    return number;
}

/// The XML parts inside the zip container.
class Package {
public:
    /// A part that another part points at.
    struct Relation {
        std::string ID;
        std::string Type;
        std::string Path;
    };

    explicit Package(std::string_view bytes) {
        // The zip source reads `bytes` in place (the 0 means it does not free them), so they must
        // outlive the package. An opened archive owns the source; after a failed open it still
        // belongs to the caller and is freed here.
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
        m_Archive.reset(zip_open_from_source(source, ZIP_RDONLY, nullptr));
        if (m_Archive) return;
        zip_source_free(source);
        Refuse("it is not a zip archive");
    }

    pugi::xml_document Load(const std::string& path) const {
        const std::string text = Read(path);
        pugi::xml_document document;
        // The whitespace flag keeps a text of nothing but spaces when it is an element's only
        // child, so a cell holding one space is not lost. The document copies the buffer, so
        // `text` may go.
        if (!document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) {
            Refuse(path + " is not well-formed");
        }
        return document;
    }

    std::vector<Relation> RelationsOf(const std::filesystem::path& part) const {
        // For "xl/workbook.xml" the list is "xl/_rels/workbook.xml.rels"; for the empty path it is
        // "_rels/.rels", that of the whole package.
        const std::filesystem::path folder = part.parent_path();
        const pugi::xml_document document = Load((folder / "_rels" / (part.filename().string() + ".rels")).string());
        std::vector<Relation> relations;
        for (const pugi::xml_node node : Children(document.document_element(), "Relationship")) {
            const std::string type = node.attribute("Type").value();
            // Targets are relative to the part's folder: "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml". One such as "/xl/styles.xml" replaces the folder, and
            // loses its leading slash because names in the zip have none.
            const auto target = (folder / node.attribute("Target").value()).lexically_normal().relative_path();
            // Only the last word of the type's URI is kept, such as "styles", as its beginning
            // differs between the variants of the standard.
            relations.push_back({node.attribute("Id").value(), type.substr(type.rfind('/') + 1), target.string()});
        }
        return relations;
    }

private:
    std::string Read(const std::string& path) const {
        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(m_Archive.get(), path.c_str(), 0),
                                                                      zip_fclose);
        if (!file) Refuse(path + " is missing");
        std::string text;
        std::array<char, 16384> buffer{};
        while (const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size())) {
            if (count < 0) Refuse(path + " is damaged");
            if (text.size() > MaxPartSize) Refuse(path + " is too large");
            text.append(buffer.data(), static_cast<size_t>(count));
        }
        return text;
    }

    std::unique_ptr<zip_t, decltype(&zip_discard)> m_Archive{nullptr, zip_discard};
};

/// Undoes the "_x000D_" escapes that stand for control characters and for an underscore.
std::string Unescape(std::string text) {
    constexpr size_t Length = 7;
    // Going on at `at + 1` keeps an underscore just unescaped from starting another escape:
    // "_x005F_x000D_" becomes the literal text "_x000D_" and stays so.
    for (size_t at = text.find("_x00"); at != std::string::npos; at = text.find("_x00", at + 1)) {
        if (at + Length > text.size() || text[at + Length - 1] != '_') continue;
        unsigned code = 0;
        const char* last = &text[at + Length - 1];
        if (std::from_chars(&text[at + 2], last, code, 16).ptr == last && code < 0x80) {
            text.replace(at, Length, 1, static_cast<char>(code));
        }
    }
    return text;
}

/// The text of a string item, which is plain or made of formatted runs.
std::string RichText(pugi::xml_node item) {
    // Takes only direct children, which leaves out the pronunciation hints that East Asian strings
    // carry in elements of their own.
    std::string text = Child(item, "t").child_value();
    for (const pugi::xml_node run : Children(item, "r")) text += Child(run, "t").child_value();
    return Unescape(std::move(text));
}

bool IsBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
}

/// Whether a format code has a date or time letter outside its literal texts and bracketed sections.
bool IsDateFormatCode(std::string_view code) {
    // Scans for the first date letter: "yyyy-mm" is a date at once, while 0.0" days" is not, since
    // the quoted part is jumped over. An unclosed quote or bracket ends the scan.
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '"' || code[i] == '[') {
            i = code.find(code[i] == '"' ? '"' : ']', i + 1);
            if (i == std::string_view::npos) break;
        } else if (code[i] == '\\' || code[i] == '_' || code[i] == '*') {
            ++i;
        } else if (std::string_view("dmyhsDMYHS").find(code[i]) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

/// The column of a reference such as "AB12".
int ColumnOf(std::string_view reference) {
    // Letters are digits of base 26 from A = 1: "AB12" gives 1, then 1 * 26 + 2 = 28, and returns
    // 27. No letters give -1, which ReadRow refuses. Stopping past MaxColumns keeps long input
    // from overflowing, with a result that is still refused.
    int column = 0;
    for (const char letter : reference) {
        if (letter < 'A' || letter > 'Z' || column > MaxColumns) break;
        column = column * 26 + (letter - 'A' + 1);
    }
    return column - 1;
}

/// Turns cells into texts, with the strings and styles that the sheets of a workbook share.
class CellReader {
public:
    explicit CellReader(bool countsFrom1904) : m_CountsFrom1904(countsFrom1904) {}

    void LoadStrings(const pugi::xml_document& strings) {
        for (const pugi::xml_node item : Children(strings.document_element(), "si"))
            m_Strings.push_back(RichText(item));
    }

    void LoadStyles(const pugi::xml_document& styles) {
        std::map<int, bool> customFormats;
        for (const pugi::xml_node format : Children(Child(styles.document_element(), "numFmts"), "numFmt")) {
            customFormats[format.attribute("numFmtId").as_int()] =
                IsDateFormatCode(format.attribute("formatCode").value());
        }
        // A cell's style is a position in this list, so `index` counts the styles that are not
        // dates too.
        int index = 0;
        for (const pugi::xml_node style : Children(Child(styles.document_element(), "cellXfs"), "xf")) {
            const int id = style.attribute("numFmtId").as_int();
            const bool* custom = FindValue(customFormats, id);
            if (custom ? *custom : IsBuiltInDateFormat(id)) m_DateStyles.insert(index);
            ++index;
        }
    }

    Worksheet ReadSheet(std::string name, const pugi::xml_document& document) const {
        Worksheet sheet{std::move(name), {}};
        int number = 0;
        for (const pugi::xml_node row : Children(Child(document.document_element(), "sheetData"), "row")) {
            // The number is optional; a row without one follows the row before it. A later row
            // with cells replaces an earlier one of the same number.
            number = row.attribute("r").as_int(number + 1);
            if (number < 1 || number > MaxRows) Refuse("a row number is out of range");
            Worksheet::Cells cells = ReadRow(row);
            if (!cells.empty()) sheet.Rows[number] = std::move(cells);
        }
        return sheet;
    }

private:
    Worksheet::Cells ReadRow(pugi::xml_node row) const {
        Worksheet::Cells cells;
        int column = -1;
        for (const pugi::xml_node cell : Children(row, "c")) {
            const pugi::xml_attribute reference = cell.attribute("r");
            column = reference.empty() ? column + 1 : ColumnOf(reference.value());
            if (column < 0 || column >= MaxColumns) Refuse("a column is out of range");
            std::string text = TextOf(cell);
            if (!text.empty()) cells[column] = std::move(text);
        }
        return cells;
    }

    std::string TextOf(pugi::xml_node cell) const {
        const std::string_view type = cell.attribute("t").as_string("n");
        if (type == "inlineStr") return RichText(Child(cell, "is"));
        const std::string value = Child(cell, "v").child_value();
        if (value.empty()) return {};
        if (type == "s") return SharedString(ParseNumber<size_t>(value));
        if (type == "b") return value == "0" ? "FALSE" : "TRUE";
        if (type != "n") return Unescape(value);

        const auto number = ParseNumber<double>(value);
        if (m_DateStyles.contains(cell.attribute("s").as_int())) return DateText(number);
        // Spreadsheets show 15 digits; the rest is noise from binary fractions.
        return fmt::format("{:.15g}", number);
    }

    const std::string& SharedString(size_t index) const {
        if (index >= m_Strings.size()) Refuse("a cell names a shared string that does not exist");
        return m_Strings[index];
    }

    std::string DateText(double serial) const {
        using namespace std::chrono;
        // The bound keeps the year at four digits for both epochs: from 1904, the last day allowed
        // is in December 9999.
        constexpr double DaysToYear9995 = 2957000;
        // Written as a negated range so that NaN is refused too.
        if (!(serial >= 0 && serial < DaysToYear9995)) Refuse("a date is out of range");
        // Day 1 of the 1900 system is 1 January 1900, but it also counts a 29 February 1900 that
        // never was. Starting at 30 December 1899 makes up for that from 1 March 1900 on: 45292.5
        // gives 2024-01-01T12:00:00.
        const sys_days epoch = m_CountsFrom1904 ? sys_days(1904y / January / 1) : sys_days(1899y / December / 30);
        // Rounding to seconds before the split lets a time such as 0.999999 carry into the next
        // day, instead of giving 24:00:00.
        const sys_seconds moment = epoch + seconds(std::llround(serial * 86400));
        const year_month_day date(floor<days>(moment));
        const hh_mm_ss time(moment - floor<days>(moment));
        return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                           static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                           time.minutes().count(), time.seconds().count());
    }

    bool m_CountsFrom1904;
    std::vector<std::string> m_Strings;
    std::set<int> m_DateStyles;
};

std::string MainPartOf(const Package& package) {
    for (const Package::Relation& relation : package.RelationsOf("")) {
        if (relation.Type == "officeDocument") return relation.Path;
    }
    Refuse("it holds no workbook");
}

} // namespace

Workbook ReadXlsx(std::string_view bytes) {
    const Package package(bytes);
    const std::string mainPart = MainPartOf(package);
    const pugi::xml_document document = package.Load(mainPart);
    const std::vector<Package::Relation> relations = package.RelationsOf(mainPart);

    CellReader reader(Child(document.document_element(), "workbookPr").attribute("date1904").as_bool());
    // Either part may be absent; a cell that then names a shared string is refused.
    for (const Package::Relation& relation : relations) {
        if (relation.Type == "sharedStrings") reader.LoadStrings(package.Load(relation.Path));
        if (relation.Type == "styles") reader.LoadStyles(package.Load(relation.Path));
    }

    Workbook workbook;
    for (const pugi::xml_node sheet : Children(Child(document.document_element(), "sheets"), "sheet")) {
        const std::string id = Attribute(sheet, "id").value();
        const auto relation = std::ranges::find(relations, id, &Package::Relation::ID);
        if (relation == relations.end()) Refuse("a sheet has no contents");
        // Chart sheets, for example, have another type and hold no cells.
        if (relation->Type != "worksheet") continue;
        workbook.push_back(reader.ReadSheet(sheet.attribute("name").value(), package.Load(relation->Path)));
    }
    return workbook;
}

} // namespace tables
