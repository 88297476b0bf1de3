#pragma once

#include "engine/scene/behaviour.h"

/// One look-up of components that the parts of a scene object's family share, as the parts of a unit do. A component
/// that offers it stands for its object when the act graphs find or add their stores and hosts, so that every part
/// of the family reaches the same ones.
class ISharedComponents : public virtual Object {
public:
    /// The first of the shared components of that type, or none.
    virtual Ref<engine::Component> GetSharedComponent(const engine::Type& type) = 0;
    /// That one, or one that it adds.
    virtual Ref<engine::Component> GetOrAddSharedComponent(const engine::Type& type) = 0;
};

namespace SharedComponents {

/// Through the object's `ISharedComponents` when it has one, else among the object's own components.
Ref<engine::Component> Get(engine::SceneObject& object, const engine::Type& type);
/// The same, and one is added where none is found.
Ref<engine::Component> GetOrAdd(engine::SceneObject& object, const engine::Type& type);

template <class T>
Ref<T> Get(engine::SceneObject& object) {
    return Cast<T>(Get(object, TypeOf<T>()));
}
template <class T>
Ref<T> GetOrAdd(engine::SceneObject& object) {
    return Cast<T>(GetOrAdd(object, TypeOf<T>()));
}

} // namespace SharedComponents
