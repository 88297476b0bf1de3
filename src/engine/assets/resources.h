#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_bundle.h"

/// What travels inside the application: the package folder, and the built-in resources and scenes in it.
namespace engine::Resources {

/// The file of the package folder that holds the built-in resources and scenes.
inline constexpr std::string_view BuiltInBundleName = "builtin";

/// The "package" folder that `quor-content build` writes. Until one is set, it is looked for beside the program's
/// folder, as "../content/package".
void SetPackageFolder(std::filesystem::path folder);
/// The package folder, which holds the shipped bundles under "AssetBundles".
std::string PackagedAssetsPath();

/// Empty when the package has none.
Ref<AssetBundle> BuiltInBundle();

/// A built-in resource by its path without the extension, such as "Configs/Hub", or by its name. Empty if none.
Ref<Object> Load(std::string_view path, const Type& type);
/// Those below a folder, in the order of their paths.
std::vector<Ref<Object>> LoadAll(std::string_view folder, const Type& type);

template <class T>
Ref<T> Load(std::string_view path) {
    return Cast<T>(Load(path, TypeOf<T>()));
}
template <class T>
std::vector<Ref<T>> LoadAll(std::string_view folder) {
    return CastAll<T>(LoadAll(folder, TypeOf<T>()));
}

/// Before the next frame, runs the destructors of destroyed objects and frees the assets that only their bundle holds.
Ref<AsyncOperation> UnloadUnusedAssets();

} // namespace engine::Resources
