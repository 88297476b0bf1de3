/*
 * Finds the bundle that holds a scene, builds its root objects and opens them as a scene. The
 * asynchronous load only defers `LoadScene`, which hands its roots to `OpenScene`. Since building
 * comes before closing, a failed load leaves the open scenes alone.
 */
#include "engine/assets/scene_loader.h"

#include <ranges>

#include <fmt/format.h>

#include "engine/assets/packed_asset.h"
#include "engine/assets/resources.h"
#include "engine/base/exception.h"
#include "engine/base/heap_pages.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

Ref<AssetBundle> FindBundleWith(std::string_view sceneName) {
    for (const Ref<AssetBundle>& bundle : AssetBundle::AllLoaded() | std::views::reverse) {
        if (bundle->ContainsScene(sceneName)) return bundle;
    }
    // Asked for separately because this call may be what first opens it.
    const Ref<AssetBundle> builtIn = Resources::BuiltInBundle();
    return builtIn && builtIn->ContainsScene(sceneName) ? builtIn : nullptr;
}

} // namespace

Event<Ref<Scene>, SceneLoadMode>& SceneLoaded() {
    static auto& event = *new Event<Ref<Scene>, SceneLoadMode>;
    return event;
}

bool CanLoadScene(std::string_view name) {
    return static_cast<bool>(FindBundleWith(name));
}

Ref<Scene> OpenScene(std::string name, const std::vector<Ref<SceneObject>>& roots, SceneLoadMode mode) {
    // This must come before `Create`, or the new scene would be unloaded with the rest.
    if (mode == SceneLoadMode::Single) Scene::UnloadAll();
    Ref<Scene> scene = Scene::Create(std::move(name));
    // Set before the roots are added, so whatever runs as they wake already finds this scene
    // active.
    if (mode == SceneLoadMode::Single) Scene::SetActive(scene);
    scene->Add(roots);
    SceneLoaded()(scene, mode);
    return scene;
}

Ref<Scene> LoadScene(std::string_view name, SceneLoadMode mode) {
    std::vector<Ref<SceneObject>> roots;
    try {
        const Ref<AssetBundle> bundle = FindBundleWith(name);
        // Thrown so that a missing scene shares the log line and empty result of a broken one.
        if (!bundle) throw KeyNotFoundException("it is neither built in nor in a loaded bundle");
        roots = bundle->BuildScene(name);
    } catch (const Exception& error) {
        Log::Error(fmt::format("Cannot load the scene \"{}\": {}", name, error.what()));
        return nullptr;
    }
    HeapPages::AfterLoad();
    return OpenScene(PackedAsset::NameOf(name), roots, mode);
}

Ref<AsyncOperation> LoadSceneAsync(std::string_view name, SceneLoadMode mode) {
    // The name is copied because the caller's view may be gone when this runs.
    return AsyncOperation::Schedule([name = std::string(name), mode] { LoadScene(name, mode); });
}

Ref<AsyncOperation> UnloadSceneAsync(std::string_view name) {
    return AsyncOperation::Schedule([name = std::string(name)] {
        // Looked up only when the operation runs; a scene closed by then is skipped.
        if (const Ref<Scene> scene = Scene::Find(name)) scene->Unload();
    });
}

} // namespace engine
