#include "engine/scene/scene_object.h"

#include <array>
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

/// Walks that start at one object before its tree's walk is kept: an object that is activated or deactivated once (a
/// menu's panel that opens) keeps nothing, one that is walked again (a pooled clone) keeps its walk from then on.
constexpr uint8_t WalksBeforeKept = 2;
/// The count of walks that says that the kept walk is current.
constexpr uint8_t KeptWalk = 0xff;
/// The count that says that the tree is too small for a kept walk to pay, until it changes: a walk through two or
/// three objects reads no more one after the other than a walk through the list does.
constexpr uint8_t PlainWalk = 0xfe;
/// The fewest objects in a tree whose walk is kept.
constexpr int KeptFromObjects = 4;

/// How many objects and components of a kept walk are fetched at once, before the walk reads the first of them; the
/// rest follow as the walk goes.
constexpr size_t FetchedAhead = 16;

} // namespace

/// The walk of a tree laid out flat, in the walk's order: each object with the end of its part of the list, so that a
/// walk that finds an object unchanged passes over everything below it, and the components that it hands on. The
/// objects lie apart in memory and the list names them all, so the walk fetches them all at once instead of one
/// object, its list of children and then the next object in turn.
///
/// The pointers to the objects are safe while the list is current: each object is kept by its parent's transform, and
/// any change of the components or children of an object in the tree makes the list out of date (`TreeChanged`).
///
/// The list starts a cache line, so that a walk reads as few of them as its words fill: a pooled shot's three.
struct alignas(64) SceneObject::ActivationList {
    /// What hears of the change: the components after the transform. A current list's components are all there, and
    /// one that a callback destroys is kept until the frame is over (`Destruction`), so plain pointers are safe.
    using Step = Component*;

    /// One word of the list's block: the objects come first, each as its pointer and its span, then the components.
    union Word {
        SceneObject* Object;
        struct {
            /// The index of the object after the last one below it.
            uint32_t End;
            /// The index after its last component: its first is where the object before it ends.
            uint32_t ComponentEnd;
        } Span;
        Step Component;
    };

    /// The objects and the components lie in one block, so that a walk through a small tree (a pooled clone's) reads
    /// a line or two of it. A tree of up to `InlineWords` words (a pooled shot of five or six objects takes 15 to 18)
    /// keeps them right after these counts, in the list's own allocation, so that its walk does not read the list and
    /// then, elsewhere, its words.
    uint32_t Objects = 0;
    uint32_t Size = 0;
    Word* Words = nullptr;
    static constexpr size_t InlineWords = 24;
    std::array<Word, InlineWords> Inline{};
    /// The words of a larger tree; it keeps its room when the tree is laid out again.
    std::vector<Word> Spilled;

    void Build(SceneObject& root) {
        // The objects and the components are counted first, so that the components can follow the objects in one
        // block of the right size.
        const auto count = [](const auto& self, const SceneObject& object, uint32_t& components) -> uint32_t {
            uint32_t objects = 1;
            components += static_cast<uint32_t>(object.m_Components.size()) - 1;
            for (const SceneObject* child : object.m_ChildObjects) objects += self(self, *child, components);
            return objects;
        };
        uint32_t components = 0;
        Objects = count(count, root, components);
        Size = 2 * Objects + components;
        if (Size <= InlineWords) {
            Spilled = {};
            Words = Inline.data();
        } else {
            Spilled.assign(Size, Word{});
            Words = Spilled.data();
        }
        uint32_t object = 0;
        uint32_t component = 2 * Objects;
        Add(root, object, component);
    }

    SceneObject& ObjectAt(size_t index) const { return *Words[2 * index].Object; }
    uint32_t End(size_t index) const { return Words[2 * index + 1].Span.End; }
    uint32_t ComponentEnd(size_t index) const { return Words[2 * index + 1].Span.ComponentEnd; }
    uint32_t Components() const { return Size - 2 * Objects; }
    Step ComponentAt(size_t index) const { return Words[2 * static_cast<size_t>(Objects) + index].Component; }

