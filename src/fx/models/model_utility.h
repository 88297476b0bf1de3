#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/ref.h"

namespace engine {
class MeshRenderer;
class SceneObject;
} // namespace engine

class SOAtlasSettings;

namespace Validation {

/// What a model costs to draw.
struct ModelInfo {
    int32_t VertexCount = 0;
    /// Of the sub-meshes drawn alpha-tested or transparent.
    int32_t AlphaVertexCount = 0;
    /// Of the meshes whose renderers cast shadows.
    int32_t ShadowVertexCount = 0;
    /// Distinct materials.
    int32_t MaterialCount = 0;

    int32_t TotalVertexCount() const { return VertexCount; }
};

/// Measures models against their budgets. Main thread only: the measurements share one list.
class ModelUtility {
public:
    using AtlasMap = OrderedMap<Ref<engine::MeshRenderer>, Ref<SOAtlasSettings>>;
    using AtlasRenderers = std::vector<std::pair<Ref<SOAtlasSettings>, std::vector<Ref<engine::MeshRenderer>>>>;

    /// Of the model and its children.
    static ModelInfo GetInfo(const engine::SceneObject& model);
    /// The atlas settings whose material takes the place of each renderer's own; the first atlas above it wins.
    static AtlasMap GetAtlas(const engine::SceneObject& model);
    /// For every atlas component under the model, its settings and the renderers below it.
    static AtlasRenderers GetAtlasRenderers(const engine::SceneObject& model);

    /// The render queue of alpha-tested materials.
    static constexpr int AlphaTestQueue = 2450;
};

} // namespace Validation
