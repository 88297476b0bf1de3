#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "apps/server/tables.h"

namespace server {

class Store;

/// A folder that `quor-content` built: the bundles that clients download, and the tables that commands read.
class ContentHost {
public:
    /// Follows the folder, which may have been rebuilt or be another one. Throws, and keeps the content that it has,
    /// when the tables cannot be read.
    void Refresh(const std::filesystem::path& folder, Store& store);

    /// From 1, and one higher each time the bundles have changed, also between runs.
    int64_t Version() const { return m_Version; }
    const TableSets& Variants() const { return m_Variants; }
    /// Nothing for a path that is not a file of the host.
    std::optional<std::string> ReadFile(std::string_view path) const;

private:
    std::filesystem::path m_Folder;
    std::string m_Digest;
    int64_t m_Version = 0;
    TableSets m_Variants;
};

} // namespace server
