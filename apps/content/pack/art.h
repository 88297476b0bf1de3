#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/packed_asset.h"

namespace packer {

class SourceTree;

/// Keeps rasterised art between builds, under a digest of what it was made from.
class ArtCache {
public:
    /// With an empty folder it keeps nothing.
    explicit ArtCache(std::filesystem::path folder = {}) : m_Folder(std::move(folder)) {}

    bool IsEnabled() const { return !m_Folder.empty(); }
    std::string Get(std::string_view inputs, const std::function<std::string()>& make);
    /// Deletes what this run did not ask for.
    void Prune() const;

private:
    std::filesystem::path m_Folder;
    std::set<std::string> m_Used;
};

/// Packs an SVG or PNG file as a sprite. Without a cache an SVG stays as it is, to be rasterised when it is built.
engine::PackedAsset PackImage(const SourceTree& tree, const std::string& path, ArtCache& cache);

/// Lays packed sprites out on as many pages as they need.
engine::PackedAsset PackAtlas(const std::string& tag, const std::vector<const engine::PackedAsset*>& sprites,
                              bool halfResolution, ArtCache& cache);

} // namespace packer
