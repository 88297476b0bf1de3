/*
 * Finds components by a class known only at run time, and copies behaviours between objects
 * through reflection. DuplicateBehaviours filters the source's behaviours and passes each to
 * DuplicateBehaviour, which picks or adds a target and then fills its public fields.
 */
#include "core/util/scene/component_util.h"

#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/behaviour.h"

using engine::Component;
using engine::SceneObject;

QUOR_ENUM(Core::Util::DuplicateBehaviourMode, Duplicate, UseMine, UseShared);

bool TryGetComponentInChildren(const engine::ComponentLookup& origin, const engine::Type& type, bool includeInactive,
                               Ref<Component>& component) {
    // Gathers every component and filters afterwards, because the class is a run-time value and
    // cannot be a template argument.
    const auto all = origin.GetComponentsInChildren<Component>(includeInactive);
    const auto found = std::ranges::find_if(all, [&](const Ref<Component>& each) { return each->GetType().IsA(type); });
    // With no match the output is set to null, so an old value does not survive a failed search.
    component = found == all.end() ? nullptr : *found;
    return found != all.end();
}

bool TryGetComponentInChildren(const engine::ComponentLookup& origin, const engine::Type& type,
                               Ref<Component>& component) {
    return TryGetComponentInChildren(origin, type, false, component);
}

namespace Core::Util {
namespace {

void CopyPublicFields(const Component& from, Component& to) {
    for (const engine::Field* field : from.GetType().Fields()) {
        if (field->Name().starts_with("m_")) continue;
        // The field comes from the source's class but is applied to both objects, so the target
        // must have that class's fields too.
        field->Of(engine::Value::Of(to)).Assign(field->Of(engine::Value::Of(from)));
    }
}

bool IsBuiltIn(const Component& component) {
    return component.GetType().FullName().starts_with("engine.");
}

} // namespace

Ref<Component> DuplicateBehaviour(const Ref<SceneObject>& owner, const Ref<Component>& behaviour,
                                  DuplicateBehaviourMode allowDuplicates) {
    if (!owner || !behaviour) {
        engine::Log::Error(owner ? "Core.Util.DuplicateBehaviour() Behaviour is null"
                                 : "Core.Util.DuplicateBehaviour() Owner is null");
        return nullptr;
    }
    const engine::Type& type = behaviour->GetType();
    Ref<Component> target = owner->GetComponent(type);
    // A missing component is added in every mode. An existing one leads to a second with
    // Duplicate, is returned untouched with UseMine, and is overwritten with UseShared.
    if (!target || allowDuplicates == DuplicateBehaviourMode::Duplicate) {
        if (!type.CanCreate() || type.IsA<engine::Transform>()) return nullptr;
        target = owner->AddComponent(type);
    } else if (allowDuplicates != DuplicateBehaviourMode::UseShared) {
        return allowDuplicates == DuplicateBehaviourMode::UseMine ? target : nullptr;
    }
    CopyPublicFields(*behaviour, *target);
    return target;
}

void DuplicateBehaviours(const Ref<SceneObject>& copyTo, const Ref<SceneObject>& copyFrom,
                         DuplicateBehaviourMode allowDuplicates) {
    for (const auto& behaviour : copyFrom->GetComponents<engine::Behaviour>()) {
        // The result is dropped, so a behaviour that cannot be added does not stop the ones after
        // it.
        if (behaviour && !IsBuiltIn(*behaviour)) DuplicateBehaviour(copyTo, behaviour, allowDuplicates);
    }
}

} // namespace Core::Util