    /// Asks for the block, then for the objects and for what the references to the components read, all at once.
    void Fetch() const {
        const auto* bytes = reinterpret_cast<const char*>(Words);
        for (size_t offset = 0; offset < Size * sizeof(Word); offset += 64) Prefetch(bytes + offset);
        for (size_t i = 0; i < std::min<size_t>(Objects, FetchedAhead); ++i) Prefetch(&ObjectAt(i));
        for (size_t i = 0; i < std::min<size_t>(Components(), FetchedAhead); ++i) Prefetch(ComponentAt(i));
    }

    /// What `UpdateActiveFlags` does for the root and, through it, for the whole tree. A transform that hears of the
    /// change (`Transform::OnActiveChanged`) changes nothing of the tree, so the list stays current through the walk.
    void Walk(bool placeIsActive, Hearers& changed) const {
        const size_t count = Objects;
        const uint32_t components = Components();
        // Every object below the root that changes changes as the root did, so the place of each object that the walk
        // reaches is active exactly when the root now is.
        bool place = placeIsActive;
        for (size_t i = 0; i < count;) {
            if (i + FetchedAhead < count) Prefetch(&ObjectAt(i + FetchedAhead));
            SceneObject& object = ObjectAt(i);
            const bool active = place && object.m_ActiveSelf && !object.IsDoomed();
            if (std::exchange(object.m_ActiveInHierarchy, active) == active) {
                i = End(i);
                continue;
            }
            place = active;
            if (object.m_TransformHearsActivation) object.m_Transform->OnActiveChanged();
            for (uint32_t c = i == 0 ? 0 : ComponentEnd(i - 1), end = ComponentEnd(i); c < end; ++c) {
                if (c + FetchedAhead < components) Prefetch(ComponentAt(c + FetchedAhead));
                changed.emplace_back(ComponentAt(c), &object);
            }
            ++i;
        }
    }

private:
    void Add(SceneObject& object, uint32_t& next, uint32_t& component) {
        const uint32_t index = next++;
        Words[2 * index].Object = &object;
        // The transform, always the first component, hears of it in the walk itself.
        for (size_t i = 1; i < object.m_Components.size(); ++i)
            Words[component++] = {.Component = object.m_Components[i].Get()};
        Words[2 * index + 1].Span.ComponentEnd = component - 2 * Objects;
        for (SceneObject* child : object.m_ChildObjects) Add(*child, next, component);
        Words[2 * index + 1].Span.End = next;
    }
};

SceneObject::SceneObject() = default;

SceneObject::~SceneObject() = default;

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
    // In one block with its lifetime, as `New` makes objects: every use of a reference to it reads both.
    const auto object =
        Ref<SceneObject>::Adopt(detail::NewInline<SceneObject>([](void* room) { return new (room) SceneObject; }));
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
    ++m_ComponentsStamp;
    TreeChanged();
    if (m_ActiveInHierarchy) component->OnHierarchyActivation(true);
}

void SceneObject::RefreshActivation() {
    // All flags change before any callback runs. Callbacks may activate other objects, so the list is a shared stack.
    // It holds plain pointers, so that the walk reads no component's lifetime: a component is kept by its object
    // until it is destroyed, and then by `Destruction` until the frame is over, so each outlives the callbacks.
    static constinit Hearers changed;
    const size_t first = changed.size();
    // The kept walk's lists are asked for before the parent is read, so that both are fetched at once.
    const ActivationList* kept = KeptActivationList();
    if (kept) Prefetch(kept);
    const bool placeIsActive = m_ParentObject ? m_ParentObject->m_ActiveInHierarchy : static_cast<bool>(m_Scene);
    if (kept) {
        kept->Fetch();
        kept->Walk(placeIsActive, changed);
    } else {
        UpdateActiveFlags(placeIsActive, changed);
    }
    const size_t end = changed.size();
    for (size_t i = first; i < end; ++i) {
        // The callbacks' own entries go after `end`. One that an earlier callback destroyed has heard of it already,
        // when it was doomed. Each is told its object's flag as it is now, which an earlier callback may have changed
        // again; the object's line is at hand from the walk, and the component reads its own first line alone.
        const auto [component, object] = changed[i];
        if (!component->m_TearingDown) component->OnHierarchyActivation(object->m_ActiveInHierarchy);
    }
    changed.resize(first);
}

