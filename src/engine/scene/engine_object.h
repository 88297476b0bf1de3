#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace engine {

/// A scene object, component or asset: something with a name that can be destroyed while it is still referred to.
/// Once destroyed it tests false and keeps its identity and its fields.
class EngineObject : public virtual Object {
public:
    /// A component has the name of its scene object.
    const std::string& Name() const { return const_cast<EngineObject*>(this)->NameStorage(); }
    void SetName(std::string name) { NameStorage() = std::move(name); }

protected:
    /// True from `Destroy` on.
    bool IsDoomed() const { return m_Doomed; }

private:
    friend class Behaviour;
    friend class Component;
    friend class Destruction;
    friend class SceneObject;
    friend class UpdateLists;

    virtual std::string& NameStorage() = 0;
    /// It has just been doomed, and stops working.
    virtual void OnDoomed() {}
    /// Its last call; it still tests true.
    virtual void TearDown() = 0;

    bool m_Doomed = false;
    bool m_TearingDown = false;
    /// A behaviour's state of activation (`Behaviour::Flag`), and what switching it on reads besides. They lie in what
    /// would otherwise be padding, beside the two flags above and the class: an activation walk reads these of each
    /// component that it passes, and in the first 16 bytes of the object they share one cache line wherever the heap
    /// put it. Only `Behaviour` uses them.
    uint8_t m_BehaviourFlags = 0;
    bool m_EnabledSelf = true;
    /// The phases that it left for good, and those that it left until it is switched on again (`Behaviour::Phase`).
    uint8_t m_SkippedPhases = 0;
    uint8_t m_PausedPhases = 0;
};

/// Disables at once and destroys at the end of the frame. Does nothing for an empty or destroyed object.
void Destroy(const Ref<EngineObject>& object);
/// `Destroy`, after so much scaled time.
void Destroy(const Ref<EngineObject>& object, float delaySeconds);
void DestroyImmediate(const Ref<EngineObject>& object);

/// A copy of a scene object with all below it, of a component's scene object (giving the component's copy), or of an
/// asset. Registered fields are copied, and references into the original lead into the copy.
Ref<EngineObject> InstantiateObject(const EngineObject& original, const Ref<class Transform>& parent,
                                    bool keepWorldPose);

/// The same for a scene object or component, whose copy stands at that world position and rotation before it wakes:
/// its first callbacks already see where it stands.
Ref<EngineObject> InstantiateObjectAt(const EngineObject& original, Vector3 position, Quaternion rotation,
                                      const Ref<class Transform>& parent);

template <class T>
Ref<T> Instantiate(const Ref<T>& original, const Ref<Transform>& parent = nullptr, bool keepWorldPose = false) {
    return Cast<T>(InstantiateObject(*original, parent, keepWorldPose));
}

template <class T>
Ref<T> Instantiate(const Ref<T>& original, Vector3 position, Quaternion rotation, const Ref<Transform>& parent) {
    return Cast<T>(InstantiateObjectAt(*original, position, rotation, parent));
}

} // namespace engine

using engine::Destroy;
using engine::DestroyImmediate;
using engine::Instantiate;
