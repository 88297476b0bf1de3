/*
 * Looks up a scene component by type and makes a lasting one when none matches.
 */
#include "core/services/singleton.h"

#include "engine/scene/scene.h"

Ref<Object> MonoSingletonBase::FindOrCreate(const engine::Type& type) {
    for (const Ref<MonoSingletonBase>& candidate : engine::FindObjectsOfType<MonoSingletonBase>()) {
        // An instance of a subclass also counts.
        if (candidate->GetType().IsA(type)) return candidate;
    }
    const Ref<engine::SceneObject> host = engine::SceneObject::Create(type.Name());
    engine::KeepAcrossScenes(host);
    return host->AddComponent(type);
}
