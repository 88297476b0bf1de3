/*
 * Finds components by class or interface, starting from a scene object or one of its components.
 * The typed look-ups differ in scope and in whether they want the first match or all of them, and
 * come down to `First` and `Collect`. Both hand `Search` a lambda without captures and an untyped
 * pointer to their result, so the walks need not be templates.
 */
#pragma once

#include <vector>

#include "engine/base/kept_cast.h"
#include "engine/base/ref.h"

namespace engine {

class Component;
class SceneObject;

/// The look-ups that a scene object and its components share. `T` is a component class or an interface. Children are
/// walked in pre-order and parents outwards, each starting with the object itself.
class ComponentLookup {
public:
    template <class T>
    Ref<T> GetComponent() const {
        // The `Self` scope ignores the flag, so this finds components on an inactive object as
        // well.
        return First<T>(Scope::Self, true);
    }
    template <class T>
    bool TryGetComponent(Ref<T>& component) const {
        // A miss empties the caller's reference, whatever it held before.
        return static_cast<bool>(component = GetComponent<T>());
    }
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        return First<T>(Scope::Children, includeInactive);
    }
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const {
        return First<T>(Scope::Parents, includeInactive);
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return All<T>(Scope::Self, true);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return All<T>(Scope::Children, includeInactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const {
        return All<T>(Scope::Parents, includeInactive);
    }

    /// These refill a list that the caller keeps, so they need not allocate.
    template <class T>
    void GetComponents(std::vector<Ref<T>>& found) const {
        Collect(Scope::Self, true, found);
    }
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<Ref<T>>& found) const {
        Collect(Scope::Children, includeInactive, found);
    }

    Ref<Component> GetComponent(const Type& type) const;

protected:
    // Protected and not virtual, so outside code cannot delete an object through this base.
    ~ComponentLookup() = default;

private:
    enum class Scope { Self, Children, Parents };
    /// Returns true to end the search.
    using Visitor = bool (*)(Object& component, void* context);

    // A component answers with its scene object, which it lacks during its constructor, so it
    // cannot look anything up there.
    virtual const SceneObject& LookupOrigin() const = 0;
    void Search(Scope scope, bool includeInactive, Visitor visit, void* context) const;

    template <class T>
    Ref<T> First(Scope scope, bool includeInactive) const {
        T* found = nullptr;
        Search(
            scope, includeInactive,
            [](Object& component, void* result) {
                // The context must point to a `T*`, as `found` does. Each visit overwrites it, and
                // the first cast that succeeds ends the walk.
                return (*static_cast<T**>(result) = KeptCast<T>(&component)) != nullptr;
            },
            &found);
        return found;
    }
    template <class T>
    void Collect(Scope scope, bool includeInactive, std::vector<Ref<T>>& found) const {
        // Old entries go even when nothing matches.
        found.clear();
        Search(
            scope, includeInactive,
            [](Object& component, void* list) {
                if (T* match = KeptCast<T>(&component)) static_cast<std::vector<Ref<T>>*>(list)->emplace_back(match);
                // False keeps the walk going, so matches come in walk order: for children A and B,
                // the object's own, then those of A and all below it, then those of B.
                return false;
            },
            &found);
    }
    template <class T>
    std::vector<Ref<T>> All(Scope scope, bool includeInactive) const {
        std::vector<Ref<T>> found;
        Collect(scope, includeInactive, found);
        return found;
    }
};

} // namespace engine
