/*
 * Builds the names, paths and URLs under which bundles are found for the running platform, reads a
 * version out of a location, and turns serialised bytes into objects. The platform-dependent names
 * grow from GetPlatform, so they throw on a platform it does not map. The Sizes and Catalogue
 * helpers add a suffix for the asset name and lower-case that for the bundle name. Nothing here
 * holds state, and a version or a stream that cannot be read is logged and shown by the return
 * value.
 */
#include "content/bundles/asset_bundle_util.h"

#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "engine/assets/binary_asset.h"
#include "engine/assets/nrbf.h"
#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"

QUOR_FLAG_ENUM(AssetBundleUtil::Platform, None, Windows, iOS, Android, OSX);

namespace AssetBundleUtil {

namespace Log = engine::Log;

// Any build platform other than Android and iOS throws, so a caller never gets None, Windows or
// OSX from here.
Platform GetPlatform() {
    const Core::BuildPlatform runtime = Core::BuildConfig::Current().Platform;
    switch (runtime) {
        case Core::BuildPlatform::Android: return Platform::Android;
        case Core::BuildPlatform::IOS: return Platform::iOS;
    }
    throw engine::ArgumentException(
        Concat("AssetBundleUtil.GetPlatformForAssetBundles() Unexpected RuntimePlatform ", runtime));
}

std::string GetPlatformName() {
    return EnumName(GetPlatform());
}

std::vector<std::string> AllPlatformNames() {
    std::vector<std::string> names;
    for (const Platform platform : EnumValues<Platform>()) names.push_back(EnumName(platform));
    return names;
}

std::string GetManifestBundleName(std::string_view buildName) {
    return GetManifestBundleName(GetPlatform(), buildName);
}

std::string GetManifestBundleName(Platform platform, std::string_view buildName) {
    return Concat(platform, buildName);
}

std::string GetSizesAssetName(std::string_view buildName) {
    return GetManifestBundleName(buildName) + "Sizes";
}

std::string GetSizesBundleName(std::string_view buildName) {
    return engine::ToLower(GetSizesAssetName(buildName));
}

std::string GetCatalogueAssetName(std::string_view buildName) {
    return GetManifestBundleName(buildName) + "Catalogue";
}

std::string GetCatalogueBundleName(std::string_view buildName) {
    return engine::ToLower(GetCatalogueAssetName(buildName));
}

int32_t GetBundleVersionFromURL(std::string_view url) {
    constexpr std::string_view DELIMITER = "/v";
    if (url.empty()) {
        Log::Warning("Couldn't parse AssetBundle version. AssetBundleLocation is null.");
        return -1;
    }
    // Tested before the delimiter, so "host/v12/latest" gives 0, not 12.
    if (engine::Contains(url, "latest")) return 0;

    const size_t delimiter = url.find(DELIMITER);
    if (delimiter == url.npos) {
        Log::Warning("Couldn't parse AssetBundle version. Missing delimiter: /v");
        return -1;
    }
    url.remove_prefix(delimiter + DELIMITER.size());
    int32_t version = 0;
    // For "host/v12/x" the text is now "12/x"; it is cut at the first non-digit and 12 comes back.
    // Digits that run to the end are taken whole, because substr accepts npos. Text that does not
    // parse gives 0, not -1.
    return engine::TryParse(url.substr(0, url.find_first_not_of("0123456789")), version) ? version : 0;
}

std::string BuildBundleBaseURL(std::string_view url, std::string_view manifestBundleName) {
    // The slash is added only when the base lacks one, so both spellings of a base give the same
    // URL.
    return Concat(url, url.ends_with('/') ? "" : "/", GetPlatformName(), "/", manifestBundleName, "/");
}

std::string GetAssetBundlePlatformPath() {
    return Concat(AssetBundlesOutputPath, "/", GetPlatformName());
}

std::string GetAssetBundleBuildPath(std::string_view buildName) {
    return Concat(GetAssetBundlePlatformPath(), "/", GetManifestBundleName(buildName));
}

std::string GetAssetBundleBuildManifestPath(std::string_view buildName) {
    std::string path = Concat(GetAssetBundleBuildPath(buildName), "/", GetManifestBundleName(buildName), ".manifest");
    Log::Info("MANIFEST PATH: " + path);
    return path;
}

// A FormatException and a null from read are both logged and end in null; an exception of another
// type passes through to the caller.
Ref<Object> Deserialize(const engine::BinaryAsset& asset, const engine::Type& type, RootReader read) {
    try {
        const engine::NrbfValue root = engine::ReadNrbf(asset.GetBytes());
        if (Ref<Object> result = read(root)) return result;
        Log::Error(Concat("AssetBundleUtil.Deserialize() Cannot cast ", root.TypeName(), " to ", type.FullName()));
    } catch (const engine::FormatException& error) {
        Log::Error(Concat("AssetBundleUtil.Deserialize() Exception ", Core::DebugUtil::ExceptionToString(error),
                          " trying to deserialize asset to type ", type.FullName()));
    }
    return nullptr;
}

} // namespace AssetBundleUtil
