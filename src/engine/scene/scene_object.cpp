#include "engine/scene/scene_object.h"

#include <utility>

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/prefetch.h"
#include "engine/reflect/register.h"
#include "engine/scene/frame_work.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

uint64_t s_LayerStamp = 0;

constexpr std::array<std::string_view, 32> LayerNames = {"Default", "TransparentFX", "Ignore Raycast",
                                                         "",        "Water",         "UI"};

template <class Test>
Ref<SceneObject> FindActiveBelow(const Ref<SceneObject>& object, const Test& test) {
    if (!object->ActiveInHierarchy()) return nullptr;
    if (test(*object)) return object;
    for (const Ref<Transform>& child : object->GetTransform()->Children()) {
        if (Ref<SceneObject> found = FindActiveBelow(child->GetSceneObject(), test)) return found;
    }
    return nullptr;
}

template <class Test>
Ref<SceneObject> FindActive(const Test& test) {
    for (const Ref<SceneObject>& root : Scene::AllRoots()) {
        if (Ref<SceneObject> found = FindActiveBelow(root, test)) return found;
    }
    return nullptr;
}

bool PathEndsWith(const SceneObject& object, std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return object.Name() == path;
    if (object.Name() != path.substr(slash + 1)) return false;
    const Ref<Transform>& parent = object.GetTransform()->Parent();
    return parent ? PathEndsWith(*parent->GetSceneObject(), path.substr(0, slash)) : slash == 0;
}

} // namespace

Ref<SceneObject> SceneObject::Create(std::string name) {
    return Create(std::move(name), TypeOf<Transform>());
}

Ref<SceneObject> SceneObject::Create(std::string name, const Ref<Transform>& parent) {
    if (!parent) return Create(std::move(name));
    const Ref<SceneObject> object = CreateDormant(std::move(name), parent->GetType());
    object->m_Layer = parent->GetSceneObject()->m_Layer;
    object->m_Transform->SetParent(parent, false);
    return object;
}

Ref<SceneObject> SceneObject::Create(std::string name, const Type& transformType) {
    const Ref<SceneObject> object = CreateDormant(std::move(name), transformType);
    Scene::Active()->Add(object);
    return object;
}

Ref<SceneObject> SceneObject::CreateDormant(std::string name, const Type& transformType) {
    if (!transformType.IsA<Transform>()) throw ArgumentException(transformType.Name() + " is not a transform");
    const auto object = Ref<SceneObject>::Adopt(new SceneObject);
    object->m_Name = std::move(name);
    object->m_Transform = Cast<Transform>(transformType.Create());
    object->m_TransformHearsActivation = &transformType != &TypeOf<Transform>();
    object->m_Transform->m_SceneObject = object;
    object->m_Components.push_back(object->m_Transform);
    return object;
}

Ref<SceneObject> SceneObject::Find(std::string_view path) {
    return FindActive([path](const SceneObject& object) { return PathEndsWith(object, path); });
}

Ref<SceneObject> SceneObject::FindWithTag(std::string_view tag) {
    return FindActive([tag](const SceneObject& object) { return object.CompareTag(tag); });
}

Ref<Scene> SceneObject::GetScene() const {
    return m_Transform->Root()->GetSceneObject()->m_Scene;
}

std::string SceneObject::Path() const {
    const Ref<Transform>& parent = m_Transform->Parent();
    return parent ? parent->GetSceneObject()->Path() + '/' + m_Name : m_Name;
}

void SceneObject::SetActive(bool active) {
    // The flag in the hierarchy follows every change of the place at once, so the same value changes nothing: a pooled
    // shot is set active on start by its pool and again by itself.
    if (std::exchange(m_ActiveSelf, active) == active) return;
    RefreshActivation();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= CountOf(LayerNames))
        throw OutOfRangeException(fmt::format("There is no layer {}", layer));
    if (std::exchange(m_Layer, layer) != layer) ++s_LayerStamp;
}

uint64_t SceneObject::LayerStamp() {
    return s_LayerStamp;
}

