/*
 * Loads content sheets into memory, one Json per .json file, and finds rows by sheet name and ID.
 * TableSets keeps one Tables per variant and answers with the base set for a name it does not
 * know. Sheets are not merged: one that a known variant lacks is empty there.
 */
#include "apps/server/tables.h"

#include "apps/server/errors.h"
#include "data/variants/data_variant.h"
#include "engine/base/containers.h"
#include "engine/base/files.h"
#include "engine/base/format.h"

namespace server {

namespace fs = std::filesystem;
using engine::Json;

Tables::Tables(const fs::path& folder) {
    for (const fs::path& file : fs::directory_iterator(folder)) {
        if (file.extension() != ".json") continue;
        try {
            m_Sheets.emplace(file.stem().string(), Json::Parse(engine::ReadTextFile(file)));
        } catch (const engine::JsonException& error) {
            // Adds the path, so that the message tells which sheet failed to parse.
            throw engine::IOException(Concat(file.string(), ": ", error.what()));
        }
    }
}

const std::vector<Json>& Tables::Rows(std::string_view sheet) const {
    static const std::vector<Json> none;
    const Json* rows = FindValue(m_Sheets, sheet);
    return rows ? rows->Items() : none;
}

const Json* Tables::Find(std::string_view sheet, std::string_view id) const {
    // Searches in sheet order; rows without an ID are passed over and the first of equal IDs wins.
    for (const Json& row : Rows(sheet)) {
        if (const Json* rowID = row.Find("ID"); rowID && rowID->AsString() == id) return &row;
    }
    return nullptr;
}

const Json& Tables::Get(std::string_view sheet, std::string_view id) const {
    if (const Json* row = Find(sheet, id)) return *row;
    throw Refusal(Concat(sheet, " has no row '", id, "'"));
}

TableSets::TableSets(const fs::path& folder) : m_Base(folder / DataVariant::Base().Name()) {
    // Listed under its own name too, so that Has accepts the base variant.
    m_Variants.emplace(DataVariant::Base().Name(), m_Base);
    if (!fs::is_directory(folder / "Variants")) return;
    for (const fs::path& variant : fs::directory_iterator(folder / "Variants"))
        m_Variants.emplace(variant.filename().string(), Tables(variant));
}

const Tables& TableSets::Of(std::string_view variant) const {
    const Tables* tables = FindValue(m_Variants, variant);
    return tables ? *tables : m_Base;
}

} // namespace server
