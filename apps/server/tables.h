#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"

namespace server {

/// The sheets that `quor-content` wrote for one data variant. A row is an object of its fields, without "m_".
class Tables {
public:
    Tables() = default;
    explicit Tables(const std::filesystem::path& folder);

    /// Empty for a sheet that was not written.
    const std::vector<engine::Json>& Rows(std::string_view sheet) const;
    /// The row with this "ID", or null.
    const engine::Json* Find(std::string_view sheet, std::string_view id) const;
    /// Throws a `Refusal` when there is no such row.
    const engine::Json& Get(std::string_view sheet, std::string_view id) const;

private:
    std::map<std::string, engine::Json, std::less<>> m_Sheets;
};

/// The tables of every variant.
class TableSets {
public:
    TableSets() = default;
    /// Reads "Base/" and "Variants/<name>/" of the folder.
    explicit TableSets(const std::filesystem::path& folder);

    bool Has(std::string_view variant) const { return m_Variants.contains(variant); }
    /// An unknown variant has the base tables.
    const Tables& Of(std::string_view variant) const;

private:
    Tables m_Base;
    std::map<std::string, Tables, std::less<>> m_Variants;
};

} // namespace server
