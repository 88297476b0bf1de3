#pragma once

#include <functional>
#include <vector>

#include "engine/base/exception.h"
#include "engine/reflect/type.h"

/// A long-lived service that is no scene object. The class needs a `QUOR_REGISTER`, which also carries its marks.
class IDirector : public virtual Object {
public:
    /// The service is already in the registry, and may create others.
    virtual void OnCreate() {}
    /// The service is still in the registry.
    virtual void OnDestroy() {}
};

/// Marks a service that is created once the first scene has loaded. Inherited.
struct AutoDirector {};
/// Marks a service that outlasts changes of game state. Inherited.
struct PersistentDirector {};

/// The registry of services: at most one of each exact class, kept in the order of creation. A destroyed service
/// stays a valid object for those who hold it. Errors of constructors and hooks reach the caller.
class Director {
public:
    using Predicate = std::function<bool(IDirector&)>;
    using TypePredicate = std::function<bool(const engine::Type&)>;
    using List = std::vector<Ref<IDirector>>;

    Director() = delete;

    /// Creates the services that are marked `AutoDirector`.
    static void Initialize();

    /// The service of exactly this class, or an empty reference.
    template <class T>
    static Ref<T> Get() {
        return static_cast<T*>(Find(ServiceType<T>()));
    }
    template <class T>
    static bool TryGet(Ref<T>& director) {
        director = Get<T>();
        return !director.IsEmpty();
    }
    template <class T>
    static bool Exists() {
        return Find(ServiceType<T>()) != nullptr;
    }

    template <class T>
    static Ref<T> GetOrCreate() {
        if (Ref<T> existing = Get<T>()) return existing;
        return Cast<T>(GetOrCreate(TypeOf<T>()));
    }
    /// Empty for a type that is no service.
    static Ref<IDirector> GetOrCreate(const engine::Type& type);
    template <class T>
    static void Create() {
        Create(ServiceType<T>());
    }
    static void Create(const engine::Type& type) { GetOrCreate(type); }

    /// The oldest service that is a `T`, which may be a base class or an interface.
    template <class T>
    static bool TryGetOfType(Ref<T>& director) {
        director = Cast<T>(FindOfType(TypeOf<T>()));
        return !director.IsEmpty();
    }
    /// Appends every service that is a `T`.
    template <class T>
    static void GetAll(std::vector<Ref<T>>& directors) {
        AppendOfType(All(), directors);
    }
    /// Clears the list first.
    static void GetMatching(List& directors, const Predicate& predicate);

    /// Refills the list with the services of all concrete classes below `T`, creating those that are missing.
    template <class T>
    static void GetOrCreateOfType(std::vector<Ref<T>>& directors) {
        GetOrCreateOfTypeWithPredicate(directors, nullptr);
    }
    template <class T>
    static void GetOrCreateOfTypeWithPredicate(std::vector<Ref<T>>& directors, const TypePredicate& predicate) {
        directors.clear();
        AppendOfType(GetOrCreateBelow(TypeOf<T>(), predicate), directors);
    }

    /// False when there is no such service.
    template <class T>
    static bool Destroy() {
        return Destroy(ServiceType<T>());
    }
    /// Asks the predicate about all services before it destroys any.
    static void DestroyMatching(const Predicate& predicate);
    static void DestroyPersistent() { DestroyMatching(IsPersistent); }
    static void DestroyTransient() { DestroyMatching(IsTransient); }
    /// All services stay registered until the last `OnDestroy` has returned.
    static void DestroyAll();

    static bool IsPersistent(const IDirector& director);
    static bool IsTransient(const IDirector& director) { return !IsPersistent(director); }

private:
    template <class T>
    static const engine::Type& ServiceType() {
        static_assert(std::is_base_of_v<IDirector, T>, "A service implements IDirector");
        return TypeOf<T>();
    }

    template <class T>
    static void AppendOfType(const List& from, std::vector<Ref<T>>& to) {
        for (const Ref<IDirector>& director : from) {
            if (Ref<T> match = Cast<T>(director)) to.push_back(std::move(match));
        }
    }

    /// The address of the whole object, or null.
    static void* Find(const engine::Type& type);
    static IDirector* FindOfType(const engine::Type& type);
    static List All();
    static List GetOrCreateBelow(const engine::Type& base, const TypePredicate& predicate);
    static Ref<IDirector> CreateInternal(const engine::Type& type);
    static bool Destroy(const engine::Type& type);
};

/// The text of a missing service's error, for the type of that service.
std::string DirectorNotAvailableMessage(const engine::Type& type);

/// For a caller that cannot go on without the service `T`. The registry never throws it.
template <class T>
class DirectorNotAvailableException : public engine::Exception {
public:
    DirectorNotAvailableException() : Exception(DirectorNotAvailableMessage(DirectorType())) {}

    static const engine::Type& DirectorType() { return TypeOf<T>(); }
};
