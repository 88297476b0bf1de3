#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/async_operation.h"

namespace engine {

class Scene;
class SceneObject;

enum class SceneLoadMode { Single, Additive };

/// Raised when a scene has been opened and its objects have woken.
Event<Ref<Scene>, SceneLoadMode>& SceneLoaded();

/// Whether an open bundle or the built-in content has a scene of that name.
bool CanLoadScene(std::string_view name);

/// Opens a scene at once; `Single` closes all others first. A scene that is missing or cannot be built is logged,
/// closes nothing and gives an empty reference.
Ref<Scene> LoadScene(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
/// The same before the next frame. The operation ends either way.
Ref<AsyncOperation> LoadSceneAsync(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
Ref<AsyncOperation> UnloadSceneAsync(std::string_view name);

/// The last step of every load: makes a scene of dormant root objects.
Ref<Scene> OpenScene(std::string name, const std::vector<Ref<SceneObject>>& roots, SceneLoadMode mode);

} // namespace engine
