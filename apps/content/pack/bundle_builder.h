#pragma once

#include <string>

#include "engine/assets/bundle_archive.h"
#include "engine/assets/hash128.h"
#include "engine/assets/packed_asset.h"

namespace engine {
class AssetBundleManifest;
}

namespace packer {

/// Collects the assets of one bundle.
class BundleBuilder {
public:
    explicit BundleBuilder(const std::string& name);

    /// A bundle of one asset of raw bytes.
    static BundleBuilder OfBytes(const std::string& name, const std::string& assetName, std::string bytes);
    static BundleBuilder OfManifest(const std::string& name, const engine::AssetBundleManifest& manifest);

    void Add(const engine::PackedAsset& asset);

    /// Depends only on the contents, and costs no compression.
    engine::Hash128 Hash() const;
    /// The bundle's file.
    std::string Pack() const;

private:
    engine::Json m_Index;
    engine::ArchiveEntries m_Entries;
};

} // namespace packer