Ref<Component> SceneObject::AddComponent(const Type& type) {
    if (!type.IsA<Component>()) throw ArgumentException(type.Name() + " is not a component");
    const Ref<Component> component = Cast<Component>(type.Create());
    Attach(component);
    return component;
}

void SceneObject::Attach(const Ref<Component>& component) {
    if (m_TearingDown) throw InvalidOperationException("Cannot add a component to the destroyed '" + m_Name + "'");
    if (Is<Transform>(component)) throw InvalidOperationException("'" + m_Name + "' has a transform already");
    component->m_SceneObject = this;
    m_Components.push_back(component);
    if (m_ActiveInHierarchy) component->OnHierarchyActivation();
}

void SceneObject::RefreshActivation() {
    // All flags change before any callback runs. Callbacks may activate other objects, so the list is a shared stack.
    static constinit std::vector<Ref<Component>> changed;
    const size_t first = changed.size();
    const Ref<Transform>& parent = m_Transform->Parent();
    UpdateActiveFlags(parent ? parent->GetSceneObject()->m_ActiveInHierarchy : static_cast<bool>(m_Scene), changed);
    const size_t end = changed.size();
    for (size_t i = first; i < end; ++i) {
        // The entry keeps the component through its callback: the callbacks' own entries go after `end`, and a move
        // of the list to more room moves the reference with it.
        if (const Ref<Component>& component = changed[i]) component->OnHierarchyActivation();
    }
    changed.resize(first);
}

void SceneObject::UpdateActiveFlags(bool placeIsActive, std::vector<Ref<Component>>& changed) {
    const bool active = placeIsActive && m_ActiveSelf && !IsDoomed();
    if (std::exchange(m_ActiveInHierarchy, active) == active) return;

    if (m_TransformHearsActivation) m_Transform->OnActiveChanged();
    // The children lie apart in memory: all of them are fetched before the walk goes down the first.
    for (const SceneObject* child : m_ChildObjects) Prefetch(child);
    // The transform, always the first component, hears of it just above; only behaviours have callbacks to run.
    for (size_t i = 1; i < m_Components.size(); ++i) changed.push_back(m_Components[i]);
    for (SceneObject* child : m_ChildObjects) child->UpdateActiveFlags(active, changed);
}

void SceneObject::ChildRemoved(const SceneObject& child) {
    RemoveFirst(m_ChildObjects, &child);
}

void SceneObject::ChildMoved(size_t from, size_t to) {
    const auto first = m_ChildObjects.begin();
    from < to ? std::rotate(first + from, first + from + 1, first + to + 1)
              : std::rotate(first + to, first + from, first + from + 1);
}

void SceneObject::TearDown() {
    for (const Ref<Component>& component : std::vector(m_Components)) {
        if (component != m_Transform) Destruction::Finish(component);
    }
    for (const Ref<Transform>& child : std::vector(m_Transform->Children())) {
        if (child->Parent() == m_Transform) Destruction::Finish(child->GetSceneObject());
    }
    Destruction::Finish(m_Transform);
    LeaveScene();
    m_Components.clear();
}

void SceneObject::LeaveScene() {
    if (Scene* scene = std::exchange(m_Scene, nullptr).Get()) RemoveFirst(scene->m_Roots, this);
}

void Component::TearDown() {
    // While the whole object goes, its components can still find each other.
    if (!m_SceneObject->m_TearingDown) RemoveFirst(m_SceneObject->m_Components, this);
}

void KeepAcrossScenes(const Ref<SceneObject>& object) {
    Scene::Persistent()->Add(Ref<SceneObject>(object->GetTransform()->Root()->GetSceneObject()));
}

int Layers::FromName(std::string_view name) {
    return name.empty() ? -1 : IndexOf(LayerNames, name);
}

std::string_view Layers::Name(int layer) {
    return At(LayerNames, layer);
}

} // namespace engine

QUOR_REGISTER(engine::SceneObject) {}

QUOR_REGISTER(engine::Component) {
    type.Abstract();
}