void SceneObject::UpdateActiveFlags(bool placeIsActive, Hearers& changed) {
    const bool active = placeIsActive && m_ActiveSelf && !IsDoomed();
    if (std::exchange(m_ActiveInHierarchy, active) == active) return;

    if (m_TransformHearsActivation) m_Transform->OnActiveChanged();
    // The children lie apart in memory: all of them are fetched before the walk goes down the first.
    for (const SceneObject* child : m_ChildObjects) Prefetch(child);
    // The transform, always the first component, hears of it just above; only behaviours have callbacks to run.
    for (size_t i = 1; i < m_Components.size(); ++i) changed.emplace_back(m_Components[i].Get(), this);
    for (SceneObject* child : m_ChildObjects) child->UpdateActiveFlags(active, changed);
}

SceneObject::ActivationList* SceneObject::KeptActivationList() {
    if (m_WalksSinceChange == KeptWalk) return m_ActivationList.get();
    // A lone object's walk is flat already.
    if (m_WalksSinceChange == PlainWalk || m_ChildObjects.empty() || ++m_WalksSinceChange < WalksBeforeKept)
        return nullptr;
    // Counts the objects only as far as the least that a kept walk needs.
    const auto reaches = [](const auto& self, const SceneObject& object, int& left) -> bool {
        for (const SceneObject* child : object.m_ChildObjects) {
            if (--left <= 0 || self(self, *child, left)) return true;
        }
        return false;
    };
    if (int left = KeptFromObjects - 1; !reaches(reaches, *this, left)) {
        m_WalksSinceChange = PlainWalk;
        return nullptr;
    }
    if (!m_ActivationList) m_ActivationList = std::make_unique<ActivationList>();
    m_ActivationList->Build(*this);
    m_WalksSinceChange = KeptWalk;
    return m_ActivationList.get();
}

void SceneObject::TreeChanged() {
    // Through the plain pointers up the transforms: a linked transform's parent is always there.
    for (SceneObject* object = this; object;) {
        object->m_WalksSinceChange = 0;
        const Transform* transform = object->m_Transform.Get();
        const Transform* up = transform ? transform->m_Up : nullptr;
        object = up ? up->m_SceneObject.Get() : nullptr;
    }
}

void SceneObject::ChildAdded(SceneObject& child) {
    m_ChildObjects.push_back(&child);
    child.m_ParentObject = this;
    TreeChanged();
}

void SceneObject::ChildRemoved(SceneObject& child) {
    RemoveFirst(m_ChildObjects, &child);
    child.m_ParentObject = nullptr;
    TreeChanged();
}

void SceneObject::ChildMoved(size_t from, size_t to) {
    const auto first = m_ChildObjects.begin();
    from < to ? std::rotate(first + from, first + from + 1, first + to + 1)
              : std::rotate(first + to, first + from, first + from + 1);
    TreeChanged();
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
    ++m_ComponentsStamp;
    m_ActivationList.reset();
}

void SceneObject::LeaveScene() {
    if (Scene* scene = std::exchange(m_Scene, nullptr).Get()) RemoveFirst(scene->m_Roots, this);
}

void Component::TearDown() {
    // While the whole object goes, its components can still find each other.
    if (!m_SceneObject->m_TearingDown) {
        RemoveFirst(m_SceneObject->m_Components, this);
        ++m_SceneObject->m_ComponentsStamp;
        m_SceneObject->TreeChanged();
    }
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
