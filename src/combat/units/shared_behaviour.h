#pragma once

#include <vector>

#include "act/hosts/shared_components.h"
#include "combat/units/unit_hooks.h"
#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Type;
} // namespace engine

/// Lets the optional parts of a unit's template share one look-up of components. The parts are instantiated under
/// the unit when it is created, and a type's first match is remembered.
class SharedBehaviour : public engine::Behaviour, public IInitializeUnit, public ISharedComponents {
    QUOR_TYPE(SharedBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;

    /// Adds one to this object, and initialises it at once when it takes the unit hook.
    Ref<engine::Component> AddSharedComponent(const engine::Type& type);
    /// The cached one, then the first of the shared components, then one in the object's family. A miss is not
    /// remembered.
    Ref<engine::Component> GetSharedComponent(const engine::Type& type) override;
    Ref<engine::Component> GetOrAddSharedComponent(const engine::Type& type) override;
    const std::vector<Ref<engine::Component>>& Components() const { return m_Components; }

    /// Through the object's `SharedBehaviour` when it has one (see `SharedComponents`).
    template <class T>
    static Ref<T> GetComponent(engine::SceneObject& object) {
        return SharedComponents::Get<T>(object);
    }
    template <class T>
    static Ref<T> GetOrAddComponent(engine::SceneObject& object) {
        return SharedComponents::GetOrAdd<T>(object);
    }

private:
    void Awake() override;
    Ref<engine::Component> FindInFamily(const engine::Type& type) const;

    std::vector<Ref<engine::SceneObject>> m_SharedPrefabs;
    std::vector<Ref<engine::SceneObject>> m_Instances;
    OrderedMap<const engine::Type*, Ref<engine::Component>> m_ComponentDict;
    std::vector<Ref<engine::Component>> m_Components;
    Ref<CombatUnit> m_Unit;
};
