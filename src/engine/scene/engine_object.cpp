/*
 * Destroys engine objects in stages and makes copies of them. `Destroy` dooms an object at once
 * and queues it, `Destruction::Run` tears down what is queued or due, and `DropDestroyed` later
 * lets go of the references kept here, so an object outlives its teardown. Copying a scene object
 * builds a dormant tree and maps each original to its twin, then copies the fields, sets the pose
 * and only then joins a parent or the active scene. Assets are cloned without any of that placing.
 */
#include "engine/scene/engine_object.h"

#include "engine/base/exception.h"
#include "engine/base/guarded.h"
#include "engine/reflect/cloner.h"
#include "engine/reflect/register.h"
#include "engine/scene/asset.h"
#include "engine/scene/frame_work.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

namespace engine {

namespace {

struct DelayedDestruction {
    Ref<EngineObject> Target;
    double Due;
};

constinit std::vector<Ref<EngineObject>> s_Doomed;
constinit std::vector<DelayedDestruction> s_Delayed;
constinit std::vector<Ref<EngineObject>> s_Destroyed;

using ComponentPairs = std::vector<std::pair<const Component*, Component*>>;

/// Makes the dormant copy of a tree. Fields come afterwards, when every reference has its counterpart.
Ref<SceneObject> CopyStructure(const SceneObject& original, Cloner& cloner, ComponentPairs& components) {
    const Ref<SceneObject> copy = SceneObject::CreateDormant(original.Name(), original.GetTransform()->GetType());
    copy->SetActive(original.ActiveSelf());
    copy->SetTag(original.Tag());
    copy->SetLayer(original.Layer());
    cloner.Map(original, copy);

    for (const Ref<Component>& component : original.Components()) {
        // The new scene object already has its transform, so that one is paired with the
        // original's instead of being added a second time.
        const Ref<Component> twin = component == original.GetTransform() ? Ref<Component>(copy->GetTransform())
                                                                         : copy->AddComponent(component->GetType());
        cloner.Map(*component, twin);
        components.emplace_back(component.Get(), twin.Get());
    }
    for (const Ref<Transform>& child : original.GetTransform()->Children()) {
        const Ref<SceneObject> childCopy = CopyStructure(*child->GetSceneObject(), cloner, components);
        childCopy->GetTransform()->SetParent(copy->GetTransform(), false);
    }
    return copy;
}

} // namespace

void Destruction::Doom(const Ref<EngineObject>& object) {
    // The flag is set before the call, so `OnDoomed` runs once however often the object is
    // destroyed, even from within its own callback.
    if (!std::exchange(object->m_Doomed, true)) object->OnDoomed();
}

void Destruction::Finish(const Ref<EngineObject>& object) {
    Doom(object);
    // Guards against a second teardown, such as when `TearDown` itself destroys the object again.
    if (std::exchange(object->m_TearingDown, true)) return;
    RunGuarded([&] { object->TearDown(); });
    object->MarkDestroyed();
    // Keeps the object alive until `DropDestroyed`, since callers further up may still be using
    // it.
    s_Destroyed.push_back(object);
}

void Destruction::Run() {
    for (size_t i = 0; i < s_Delayed.size(); ++i) {
        // A delay of 2 seconds asked for at 10 is due at 12, and the first run at or after that
        // takes it. The target is moved out of the list first, because callbacks may append to the
        // list and reallocate it. It lands in `s_Doomed`, so the loop below finishes it in this
        // same run.
        if (s_Delayed[i].Due <= Time::Elapsed()) Destroy(std::exchange(s_Delayed[i].Target, nullptr));
    }
    // Entries emptied above go, and so do those whose target was destroyed in some other way, as
    // it tests false.
    std::erase_if(s_Delayed, [](const DelayedDestruction& delayed) { return !delayed.Target; });

    // Indexed, with the size read anew each time, because a teardown may doom more objects; these
    // are finished in this run too.
    for (size_t i = 0; i < s_Doomed.size(); ++i) DestroyImmediate(s_Doomed[i]);
    s_Doomed.clear();
}

void Destruction::DropDestroyed() {
    // A destructor may destroy more.
    while (!s_Destroyed.empty()) {
        // Moved out before the pop, so the destructor runs at the end of the iteration, when the
        // list is ready to take new entries.
        const Ref<EngineObject> last = std::move(s_Destroyed.back());
        s_Destroyed.pop_back();
    }
}

void Destroy(const Ref<EngineObject>& object) {
    if (!object) return;
    if (Is<Transform>(object)) return Log::Error("A transform is destroyed only with its scene object");
    // The caller's reference may be a field or list element that `OnDoomed` clears, so a copy is
    // held throughout.
    const Ref<EngineObject> kept = object;
    s_Doomed.push_back(kept);
    Destruction::Doom(kept);
}

void Destroy(const Ref<EngineObject>& object, float delaySeconds) {
    if (delaySeconds > 0) {
        s_Delayed.push_back({object, Time::Elapsed() + delaySeconds});
    } else {
        Destroy(object);
    }
}

void DestroyImmediate(const Ref<EngineObject>& object) {
    if (!object) return;
    if (Is<Transform>(object)) return Log::Error("A transform is destroyed only with its scene object");
    // The copy matters when `Run` passes an element of `s_Doomed`, which may move while the
    // teardown adds to that list.
    Destruction::Finish(Ref<EngineObject>(object));
}

namespace {

/// Where a copy is to stand, in the world.
struct Placement {
    Vector3 Position;
    Quaternion Rotation;
};

Ref<EngineObject> Copy(const EngineObject& original, const Ref<Transform>& parent, bool keepWorldPose,
                       const Placement* placement) {
    Cloner cloner;
    const auto* component = dynamic_cast<const Component*>(&original);
    const SceneObject& root = component ? *component->GetSceneObject() : dynamic_cast<const SceneObject&>(original);
    ComponentPairs components;
    const Ref<SceneObject> copy = CopyStructure(root, cloner, components);
    Ref<EngineObject> result = copy;
    for (const auto& [from, to] : components) {
        cloner.CopyFields(*from, *to);
        // When a scene object was given, `component` is null and matches nothing, so the result
        // stays the root copy.
        if (from == component) result = to;
    }

    if (placement) {
        // Not yet in any scene, the copy's own pose is its pose in the world, and parenting keeps it.
        copy->GetTransform()->SetPositionAndRotation(placement->Position, placement->Rotation);
        keepWorldPose = true;
    } else if (root.GetTransform()->Parent() && (keepWorldPose || !parent)) {
        // The fields brought over a pose relative to the old parent. For an original at x = 1
        // under an unrotated, unscaled parent at x = 5, a copy without a parent is put at x = 6,
        // while one given a new parent without `keepWorldPose` stays at 1 relative to it.
        copy->GetTransform()->SetPositionAndRotation(root.GetTransform()->Position(), root.GetTransform()->Rotation());
    }
    if (parent) {
        copy->GetTransform()->SetParent(parent, keepWorldPose);
    } else {
        // Joining comes last, as it can wake the copy, whose callbacks then find its fields and
        // pose set.
        Scene::Active()->Add(copy);
    }
    return result;
}

} // namespace

Ref<EngineObject> InstantiateObject(const EngineObject& original, const Ref<Transform>& parent, bool keepWorldPose) {
    if (original.IsDestroyed()) throw ArgumentException("Cannot instantiate the destroyed '" + original.Name() + "'");
    // For an asset, `parent` and `keepWorldPose` are ignored.
    if (const auto* asset = dynamic_cast<const Asset*>(&original)) {
        Cloner cloner;
        const Ref<Asset> copy = Cast<Asset>(cloner.Clone(*asset));
        copy->SetName(asset->Name());
        copy->CopyUnregisteredState(*asset);
        copy->OnLoaded();
        return copy;
    }
    return Copy(original, parent, keepWorldPose, nullptr);
}

Ref<EngineObject> InstantiateObjectAt(const EngineObject& original, Vector3 position, Quaternion rotation,
                                      const Ref<Transform>& parent) {
    if (original.IsDestroyed()) throw ArgumentException("Cannot instantiate the destroyed '" + original.Name() + "'");
    if (dynamic_cast<const Asset*>(&original))
        throw ArgumentException("An asset has no place: '" + original.Name() + "'");
    const Placement placement{position, rotation};
    return Copy(original, parent, true, &placement);
}

} // namespace engine

QUOR_REGISTER(engine::EngineObject) {
    type.Mark(engine::ByReference{});
}

QUOR_REGISTER(engine::Asset) {
    type.Abstract();
}

QUOR_REGISTER(engine::DataAsset) {
    type.Abstract();
}
