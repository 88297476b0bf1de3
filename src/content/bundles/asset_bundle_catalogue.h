#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/ref.h"

namespace engine {
class NrbfValue;
}

namespace Core {

/// Which bundle holds which asset.
class AssetBundleCatalogue : public virtual Object {
public:
    static Ref<AssetBundleCatalogue> FromNrbf(const engine::NrbfValue& root);

    /// False when the asset is already listed.
    bool Add(const std::string& assetName, const std::string& bundleName);
    bool ContainsAsset(std::string_view assetName) const { return m_AssetsToBundle.contains(assetName); }
    bool TryGetBundleName(std::string_view assetName, std::string& bundleName) const;
    bool TryGetAssetNames(std::string_view bundleName, std::vector<std::string>& names) const;
    void Clear();
    /// There is nothing to prepare in the game.
    void EditorInitialize() {}

private:
    OrderedMap<std::string, std::string> m_AssetsToBundle;
    OrderedMap<std::string, std::vector<std::string>> m_BundleToAssets;
};

} // namespace Core

/// The size of each bundle's file, in bytes.
struct BundleSizeTable : virtual Object {
    static Ref<BundleSizeTable> FromNrbf(const engine::NrbfValue& root);

    OrderedMap<std::string, uint64_t> Sizes;
};
