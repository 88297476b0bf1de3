/*
 * Gathers the components of this object and of the prefabs instantiated beneath it into one list,
 * and answers look-ups by type from it. `Awake` must run first, since it builds the list that
 * `GetSharedComponent` searches. `OnInitializeUnit` then supplies the unit, which components added
 * later need for their own hook. A look-up goes through the dictionary, the list and the nearby
 * transforms in turn, and a hit in either of the last two is stored.
 */
#include "combat/units/shared_behaviour.h"

#include "combat/units/combat_unit.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "game/game_util.h"

using engine::Component;
using engine::Type;

QUOR_REGISTER(SharedBehaviour) {
    QUOR_FIELDS(m_SharedPrefabs);
}

namespace {

bool IsA(const Ref<Component>& component, const Type& type) {
    return component && component->GetType().IsA(type);
}

} // namespace

void SharedBehaviour::Awake() {
    m_Instances.clear();
    m_Instances.reserve(m_SharedPrefabs.size());
    // The object's own components go in before those of the prefabs, so they win when both hold a
    // match for a type.
    m_Components = GetSceneObject()->Components();
    for (const Ref<engine::SceneObject>& prefab : m_SharedPrefabs) {
        const Ref<engine::SceneObject> instance = prefab ? Instantiate(prefab, GetTransform()) : nullptr;
        // A null prefab still takes a slot, because `OnInitializeUnit` pairs instances with
        // prefabs by index.
        m_Instances.push_back(instance);
        if (!instance) continue;
        const auto& components = instance->Components();
        m_Components.insert(m_Components.end(), components.begin(), components.end());
    }
    m_ComponentDict.reserve(m_Components.size());
}

void SharedBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    for (size_t i = 0; i < m_Instances.size(); ++i) {
        if (m_Instances[i] && m_SharedPrefabs[i]) {
            m_Instances[i]->SetName(Concat(m_SharedPrefabs[i]->Name(), "_", GameUtil::UnitIDToString(unit.GetID())));
        }
    }
}

Ref<Component> SharedBehaviour::AddSharedComponent(const Type& type) {
    const Ref<Component> component = GetSceneObject()->AddComponent(type);
    // `try_emplace` keeps an entry that exists, so adding a second component of a type does not
    // change which one look-ups give.
    m_ComponentDict.try_emplace(&type, component);
    m_Components.push_back(component);
    if (const Ref<IInitializeUnit> hook = Cast<IInitializeUnit>(component); hook && m_Unit) {
        hook->OnInitializeUnit(*m_Unit);
    }
    return component;
}

Ref<Component> SharedBehaviour::GetSharedComponent(const Type& type) {
    if (const Ref<Component>* cached = FindValue(m_ComponentDict, &type)) {
        return IsA(*cached, type) ? *cached : nullptr;
    }
    for (const Ref<Component>& component : m_Components) {
        if (!IsA(component, type)) continue;
        m_ComponentDict.emplace(&type, component);
        return component;
    }
    const Ref<Component> found = FindInFamily(type);
    if (!found) return nullptr;
    // Listing the find lets a later request for one of its base types match it without another
    // family search.
    m_Components.push_back(found);
    m_ComponentDict.emplace(&type, found);
    return found;
}

Ref<Component> SharedBehaviour::GetOrAddSharedComponent(const Type& type) {
    const Ref<Component> found = GetSharedComponent(type);
    return found ? found : AddSharedComponent(type);
}

// Searches this object, its direct children, its parent and then the parent's direct children;
// grandchildren are not reached.
Ref<Component> SharedBehaviour::FindInFamily(const Type& type) const {
    for (const Ref<engine::Transform>& head : {GetTransform(), GetTransform()->Parent()}) {
        if (!head) break;
        if (Ref<Component> found = head->GetComponent(type)) return found;
        for (const Ref<engine::Transform>& child : head->Children()) {
            if (Ref<Component> found = child->GetComponent(type)) return found;
        }
    }
    return nullptr;
}
