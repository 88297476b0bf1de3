/*
 * Walks scene objects for the look-ups and offers each component to a visitor, which returns true
 * to stop. The scope picks the walk, and the origin comes from the object or component that was
 * asked.
 */
#include "engine/scene/component_lookup.h"

#include "engine/scene/transform.h"

namespace engine {

namespace {

using Visitor = bool (*)(Object&, void*);

bool SearchSelf(const SceneObject& object, Visitor visit, void* context) {
    for (const Ref<Component>& component : object.Components()) {
        if (visit(*component, context)) return true;
    }
    return false;
}

/// Only the objects' own flags count, so that a dormant template or a hidden panel can be searched too.
bool SearchChildren(const SceneObject& object, bool includeInactive, Visitor visit, void* context) {
    // No flag is checked here, so the object where the search starts takes part even when it is
    // inactive.
    if (SearchSelf(object, visit, context)) return true;
    for (const Ref<Transform>& transform : object.GetTransform()->Children()) {
        const SceneObject& child = *transform->GetSceneObject();
        // An inactive child hides its whole subtree, including objects below it whose own flag is
        // on.
        if ((includeInactive || child.ActiveSelf()) && SearchChildren(child, includeInactive, visit, context)) {
            return true;
        }
    }
    return false;
}

void SearchParents(const SceneObject& object, bool includeInactive, Visitor visit, void* context) {
    if (SearchSelf(object, visit, context)) return;
    for (const Transform* node = object.GetTransform()->Parent().Get(); node; node = node->Parent().Get()) {
        const SceneObject& parent = *node->GetSceneObject();
        // An inactive ancestor is passed over but does not end the climb: with an inactive parent
        // and an active grandparent, the grandparent is still searched.
        if ((includeInactive || parent.ActiveSelf()) && SearchSelf(parent, visit, context)) return;
    }
}

} // namespace

void ComponentLookup::Search(Scope scope, bool includeInactive, Visitor visit, void* context) const {
    switch (scope) {
        case Scope::Self: SearchSelf(LookupOrigin(), visit, context); break;
        case Scope::Children: SearchChildren(LookupOrigin(), includeInactive, visit, context); break;
        case Scope::Parents: SearchParents(LookupOrigin(), includeInactive, visit, context); break;
    }
}

Ref<Component> ComponentLookup::GetComponent(const Type& type) const {
    for (const Ref<Component>& component : LookupOrigin().Components()) {
        // Derived classes match too, and the first in component order wins.
        if (component->GetType().IsA(type)) return component;
    }
    return nullptr;
}

} // namespace engine
