#pragma once

#include <vector>

#include "engine/reflect/type.h"
#include "engine/scene/behaviour.h"

/// Finds registered scene objects and components by class. The plain look-ups match the exact class, the recursive
/// ones subclasses and implementers too. The list forms append, and include destroyed members not yet released.
class MonoDirector {
public:
    MonoDirector() = delete;

    static void Register(const Ref<Object>& object);
    static void Deregister(const Ref<Object>& object);

    template <class T>
    static bool TryGet(Ref<T>& object) {
        object = Cast<T>(FindLive(TypeOf<T>(), Match::Exact));
        return !object.IsEmpty();
    }
    /// Throws when there is no live one.
    template <class T>
    static Ref<T> Get() {
        return Cast<T>(RequireLive(TypeOf<T>(), Match::Exact));
    }
    template <class T>
    static void Get(std::vector<Ref<T>>& objects) {
        for (Object* member : Members(TypeOf<T>(), Match::Exact)) objects.push_back(Cast<T>(member));
    }

    template <class T>
    static bool TryGetRecursive(Ref<T>& object) {
        object = Cast<T>(FindLive(TypeOf<T>(), Match::Assignable));
        return !object.IsEmpty();
    }
    template <class T>
    static Ref<T> GetRecursive() {
        return Cast<T>(RequireLive(TypeOf<T>(), Match::Assignable));
    }
    template <class T>
    static void GetRecursive(std::vector<Ref<T>>& objects) {
        for (Object* member : Members(TypeOf<T>(), Match::Assignable)) objects.push_back(Cast<T>(member));
    }

private:
    enum class Match { Exact, Assignable };

    static bool Matches(const engine::Type& registered, const engine::Type& wanted, Match match);
    static Object* FindLive(const engine::Type& type, Match match);
    static Object* RequireLive(const engine::Type& type, Match match);
    static std::vector<Object*> Members(const engine::Type& type, Match match);
};

/// A component that `MonoDirector` lists while it is active and enabled. An override of a hook calls this class's too.
class MonoDirectorBehaviour : public engine::Behaviour {
protected:
    void OnEnable() override { MonoDirector::Register(this); }
    void OnDisable() override { MonoDirector::Deregister(this); }
};
