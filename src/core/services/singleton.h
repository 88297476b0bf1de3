#pragma once

#include "engine/reflect/type.h"
#include "engine/scene/behaviour.h"

/// The base of a plain class `T` whose one instance is made on first use and never dropped.
template <class T>
class Singleton : public virtual Object {
public:
    static bool Exists() { return !s_Instance.IsEmpty(); }

    static Ref<T> Instance() {
        if (!Exists()) s_Instance = New<T>();
        return s_Instance;
    }

private:
    static inline constinit Ref<T> s_Instance;
};

/// The part of `MonoSingleton` that does not depend on the component's class.
class MonoSingletonBase : public engine::Behaviour {
protected:
    /// An active component of the loaded scenes, or else a new one on a scene object that outlasts scene loads.
    static Ref<Object> FindOrCreate(const engine::Type& type);
};

/// The base of a registered component `T` that is found or made when it is first asked for.
template <class T>
class MonoSingleton : public MonoSingletonBase {
public:
    static bool Exists() { return static_cast<bool>(s_Instance); }

    /// Empty once the application is quitting.
    static Ref<T> Instance() {
        if (s_ApplicationIsQuitting) return nullptr;
        if (!s_Instance) s_Instance = Cast<T>(FindOrCreate(TypeOf<T>()));
        return s_Instance;
    }

protected:
    void OnDestroy() override { s_Instance = nullptr; }
    void OnApplicationQuit() override {
        s_ApplicationIsQuitting = true;
        s_Instance = nullptr;
    }

private:
    static inline constinit Weak<T> s_Instance;
    static inline bool s_ApplicationIsQuitting = false;
};
