/*
 * Opens the built-in bundle from the package folder on first need and looks resources up in it.
 * One process-wide record holds the folder, the bundle and whether opening was tried; both lookups
 * reach it through `BuiltInBundle`. With no bundle they give empty results.
 */
#include "engine/assets/resources.h"

#include <fmt/format.h>

#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/scene/frame_loop.h"

namespace engine::Resources {

namespace fs = std::filesystem;

namespace {

struct Package {
    fs::path Folder = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "content" / "package";
    Ref<AssetBundle> BuiltIn;
    bool Opened = false;
};

Package& GetPackage() {
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static Package& package = *new Package;
    return package;
}

std::string InBundle(std::string_view path) {
    return fmt::format("{}/{}", BuiltInBundleName, path);
}

} // namespace

void SetPackageFolder(fs::path folder) {
    Package& package = GetPackage();
    // Replacing the record also clears `Opened`, so the next request tries the new folder.
    if (package.BuiltIn) package.BuiltIn->Unload(false);
    package = {std::move(folder), nullptr, false};
}

std::string PackagedAssetsPath() {
    return fs::absolute(GetPackage().Folder).string();
}

Ref<AssetBundle> BuiltInBundle() {
    Package& package = GetPackage();
    // Marked before the attempt, so a missing or malformed file is tried once per folder, not at
    // every lookup.
    if (!std::exchange(package.Opened, true) && fs::exists(package.Folder / BuiltInBundleName)) {
        try {
            package.BuiltIn = AssetBundle::LoadFromFile(package.Folder / BuiltInBundleName);
        } catch (const FormatException& error) {
            Log::Error(fmt::format("[Resources] {}", error.what()));
        }
    }
    return package.BuiltIn;
}

Ref<Object> Load(std::string_view path, const Type& type) {
    const Ref<AssetBundle> bundle = BuiltInBundle();
    if (!bundle) return nullptr;
    // "Configs/Hub" becomes "builtin/Configs/Hub", while a bare "Hub" is looked up as it is.
    return bundle->LoadAsset(Contains(path, "/") ? InBundle(path) : std::string(path), type);
}

std::vector<Ref<Object>> LoadAll(std::string_view folder, const Type& type) {
    const Ref<AssetBundle> bundle = BuiltInBundle();
    if (!bundle) return {};
    // "Configs" and "Configs/" both become "builtin/Configs/".
    return bundle->LoadAllAssets(type, TrimEnd(InBundle(folder), "/") + "/");
}

Ref<AsyncOperation> UnloadUnusedAssets() {
    FrameLoop::RequestRelease();
    return AsyncOperation::Schedule([] {
        // Freeing one asset may leave those that it referred to unused.
        for (bool released = true; std::exchange(released, false);) {
            for (const Ref<AssetBundle>& bundle : std::vector(AssetBundle::AllLoaded())) {
                // Unlike `||`, `|=` still asks the remaining bundles after one has released
                // something.
                released |= bundle->ReleaseUnusedAssets();
            }
        }
    });
}

} // namespace engine::Resources
