#include "apps/content/tables/sheet_set.h"
#include "data/authoring/data_validation_util.h"
#include "engine/assets/bundle_archive.h"
#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "fuzz/fuzz_target.h"

namespace {

/// Few changes to a zip file get past its checksums, so XML input is packed first: it is a sheet, the shared strings
/// and the styles, with zero bytes between them.
std::string PackParts(std::string_view input) {
    std::vector<std::string> parts = engine::Split(input, '\0');
    parts.resize(3, "<empty/>");
    return engine::BundleArchive::Pack({
        {"_rels/.rels", R"(<R><Relationship Type="officeDocument" Target="book"/></R>)"},
        {"_rels/book.rels",
         R"(<R><Relationship Id="a" Type="worksheet" Target="0"/>)"
         R"(<Relationship Type="sharedStrings" Target="1"/><Relationship Type="styles" Target="2"/></R>)"},
        {"book", R"(<workbook><sheets><sheet name="S" id="a"/></sheets></workbook>)"},
        {"0", parts[0]},
        {"1", parts[1]},
        {"2", parts[2]},
    });
}

tables::Workbook Read(std::string_view input) {
    if (input.starts_with("PK")) return tables::ReadXlsx(input);
    if (input.starts_with('<')) return tables::ReadXlsx(PackParts(input));
    return {tables::ReadCsv("S", input)};
}

} // namespace

QUOR_FUZZ_INPUT(workbook)(const uint8_t* data, size_t size) {
    try {
        for (const tables::Worksheet& worksheet : Read(engine::AsText({data, size}))) {
            if (std::optional<Sheet> sheet = tables::ToSheet(worksheet)) sheet->ApplyVariant(Sheet(*sheet));
        }
    } catch (const engine::FormatException&) {
        // Not a workbook.
    }
    DataValidationUtil::Flush();
    return 0;
}
