#pragma once

#include <span>

#include "engine/base/event.h"
#include "engine/scene/scene_object.h"

namespace engine {

/// A named set of root objects that are loaded and unloaded together.
class Scene final : public virtual Object {
public:
    /// A new, empty scene beside those that are loaded.
    static Ref<Scene> Create(std::string name);
    /// In the order of loading, without the persistent one.
    static const std::vector<Ref<Scene>>& Loaded();
    static Ref<Scene> Find(std::string_view name);
    /// Where new root objects go. When no scene is loaded, this makes an unnamed one.
    static Ref<Scene> Active();
    static void SetActive(const Ref<Scene>& scene);
    /// Holds what outlives scene loads.
    static Ref<Scene> Persistent();
    static void UnloadAll();
    /// The roots of the loaded scenes, then those of the persistent one.
    static std::vector<Ref<SceneObject>> AllRoots();

    static Event<Ref<Scene>>& Unloaded();

    const std::string& Name() const { return m_Name; }
    const std::vector<Ref<SceneObject>>& Roots() const { return m_Roots; }

    /// Makes the objects roots of this scene. Dormant ones wake, once all of them are in.
    void Add(std::span<const Ref<SceneObject>> objects);
    void Add(const Ref<SceneObject>& object) { Add(std::span(&object, 1)); }
    /// Destroys its objects at once. The scene tests false from then on.
    void Unload();

private:
    friend class SceneObject;

    explicit Scene(std::string name) : m_Name(std::move(name)) {}

    std::string m_Name;
    std::vector<Ref<SceneObject>> m_Roots;
};

/// Searches every loaded scene, so keep it out of per-frame code.
template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) {
    std::vector<Ref<T>> all;
    for (const Ref<SceneObject>& root : Scene::AllRoots()) {
        if (!includeInactive && !root->ActiveSelf()) continue;
        for (Ref<T>& component : root->GetComponentsInChildren<T>(includeInactive)) all.push_back(std::move(component));
    }
    return all;
}

template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false) {
    const std::vector<Ref<T>> all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

} // namespace engine
