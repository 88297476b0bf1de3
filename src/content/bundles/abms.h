#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/bundles/abm_base.h"

/// The registry of bundle managers, by name and class, and the way to talk to all of them at once.
class ABMs {
public:
    ABMs() = delete;

    /// The manager sits on a scene object of its own that outlasts scene loads.
    template <class T>
    static Ref<T> Create(const std::string& managerName) {
        return Cast<T>(Create(managerName, TypeOf<T>()));
    }
    template <class T>
    static bool Exists(std::string_view managerName) {
        return !Find(managerName, TypeOf<T>()).IsEmpty();
    }
    /// A missing manager is a developer error.
    template <class T>
    static Ref<T> Get(std::string_view managerName) {
        return Cast<T>(Require(managerName, TypeOf<T>()));
    }
    template <class T>
    static bool TryGet(std::string_view managerName, Ref<T>& manager) {
        manager = Cast<T>(Find(managerName, TypeOf<T>()));
        return !manager.IsEmpty();
    }

    static int GetManagerCount();
    /// In the order of creation; the index is clamped.
    static Ref<ABMBase> Get(int index);
    static std::vector<std::string> GetManagerNames();

    /// True also when there is no manager.
    static bool Initialized();
    static bool IsLoading();
    /// Whether any bundle is still missing from the device.
    static bool IsDownloading();
    static bool IsDownloadingEssentialBundles();
    static bool IsInternetRequired();
    /// Over all managers: see `ABMBase::EssentialFailureCount`, `EssentialStoreRefusal` and `EssentialSlowSeconds`.
    static int EssentialFailureCount();
    static engine::WriteRefusal EssentialStoreRefusal();
    static float EssentialSlowSeconds();
    static void GetBytes(uint64_t& current, uint64_t& total);
    static uint64_t GetTotalSize();
    static uint64_t GetTotalDownloadSize();
    static bool IsBundleLoaded(std::string_view bundleName);
    static Ref<engine::AssetBundle> GetLoadedBundle(std::string_view bundleName);

    static void SetDownloadingMode(ABMBase::DownloadMode mode);
    static void SetBackgroundDownloadMode(ABMBase::BackgroundDownloadMode mode);
    static void Clear();
    static void Reset();
    static std::string BuildDebugString();
    /// Empties the registry.
    static void OnDestroy();

private:
    static Ref<ABMBase> Create(const std::string& managerName, const engine::Type& type);
    static Ref<ABMBase> Find(std::string_view managerName, const engine::Type& type);
    static Ref<ABMBase> Require(std::string_view managerName, const engine::Type& type);
};
