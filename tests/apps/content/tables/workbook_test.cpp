/*
 * Checks that CSV and xlsx sources are read into the same form: sheets whose rows map a row
 * number, counted from 1, to cells keyed by column, counted from 0. Empty cells and empty rows
 * leave no entry. Input that cannot be read must throw a FormatException instead of giving partial
 * rows.
 */
#include "apps/content/tables/workbook.h"

#include "engine/assets/bundle_archive.h"
#include "engine/base/exception.h"
#include "engine/base/files.h"

namespace tables {
namespace {

using Rows = std::map<int, Worksheet::Cells>;

// The byte order mark is dropped and a line break inside quotes does not start a row. Row 2 is
// blank and row 3 holds only commas, so both are absent but still counted, which puts the next
// cells in row 4. A quote inside an unquoted cell, as in 5" disk, is plain text, and a lone \r
// ends a row.
TEST(WorkbookTest, ReadsQuotesLineBreaksAndGapsInCsv) {
    EXPECT_EQ(ReadCsv("",
                      "\xEF\xBB\xBF"
                      "a,\"b,\"\"c\"\"\nd\"\r\n\r\n,,\n,\"\"\"\",5\" disk\rlast")
                  .Rows,
              (Rows{{1, {{0, "a"}, {1, "b,\"c\"\nd"}}}, {4, {{1, "\""}, {2, "5\" disk"}}}, {5, {{0, "last"}}}}));
    // The first text never closes its quote; the second has text after the closing quote.
    EXPECT_THROW(ReadCsv("", "a,\"open\nb"), engine::FormatException);
    EXPECT_THROW(ReadCsv("", "\"a\"b"), engine::FormatException);
}

// The samples have typed cells for their numbers, flags and dates. XlsxWriter wrote Pantry.xlsx, with shared strings
// and dates from 1904; openpyxl wrote PantryInline.xlsx, with inline strings and dates from 1900.
TEST(WorkbookTest, AnXlsxFileGivesTheSameCellsAsItsCsvForm) {
    // The path is relative, so the tests must run from the root of the repository.
    const std::filesystem::path folder = "tests/apps/content/tables/samples";
    const Workbook fromCsv = ReadWorkbook(folder / "Pantry");
    // Stops here if the CSV side did not give two sheets, since the comparisons below would then
    // prove little.
    ASSERT_EQ(fromCsv.size(), 2u);
    EXPECT_EQ(ReadWorkbook(folder / "Pantry.xlsx"), fromCsv);
    EXPECT_EQ(ReadWorkbook(folder / "PantryInline.xlsx"), fromCsv);
}

// Packs the smallest workbook these tests need. The cells go in as raw XML, so a caller can pass
// broken markup. The row has no number, one link is absolute and the workbook uses a prefix, forms
// that the reader must accept.
std::string XlsxWithRow(const std::string& cells) {
    return engine::BundleArchive::Pack({
        {"_rels/.rels", R"(<Relationships><Relationship Type="x/officeDocument" Target="book.xml"/></Relationships>)"},
        {"_rels/book.xml.rels",
         R"(<Relationships><Relationship Id="a" Type="x/worksheet" Target="/s.xml"/></Relationships>)"},
        {"book.xml", R"(<x:workbook><x:sheets><x:sheet name="S" r:id="a"/></x:sheets></x:workbook>)"},
        {"s.xml", "<worksheet><sheetData><row>" + cells + "</row></sheetData></worksheet>"},
    });
}

TEST(WorkbookTest, ReadsTheCellFormsOfOtherWriters) {
    // Covers an escaped \r, a run holding only a space, a phonetic run to be skipped, formulas
    // whose stored value counts, and an error value kept as text.
    const Workbook workbook = ReadXlsx(XlsxWithRow(
        R"(<c t="inlineStr"><is><r><t>a_x000D_</t></r><r><t> </t></r><rPh><t>no</t></rPh></is></c>)"
        R"(<c><f>0.1*3</f><v>0.30000000000000004</v></c><c r="AA1" t="str"><f>A1</f><v>text</v></c><c t="e"><v>#REF!</v></c>)"));
    // A cell without a reference follows the one before it: AA1 is column 26, so the next is 27.
    // The stored 0.30000000000000004 is read as 0.3.
    EXPECT_EQ(workbook.at(0).Rows, (Rows{{1, {{0, "a\r "}, {1, "0.3"}, {26, "text"}, {27, "#REF!"}}}}));
}

TEST(WorkbookTest, RefusesDamagedXlsx) {
    // In order: no bytes, a cut-off archive, an unclosed element, a shared string index without a
    // string table, a column out of range, and a number with a letter behind it.
    for (const std::string& bytes :
         {std::string(), std::string("PK\3\4"), XlsxWithRow("<c>"), XlsxWithRow(R"(<c t="s"><v>0</v></c>)"),
          XlsxWithRow(R"(<c r="ZZZZZZZZ1"/>)"), XlsxWithRow("<c><v>1x</v></c>")}) {
        EXPECT_THROW(ReadXlsx(bytes), engine::FormatException);
    }
}

} // namespace
} // namespace tables
