#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/type.h"
#include "engine/scene/component_lookup.h"
#include "engine/scene/engine_object.h"

namespace engine {

class Behaviour;
class Scene;

/// A node of a scene: a name, a transform and components. Its scene or its parent keeps it until it is destroyed.
///
/// A tree that is in no scene is dormant, and none of its callbacks run. Templates stay dormant; a loader builds a
/// dormant tree, sets its fields, and wakes it with `Scene::Add` or by giving it a parent that is in a scene.
class SceneObject final : public EngineObject, public ComponentLookup {
public:
    /// An active root of the active scene, with a plain `Transform`.
    static Ref<SceneObject> Create(std::string name);
    /// With a transform of the same class as the parent's.
    static Ref<SceneObject> Create(std::string name, const Ref<Transform>& parent);
    static Ref<SceneObject> Create(std::string name, const Type& transformType);
    static Ref<SceneObject> CreateDormant(std::string name, const Type& transformType);

    /// The first active object of the loaded scenes with that name, or whose path ends in that "a/b" path.
    static Ref<SceneObject> Find(std::string_view path);
    static Ref<SceneObject> FindWithTag(std::string_view tag);

    const Ref<Transform>& GetTransform() const { return m_Transform; }
    /// Empty while dormant.
    Ref<Scene> GetScene() const;
    /// The names from its root down, joined by '/'.
    std::string Path() const;

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int Layer() const { return m_Layer; }
    /// 0 to 31; anything else throws.
    void SetLayer(int layer);
    /// Grows whenever an object's layer changes, so that what keeps layers elsewhere knows when to read them again.
    static uint64_t LayerStamp();

    /// On an active object the component's `Awake` and `OnEnable` run before this returns.
    template <class T>
    Ref<T> AddComponent() {
        Ref<T> component = New<T>();
        Attach(component);
        return component;
    }
    Ref<Component> AddComponent(const Type& type);
    /// The first component of type `T`, added when there is none.
    template <class T>
    Ref<T> GetOrAddComponent() {
        if (Ref<T> component = GetComponent<T>()) return component;
        return AddComponent<T>();
    }
    /// The transform first, then in the order they were added.
    const std::vector<Ref<Component>>& Components() const { return m_Components; }
    /// Grows whenever a component is added to this object or leaves it, so that what keeps some of its components
    /// knows when to look again.
    uint32_t ComponentsStamp() const { return m_ComponentsStamp; }

private:
    friend class Behaviour;
    friend class Component;
    friend class Scene;
    friend class Transform;

    struct ActivationList;
    /// The components that hear of a walk's change, each with its object, whose flag they are told.
    using Hearers = std::vector<std::pair<Component*, const SceneObject*>>;

    SceneObject();
    ~SceneObject() override;

    std::string& NameStorage() override { return m_Name; }
    const SceneObject& LookupOrigin() const override { return *this; }
    void OnDoomed() override { RefreshActivation(); }
    void TearDown() override;

    void Attach(const Ref<Component>& component);
    void RefreshActivation();
    /// `placeIsActive`: its parent is active in the hierarchy, or, for a root, it is in a scene.
    void UpdateActiveFlags(bool placeIsActive, Hearers& changed);
    /// The tree's kept walk, made or brought up to date, when walks start here often enough for it to pay; else null.
    ActivationList* KeptActivationList();
    /// Its components or children changed: the kept walks of this object and of those above it are out of date.
    void TreeChanged();
    void LeaveScene();

    // The transform keeps these in step with its own list of children.
    void ChildAdded(SceneObject& child);
    void ChildRemoved(SceneObject& child);
    void ChildMoved(size_t from, size_t to);

    // What the activation walk reads of each object lies together at its front, so that a walk through a tree reads
    // a line or two of each object and nothing of its transform.
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    /// The transform is of a class of its own, which hears of activation (`Transform::OnActiveChanged`).
    bool m_TransformHearsActivation = false;
    /// Activation walks that started here since its tree last changed, up to the count at which the walk is kept.
    uint8_t m_WalksSinceChange = 0;
    int m_Layer = 0;
    uint32_t m_ComponentsStamp = 0;
    /// The scene object of the transform's parent, kept with the list of children (`ChildAdded`, `ChildRemoved`), so
    /// that a walk that starts here learns whether its place is active from this line and the parent's, and reads
    /// nothing of the transform, whose link to its parent lies with what only a change of the tree reads.
    SceneObject* m_ParentObject = nullptr;
    Ref<Transform> m_Transform;
    std::vector<Ref<Component>> m_Components;
    /// The scene objects of the transform's children, in their order. The pointers are safe: the transform's list
    /// keeps each child, and a child leaves both lists at once.
    std::vector<SceneObject*> m_ChildObjects;
    /// Set on roots only.
    Weak<Scene> m_Scene;
    /// The walk of its tree laid out flat, kept while the tree does not change, for an object whose tree is walked
    /// again and again from here (a pooled clone at each spawn and stop).
    std::unique_ptr<ActivationList> m_ActivationList;
    std::string m_Name;
    std::string m_Tag = "Untagged";
};

/// Makes the object's whole tree outlive scene loads.
void KeepAcrossScenes(const Ref<SceneObject>& object);

/// The names of the 32 layers.
namespace Layers {
/// -1 for an unknown name.
int FromName(std::string_view name);
std::string_view Name(int layer);
} // namespace Layers

} // namespace engine
