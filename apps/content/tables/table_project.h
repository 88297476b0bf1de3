#pragma once

#include "apps/content/tables/sheet_set.h"
#include "data/variants/static_data_config.h"

namespace tables {

/// A folder of sheets: its configuration and its tree of variants. Problems go to `DataValidationUtil`.
class TableProject {
public:
    explicit TableProject(const std::filesystem::path& folder);

    const StaticDataConfig& Config() const { return *m_Config; }
    /// The base first, and parents before their children.
    const StaticDataConfig::Variants& Variants() const { return m_Variants; }
    /// The base's sheets, with those of each variant down to this one merged on.
    SheetSet ReadSheets(const std::string& variant) const;

private:
    void ReadConfig(const std::filesystem::path& file);

    Ref<StaticDataConfig> m_Config;
    StaticDataConfig::Variants m_Variants;
};

} // namespace tables
