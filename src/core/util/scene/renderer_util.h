#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/base/ref.h"

namespace engine {
class Material;
class Renderer;
class SceneObject;
} // namespace engine

// Operations on the renderers of an object and of the active objects below it. A missing object has none.
namespace Core::Util {

/// Tints the rigid meshes, each through its own copy of its material.
void ColorRenderer(const Ref<engine::SceneObject>& obj, const Color& color);
/// Gives each active particle system that colour over its particles' lifetime.
void ColorParticles(const Ref<engine::SceneObject>& obj, const Color& color);

/// The rigid meshes come before the skinned ones.
std::vector<Ref<engine::Renderer>> GetMeshRenderers(const Ref<engine::SceneObject>& obj, bool unskinned = true,
                                                    bool skinned = true);
/// The renderers' own copies, in the same order.
std::vector<Ref<engine::Material>> GetMaterials(const Ref<engine::SceneObject>& obj, bool unskinned = true,
                                                bool skinned = true);
/// Appends them to a list.
void GetMaterials(std::vector<Ref<engine::Material>>& materials, const Ref<engine::SceneObject>& obj,
                  bool unskinned = true, bool skinned = true);

/// Reaches renderers of any kind, and those on inactive objects too.
void SetVisible(const Ref<engine::SceneObject>& obj, bool visible);
void SetMeshesVisible(const Ref<engine::SceneObject>& obj, bool visible);

} // namespace Core::Util
