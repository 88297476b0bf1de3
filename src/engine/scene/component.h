#pragma once

#include "engine/scene/scene_object.h"

namespace engine {

/// A part of a scene object. Make one with `SceneObject::AddComponent`, and derive from `Behaviour` for callbacks.
class Component : public EngineObject, public ComponentLookup {
public:
    /// Empty during the constructor.
    const Ref<SceneObject>& GetSceneObject() const { return m_SceneObject; }
    const Ref<Transform>& GetTransform() const { return m_SceneObject->GetTransform(); }

private:
    friend class Behaviour;
    friend class SceneObject;
    friend class Transform;

    std::string& NameStorage() final { return m_SceneObject->m_Name; }
    const SceneObject& LookupOrigin() const final { return *m_SceneObject; }
    void TearDown() override;

    /// Its scene object has become active or inactive in the hierarchy; `active` is what it is now.
    virtual void OnHierarchyActivation(bool active) {}

    Ref<SceneObject> m_SceneObject;
};

} // namespace engine
