#pragma once

#include "app/config/mh_config.h"
#include "core/services/director.h"

namespace MasterHarnvik {

namespace detail {
/// The first configuration asset of the class; logs an error when there are several.
Ref<Object> FindConfig(const engine::Type& type);
/// The same, and logs an error when there is none.
Ref<Object> RequireConfig(const engine::Type& type);
} // namespace detail

/// Finds the configuration asset `T` at its first use, and keeps it.
template <class T>
class MHConfigComponent : public virtual Object {
public:
    Ref<T> Config() {
        if (!m_Config) m_Config = Cast<T>(detail::RequireConfig(TypeOf<T>()));
        return m_Config;
    }

private:
    Ref<T> m_Config;
};

/// Looks the configuration asset `T` up at every call.
template <class T>
struct MHConfigComponentStatic {
    static Ref<T> Config() { return Cast<T>(detail::FindConfig(TypeOf<T>())); }
};

/// The base of a director that wants a typed `Instance`, which is kept once it has been found.
template <class TDirector>
class MHDirector : public IDirector {
public:
    /// Never creates the director.
    static Ref<TDirector> Instance() {
        if (!s_Instance) s_Instance = Director::Get<TDirector>();
        return s_Instance;
    }

private:
    static inline constinit Ref<TDirector> s_Instance;
};

/// Where tooling saves edited configuration assets. Built-in resources are read-only, so the game saves nothing.
class MHSaveManager {
public:
    static inline bool AutoSave = true;

    static bool HasUnsavedAssets() { return !m_UnsavedAssets.empty(); }
    static void SetDirty(engine::Asset& asset) {}
    static void SaveAssetIfDirty(engine::Asset& asset) {}
    static void SaveAsset(engine::Asset& asset) {}
    static void ForceSaveAssets() {}

private:
    static inline constinit std::vector<Ref<engine::Asset>> m_UnsavedAssets;
};

} // namespace MasterHarnvik
