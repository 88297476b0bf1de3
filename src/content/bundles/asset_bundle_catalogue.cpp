/*
 * Turns deserialised NRBF values into two lookup tables: assets to bundles and back, and bundles
 * to file sizes. Each `FromNrbf` checks the shape of the root first and returns null when it does
 * not fit, so callers must test the result.
 */
#include "content/bundles/asset_bundle_catalogue.h"

#include "engine/assets/nrbf.h"

namespace Core {

Ref<AssetBundleCatalogue> AssetBundleCatalogue::FromNrbf(const engine::NrbfValue& root) {
    if (root.TypeName() != "Core.AssetBundleCatalogue") return nullptr;

    auto catalogue = New<AssetBundleCatalogue>();
    // The two maps are read independently, with no check that they agree.
    for (const auto& [asset, bundle] : root.Member("m_AssetsToBundle").AsDictionary()) {
        catalogue->m_AssetsToBundle.emplace(asset, bundle->AsString());
    }
    for (const auto& [bundle, assets] : root.Member("m_BundleToAssets").AsDictionary()) {
        catalogue->m_BundleToAssets.emplace(bundle, assets->AsStringList());
    }
    return catalogue;
}

// The first bundle listed for an asset stays: after `Add("a", "x")`, `Add("a", "y")` returns false
// and changes neither map.
bool AssetBundleCatalogue::Add(const std::string& assetName, const std::string& bundleName) {
    if (!m_AssetsToBundle.emplace(assetName, bundleName).second) return false;
    m_BundleToAssets[bundleName].push_back(assetName);
    return true;
}

bool AssetBundleCatalogue::TryGetBundleName(std::string_view assetName, std::string& bundleName) const {
    const std::string* found = FindValue(m_AssetsToBundle, assetName);
    // A miss empties the output, so no earlier value survives in it.
    bundleName = found ? *found : std::string();
    return found != nullptr;
}

bool AssetBundleCatalogue::TryGetAssetNames(std::string_view bundleName, std::vector<std::string>& names) const {
    const std::vector<std::string>* found = FindValue(m_BundleToAssets, bundleName);
    names = found ? *found : std::vector<std::string>();
    return found != nullptr;
}

void AssetBundleCatalogue::Clear() {
    m_AssetsToBundle.clear();
    m_BundleToAssets.clear();
}

} // namespace Core

Ref<BundleSizeTable> BundleSizeTable::FromNrbf(const engine::NrbfValue& root) {
    // The table is a bare dictionary, so there is no type name to compare.
    if (!root.IsDictionary()) return nullptr;

    auto table = New<BundleSizeTable>();
    for (const auto& [bundle, size] : root.AsDictionary()) table->Sizes.emplace(bundle, size->AsUInt64());
    return table;
}
