#pragma once

#include <string_view>

#include "engine/assets/async_operation.h"

namespace engine {

class Scene;

enum class SceneLoadMode { Single, Additive };

/// Whether an open bundle or the built-in content has a scene of that name.
bool CanLoadScene(std::string_view name);

/// Opens a scene at once; `Single` closes all others first. A scene that is missing or cannot be built is logged,
/// closes nothing and gives an empty reference.
Ref<Scene> LoadScene(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
/// The same before the next frame. The operation ends either way.
Ref<AsyncOperation> LoadSceneAsync(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
Ref<AsyncOperation> UnloadSceneAsync(std::string_view name);

} // namespace engine
