#pragma once

#include <vector>

#include "core/util/kept_cast.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

// Try-forms of the component look-ups of a scene object or component: `TryGetComponentInParent(*this, menu)`. Lists
// are refilled. Unless `includeInactive` is set, the walks pass over inactive objects.

template <class T>
bool TryGetComponents(const engine::ComponentLookup& origin, std::vector<Ref<T>>& components) {
    origin.GetComponents(components);
    return !components.empty();
}

template <class T>
bool TryGetComponentInChildren(const engine::ComponentLookup& origin, bool includeInactive, Ref<T>& component) {
    component = origin.GetComponentInChildren<T>(includeInactive);
    return component != nullptr;
}

template <class T>
bool TryGetComponentInChildren(const engine::ComponentLookup& origin, Ref<T>& component) {
    return TryGetComponentInChildren(origin, false, component);
}

bool TryGetComponentInChildren(const engine::ComponentLookup& origin, const engine::Type& type, bool includeInactive,
                               Ref<engine::Component>& component);
bool TryGetComponentInChildren(const engine::ComponentLookup& origin, const engine::Type& type,
                               Ref<engine::Component>& component);

template <class T>
bool TryGetComponentsInChildren(const engine::ComponentLookup& origin, bool includeInactive,
                                std::vector<Ref<T>>& components) {
    origin.GetComponentsInChildren(includeInactive, components);
    return !components.empty();
}

template <class T>
bool TryGetComponentsInChildren(const engine::ComponentLookup& origin, std::vector<Ref<T>>& components) {
    return TryGetComponentsInChildren(origin, false, components);
}

template <class T>
bool TryGetComponentInParent(const engine::ComponentLookup& origin, Ref<T>& component) {
    component = origin.GetComponentInParent<T>();
    return component != nullptr;
}

/// `GetComponentInParent<T>()` for a look-up asked many times a frame (the unit of each collider that a shot's sweep
/// meets): the same walk, over the object and its active parents, with each component's class answered by `KeptCast`.
template <class T>
Ref<T> KeptComponentInParent(const engine::SceneObject& object) {
    const auto first = [](const engine::SceneObject& at) -> T* {
        for (const Ref<engine::Component>& component : at.Components()) {
            if (T* match = Core::Util::KeptCast<T>(component.Get())) return match;
        }
        return nullptr;
    };
    if (T* found = first(object)) return found;
    for (const engine::Transform* node = object.GetTransform()->Parent().Get(); node; node = node->Parent().Get()) {
        const engine::SceneObject& parent = *node->GetSceneObject();
        if (!parent.ActiveSelf()) continue;
        if (T* found = first(parent)) return found;
    }
    return nullptr;
}

template <class T>
bool TryGetComponentsInParent(const engine::ComponentLookup& origin, std::vector<Ref<T>>& components) {
    components = origin.GetComponentsInParent<T>();
    return !components.empty();
}

namespace Core::Util {

/// What to do when the target has a component of the class already: add another, keep it as it is, or fill it.
enum class DuplicateBehaviourMode { Duplicate = 0, UseMine = 1, UseShared = 2 };

/// The one nearest the root, among the node and its ancestors.
template <class T>
Ref<T> GetComponentInHighestParent(const Ref<engine::Transform>& transform) {
    Ref<T> highest;
    for (Ref<engine::Transform> node = transform; node; node = node->Parent()) {
        if (Ref<T> found = node->GetComponent<T>()) highest = found;
    }
    return highest;
}

/// Looks at the object, its children, its parent and its siblings, in that order and no deeper.
template <class T>
Ref<T> GetComponentInFamily(const Ref<engine::SceneObject>& obj) {
    for (const Ref<engine::Transform>& head : {obj->GetTransform(), obj->GetTransform()->Parent()}) {
        if (!head) break;
        if (Ref<T> found = head->GetComponent<T>()) return found;
        for (const Ref<engine::Transform>& child : head->Children()) {
            if (Ref<T> found = child->GetComponent<T>()) return found;
        }
    }
    return nullptr;
}

template <class T>
Ref<T> GetOrAddComponent(const Ref<engine::SceneObject>& obj) {
    const Ref<T> found = obj->GetComponent<T>();
    return found ? found : obj->AddComponent<T>();
}

/// A new one goes on the object itself.
template <class T>
Ref<T> GetOrAddComponentInChildren(const Ref<engine::SceneObject>& obj) {
    const Ref<T> found = obj->GetComponentInChildren<T>();
    return found ? found : obj->AddComponent<T>();
}

/// Gives the owner a component like `behaviour`. Only public fields are copied, which are taken to be the registered
/// ones with no "m_" in front; references in them are shared. Empty when the class cannot be added.
Ref<engine::Component> DuplicateBehaviour(const Ref<engine::SceneObject>& owner,
                                          const Ref<engine::Component>& behaviour,
                                          DuplicateBehaviourMode allowDuplicates = DuplicateBehaviourMode::Duplicate);
/// Does so for each of the game's own behaviours on `copyFrom`.
void DuplicateBehaviours(const Ref<engine::SceneObject>& copyTo, const Ref<engine::SceneObject>& copyFrom,
                         DuplicateBehaviourMode allowDuplicates = DuplicateBehaviourMode::Duplicate);

/// Always makes a new component, or else gives none.
template <class T>
Ref<T> CopyBehaviour(const Ref<T>& from, const Ref<engine::SceneObject>& to, bool allowDuplicates = true) {
    if (!allowDuplicates && to->GetComponent(from->GetType())) return nullptr;
    return Cast<T>(DuplicateBehaviour(to, from));
}

} // namespace Core::Util
