#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ref.h"
#include "engine/reflect/enum.h"

namespace engine {
class BinaryAsset;
class NrbfValue;
} // namespace engine

/// The rules for names, URLs and versions on the content host, and the reader of its serialised tables.
namespace AssetBundleUtil {

enum class Platform { None = 0, Windows = 2, iOS = 4, Android = 8, OSX = 16 };
QUOR_FLAG_OPERATORS(Platform);

inline constexpr std::string_view MANIFEST_ASSET_NAME = "AssetBundleManifest";
inline constexpr std::string_view AssetBundlesOutputPath = "AssetBundles";

// A device build always reads real bundles, and never from a developer's folder.
inline constexpr bool UseLocalBundlePath = false;
inline constexpr std::string_view LocalBundlePath;
constexpr bool IsSimMode() {
    return false;
}

Platform GetPlatform();
std::string GetPlatformName();
std::vector<std::string> AllPlatformNames();

std::string GetManifestBundleName(std::string_view buildName);
std::string GetManifestBundleName(Platform platform, std::string_view buildName);
std::string GetSizesAssetName(std::string_view buildName);
std::string GetSizesBundleName(std::string_view buildName);
std::string GetCatalogueAssetName(std::string_view buildName);
std::string GetCatalogueBundleName(std::string_view buildName);

/// The number after the first "/v", 0 for a "latest" location, and -1 with a warning when there is neither.
int32_t GetBundleVersionFromURL(std::string_view url);
/// Ends in '/'.
std::string BuildBundleBaseURL(std::string_view url, std::string_view manifestBundleName);

std::string GetAssetBundlePlatformPath();
std::string GetAssetBundleBuildPath(std::string_view buildName);
std::string GetAssetBundleBuildManifestPath(std::string_view buildName);

/// Gives nothing for a root value of another class, and throws for one of the right class and the wrong shape.
using RootReader = Ref<Object> (*)(const engine::NrbfValue& root);
Ref<Object> Deserialize(const engine::BinaryAsset& asset, const engine::Type& type, RootReader read);

/// Reads an [MS-NRBF] stream through `static Ref<T> T::FromNrbf(root)`. A failure is logged and gives nothing.
template <class T>
Ref<T> Deserialize(const engine::BinaryAsset& asset) {
    return Cast<T>(Deserialize(asset, TypeOf<T>(),
                               [](const engine::NrbfValue& root) -> Ref<Object> { return T::FromNrbf(root); }));
}

} // namespace AssetBundleUtil
