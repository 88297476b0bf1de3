#pragma once

#include "engine/scene/behaviour.h"

/// The part of `StaticManager` that does not depend on the manager's class.
class StaticManagerBase : public engine::Behaviour {
public:
    /// False keeps the manager's scene object across scene loads.
    virtual bool DestroyOnLoad() const = 0;

protected:
    /// Makes this the instance, or refuses it and gives false.
    bool Claim(const Weak<Object>& instance, const std::type_info& type);
    [[noreturn]] static void ThrowNoInstance(const std::type_info& type);
};

/// The base of a component `T` of which one may exist; a second is a developer error and is destroyed. An override of
/// `Awake` or `OnDestroy` calls this class's first.
template <class T>
class StaticManager : public StaticManagerBase {
public:
    static bool Exists() { return static_cast<bool>(s_Instance); }

    /// Throws when there is none.
    static Ref<T> Instance() {
        if (!s_Instance) ThrowNoInstance(typeid(T));
        return s_Instance;
    }

protected:
    void Awake() override {
        if (Claim(s_Instance, typeid(T))) s_Instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (s_Instance == this) s_Instance = nullptr;
    }

private:
    static inline constinit Weak<T> s_Instance;
};
