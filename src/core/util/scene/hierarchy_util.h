#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/transform.h"

/// Calls the action on the transform, and then on each child's subtree in turn.
void ApplyRecursively(const Ref<engine::Transform>& t,
                      const std::function<void(const Ref<engine::Transform>&)>& action);

// Searches and changes of the scene's hierarchy. Inactive objects take part in all of them.
namespace Core::Util {

Ref<engine::Transform> GetTopParent(const Ref<engine::Transform>& child);
/// A node is not its own child.
bool IsTransformMyChild(const Ref<engine::Transform>& parent, const Ref<engine::Transform>& child);
/// Puts the child at the parent's origin, facing its way, with the local scale that it had.
void AssignParent(const Ref<engine::Transform>& child, const Ref<engine::Transform>& parent);
Vector3 GetWorldScale(const Ref<engine::Transform>& transform);

/// These two search in pre-order, starting with the parent itself.
Ref<engine::Transform> FindChildByTag(const Ref<engine::Transform>& parent, std::string_view tag);
Ref<engine::Transform> FindChildIgnoreCase(const Ref<engine::Transform>& parent, std::string_view name);
/// By name or "a/b" path, trying a node's direct children before anything deeper.
Ref<engine::Transform> FindInTransformChildren(const Ref<engine::Transform>& parent, std::string_view name);

/// The node of the subtree, the parent included, that beats the given one in world height; else the given one. An
/// ignored node's children still compete.
Ref<engine::Transform> FindHighestChild(const Ref<engine::Transform>& parent, Ref<engine::Transform> highest,
                                        const std::vector<Ref<engine::Transform>>& ignoredTransforms = {});
Ref<engine::Transform> FindLowestChild(const Ref<engine::Transform>& parent, Ref<engine::Transform> lowest,
                                       const std::vector<Ref<engine::Transform>>& ignoredTransforms = {});
/// The same as `FindLowestChild`.
Ref<engine::Transform> FindFurthestChild(const Ref<engine::Transform>& parent, Ref<engine::Transform> furthest,
                                         const std::vector<Ref<engine::Transform>>& ignoredTransforms = {});

/// An unknown layer throws.
void SetLayer(const Ref<engine::SceneObject>& obj, int layer, bool recursive = true);
void SetLayer(const Ref<engine::SceneObject>& obj, std::string_view layerName, bool recursive = true);
/// The list protects only the object itself.
void SetLayer(const Ref<engine::SceneObject>& obj, int layer, bool recursive,
              const std::vector<int>& untouchableLayers);

} // namespace Core::Util
