/*
 * Walks a transform's subtree to search or change it. The searches by tag and name share
 * FindInPreOrder, which stops at the first match, while those by height share FindByHeight, which
 * has to visit every node through ApplyRecursively. The SetLayer overloads all end in the one that
 * takes a list of protected layers.
 */
#include "core/util/scene/hierarchy_util.h"

#include "engine/base/containers.h"
#include "engine/base/strings.h"

using engine::SceneObject;
using engine::Transform;

void ApplyRecursively(const Ref<Transform>& t, const std::function<void(const Ref<Transform>&)>& action) {
    // Holds its own reference, so the walk keeps to this node even if the action changes the Ref
    // that was passed in.
    const Ref<Transform> node = t;
    action(node);
    // By index, because the action may add and remove children.
    for (int i = 0; i < node->ChildCount(); ++i) ApplyRecursively(node->GetChild(i), action);
}

namespace Core::Util {
namespace {

template <class Predicate>
Ref<Transform> FindInPreOrder(const Ref<Transform>& node, const Predicate& matches) {
    // The node is tested before its children, so a match higher up on the same branch wins.
    if (matches(*node)) return node;
    for (const Ref<Transform>& child : node->Children()) {
        if (Ref<Transform> found = FindInPreOrder(child, matches)) return found;
    }
    return nullptr;
}

// The comparison is strict, so on a tie the earlier holder stays. Given a node at height 2 and a
// subtree with heights 2, 5 and 5, the highest is the first 5.
template <class Beats>
Ref<Transform> FindByHeight(const Ref<Transform>& parent, Ref<Transform> best,
                            const std::vector<Ref<Transform>>& ignored, Beats beats) {
    ApplyRecursively(parent, [&](const Ref<Transform>& node) {
        // Leaves only this call of the action; the walk still goes down to the node's children.
        if (ContainsItem(ignored, node)) return;
        // With no node to beat, the first one that is not ignored is taken whatever its height.
        if (!best || beats(node->Position().y, best->Position().y)) best = node;
    });
    return best;
}

} // namespace

Ref<Transform> GetTopParent(const Ref<Transform>& child) {
    return child->Root();
}

bool IsTransformMyChild(const Ref<Transform>& parent, const Ref<Transform>& child) {
    return child != parent && child->IsChildOf(parent);
}

void AssignParent(const Ref<Transform>& child, const Ref<Transform>& parent) {
    // The false keeps the local values instead of the world ones, so position and rotation are
    // reset afterwards and the local scale remains.
    child->SetParent(parent, false);
    child->SetLocalPosition({});
    child->SetLocalRotation({});
}

Vector3 GetWorldScale(const Ref<Transform>& transform) {
    return transform->WorldScale();
}

Ref<Transform> FindChildByTag(const Ref<Transform>& parent, std::string_view tag) {
    return FindInPreOrder(parent, [&](const Transform& node) { return node.GetSceneObject()->CompareTag(tag); });
}

Ref<Transform> FindChildIgnoreCase(const Ref<Transform>& parent, std::string_view name) {
    // Lowered once, outside the predicate, since the walk may test many nodes against it.
    const std::string wanted = engine::ToLower(name);
    return FindInPreOrder(parent, [&](const Transform& node) { return engine::ToLower(node.Name()) == wanted; });
}

Ref<Transform> FindInTransformChildren(const Ref<Transform>& parent, std::string_view name) {
    if (name.empty()) return nullptr;
    // The predicate asks each node whether the name can be found from it, so the match is the
    // holder and not the wanted node. If the parent has a child Door and an earlier child A with
    // its own Door, the parent is tested first and its direct Door wins.
    const auto holder = FindInPreOrder(parent, [&](const Transform& node) { return node.Find(name) != nullptr; });
    // The walk returned the holder, so the same look-up is repeated to get the node itself.
    return holder ? holder->Find(name) : nullptr;
}

Ref<Transform> FindHighestChild(const Ref<Transform>& parent, Ref<Transform> highest,
                                const std::vector<Ref<Transform>>& ignoredTransforms) {
    return FindByHeight(parent, std::move(highest), ignoredTransforms, std::greater());
}

Ref<Transform> FindLowestChild(const Ref<Transform>& parent, Ref<Transform> lowest,
                               const std::vector<Ref<Transform>>& ignoredTransforms) {
    return FindByHeight(parent, std::move(lowest), ignoredTransforms, std::less());
}

Ref<Transform> FindFurthestChild(const Ref<Transform>& parent, Ref<Transform> furthest,
                                 const std::vector<Ref<Transform>>& ignoredTransforms) {
    return FindLowestChild(parent, std::move(furthest), ignoredTransforms);
}

void SetLayer(const Ref<SceneObject>& obj, int layer, bool recursive) {
    SetLayer(obj, layer, recursive, {});
}

void SetLayer(const Ref<SceneObject>& obj, std::string_view layerName, bool recursive) {
    SetLayer(obj, engine::Layers::FromName(layerName), recursive);
}

void SetLayer(const Ref<SceneObject>& obj, int layer, bool recursive, const std::vector<int>& untouchableLayers) {
    // Tests the layer that the object has now, before it changes. An object on layer 5 with 5 in
    // the list keeps it.
    if (!ContainsItem(untouchableLayers, obj->Layer())) obj->SetLayer(layer);
    if (!recursive) return;
    // Each child starts afresh through the three-argument form, which recurses by default and
    // passes an empty list. A protected object therefore still hands the new layer down.
    for (const Ref<Transform>& child : obj->GetTransform()->Children()) SetLayer(child->GetSceneObject(), layer);
}

} // namespace Core::Util
