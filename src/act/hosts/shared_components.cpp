/*
 * Finds or adds a component either through the object's `ISharedComponents` or, without one, on
 * the object itself.
 */
#include "act/hosts/shared_components.h"

#include "engine/scene/scene_object.h"

namespace SharedComponents {

Ref<engine::Component> Get(engine::SceneObject& object, const engine::Type& type) {
    if (const Ref<ISharedComponents> shared = object.GetComponent<ISharedComponents>()) {
        // The shared answer is final: when it is none, the object's own components aren't
        // searched.
        return shared->GetSharedComponent(type);
    }
    return object.GetComponent(type);
}

Ref<engine::Component> GetOrAdd(engine::SceneObject& object, const engine::Type& type) {
    if (const Ref<ISharedComponents> shared = object.GetComponent<ISharedComponents>()) {
        return shared->GetOrAddSharedComponent(type);
    }
    // Looking first keeps repeated calls on one component.
    const Ref<engine::Component> found = object.GetComponent(type);
    return found ? found : object.AddComponent(type);
}

} // namespace SharedComponents
