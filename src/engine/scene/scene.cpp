/*
 * Keeps the loaded scenes in load order, the active one, and a persistent scene outside that list.
 * Adding objects moves them all in before it wakes them. Unloading takes the scene off the list,
 * destroys its roots until none is left, then marks it destroyed and raises Unloaded.
 */
#include "engine/scene/scene.h"

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/scene/frame_work.h"

namespace engine {

namespace {

constinit std::vector<Ref<Scene>> s_Loaded;
constinit Ref<Scene> s_Active;

} // namespace

Ref<Scene> Scene::Create(std::string name) {
    return s_Loaded.emplace_back(Ref<Scene>::Adopt(new Scene(std::move(name))));
}

const std::vector<Ref<Scene>>& Scene::Loaded() {
    return s_Loaded;
}

Ref<Scene> Scene::Find(std::string_view name) {
    const auto found = std::ranges::find(s_Loaded, name, [](const Ref<Scene>& scene) { return scene->Name(); });
    return found == s_Loaded.end() ? nullptr : *found;
}

Ref<Scene> Scene::Active() {
    // Unloading the active scene clears s_Active, and the scene loaded longest takes its place
    // here.
    if (!s_Active) s_Active = s_Loaded.empty() ? Create("") : s_Loaded.front();
    return s_Active;
}

void Scene::SetActive(const Ref<Scene>& scene) {
    s_Active = scene;
}

Ref<Scene> Scene::Persistent() {
    // Not entered in s_Loaded, so Unload returns at its first test and leaves this scene alone.
    static const auto scene = Ref<Scene>::Adopt(new Scene("Persistent"));
    return scene;
}

void Scene::UnloadAll() {
    // Walks a copy because Unload takes scenes out of s_Loaded; one that a callback creates
    // meanwhile stays loaded.
    for (const Ref<Scene>& scene : std::vector(s_Loaded)) scene->Unload();
}

std::vector<Ref<SceneObject>> Scene::AllRoots() {
    std::vector<Ref<SceneObject>> roots;
    for (const Ref<Scene>& scene : s_Loaded) roots.insert(roots.end(), scene->m_Roots.begin(), scene->m_Roots.end());
    const auto& persistent = Persistent()->m_Roots;
    roots.insert(roots.end(), persistent.begin(), persistent.end());
    return roots;
}

Event<Ref<Scene>>& Scene::Unloaded() {
    static Event<Ref<Scene>> event;
    return event;
}

void Scene::Add(std::span<const Ref<SceneObject>> objects) {
    if (IsDestroyed()) throw InvalidOperationException("The scene '" + m_Name + "' has been unloaded");
    // Copied because the span may view another scene's m_Roots, which LeaveScene shrinks.
    const std::vector<Ref<SceneObject>> added(objects.begin(), objects.end());
    for (const Ref<SceneObject>& object : added) {
        if (!object || object->m_Scene == this) continue;
        object->GetTransform()->SetParent(nullptr);
        object->LeaveScene();
        object->m_Scene = this;
        m_Roots.push_back(object);
    }
    for (const Ref<SceneObject>& object : added) {
        if (object) object->RefreshActivation();
    }
}

void Scene::Unload() {
    const Ref<Scene> self = this;
    if (!RemoveFirst(s_Loaded, self)) return;
    if (s_Active == self) s_Active = nullptr;

    // Everything is disabled before anything is destroyed. Callbacks may add more roots on the way.
    for (auto roots = m_Roots; !roots.empty(); roots = m_Roots) {
        for (const Ref<SceneObject>& root : roots) {
            if (root->m_Scene == self) Destruction::Doom(root);
        }
        for (const Ref<SceneObject>& root : roots) {
            // A callback may have moved the root to another scene since the copy was taken; it is
            // then no longer finished here.
            if (root->m_Scene != self) continue;
            Destruction::Finish(root);
            // Makes sure that m_Roots shrinks even if Finish has not taken the root out, or the
            // outer loop would not end.
            root->LeaveScene();
        }
    }
    MarkDestroyed();
    Unloaded()(self);
}

} // namespace engine
