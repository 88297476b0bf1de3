#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/bundles/asset_bundle_catalogue.h"
#include "content/bundles/bundle_handles.h"
#include "engine/assets/asset_bundle.h"
#include "engine/scene/behaviour.h"

class StreamingBundlesManifest;

/// Loads the intro bundles from the application package without a bundle manager, so that they can be used before any
/// manifest is in. The start phase reads their files, and the finish phase opens them. In between, look-ups and loads
/// log an error and give nothing.
class StreamingBundlesManager : public engine::Behaviour {
public:
    enum class PreloadState {
        NotStarted = 0,
        InProgress = 1,
        ReadyToComplete = 2,
        ErrorOnStart = 3,
        ErrorOnFinish = 4,
        Finished = 5
    };

    /// Told once whether the phase succeeded.
    using Listener = Delegate<void(bool)>;

    /// Made on first use.
    static Ref<StreamingBundlesManager> Instance();
    static bool IsReady();
    static bool InProgress();
    /// The preloader cannot be switched off.
    static bool Enabled() { return true; }
    static void SetEnabled(bool) {}
    static bool EnabledAndReady() { return Enabled() && IsReady(); }

    PreloadState State() const { return m_State; }

    void StartPreloadingStreamingAssetBundles(const Listener& onComplete = nullptr);
    /// Waits for a start phase that still runs, and fails with it.
    void FinishPreloadingStreamingAssetBundles(const Listener& onComplete = nullptr);
    /// Ends the preload without opening anything.
    void UnloadStreamingBundleBytes(const Listener& onComplete = nullptr);
    /// Closes the bundles, destroys what was taken from them, and goes back to `NotStarted`.
    void Restart();

    // These four work in every state.
    Ref<engine::AssetBundle> GetBundle(std::string_view bundleName) const;
    /// Keeps the assets that were taken from it, and its entries in the catalogue.
    void UnloadBundle(std::string_view bundleName);
    std::string GetBundleNameForAsset(std::string_view assetName) const;
    bool IsAssetLoaded(std::string_view assetName) const { return m_Catalog.ContainsAsset(assetName); }

    bool IsBundleLoaded(std::string_view bundleName) const;
    bool TryGetBundleName(std::string_view assetName, std::string& bundleName) const;
    bool TryGetBundleNameWithFallback(std::string_view assetName, std::string_view fallbackAssetName,
                                      std::string& bundleName) const;
    bool TryGetAssetNamesInBundle(std::string_view bundleName, std::vector<std::string>& assetNames) const;

    template <class T>
    std::vector<Ref<T>> LoadAllAssets(std::string_view bundleName) const {
        return engine::CastAll<T>(LoadAllAssets(bundleName, TypeOf<T>()));
    }
    template <class T>
    Ref<T> LoadAsset(std::string_view bundleName, std::string_view assetName) const {
        const Ref<engine::AssetBundle> bundle = BundleFor(bundleName, assetName);
        return bundle ? bundle->LoadAsset<T>(assetName) : nullptr;
    }
    template <class T>
    Ref<BundleAssetHandle<T>> LoadAssetAsync(const std::string& bundleName, const std::string& assetName,
                                             const std::string& fallbackAssetName = {}) {
        return StartLoad<BundleAssetHandle<T>>(bundleName, assetName, fallbackAssetName);
    }
    template <class T>
    Ref<BundleAssetHandleAsync<T>> LoadAssetAsyncSlow(const std::string& bundleName, const std::string& assetName) {
        return StartLoad<BundleAssetHandleAsync<T>>(bundleName, assetName, {});
    }
    template <class T>
    Ref<BundleBinaryHandle<T>> LoadBinaryAssetAsync(const std::string& bundleName, const std::string& assetName) {
        return Refuses("Is not ready") ? nullptr : StartLoad<BundleBinaryHandle<T>>(bundleName, assetName, {});
    }
    Ref<BundleLevelHandle> LoadSceneAsync(const std::string& bundleName, const std::string& sceneName, bool additive,
                                          bool setActive);

private:
    using Listeners = std::vector<Listener>;

    /// True, with the error logged, while the preload is in progress.
    bool Refuses(std::string_view error) const;
    Ref<engine::AssetBundle> BundleFor(std::string_view bundleName, std::string_view assetName) const;
    std::vector<Ref<Object>> LoadAllAssets(std::string_view bundleName, const engine::Type& type) const;
    template <class THandle>
    Ref<THandle> StartLoad(const std::string& bundleName, const std::string& assetName, const std::string& fallback) {
        const Ref<engine::AssetBundle> bundle = BundleFor(bundleName, assetName);
        if (!bundle) return nullptr;
        auto handle = New<THandle>(
            BundleAssetOrder{.BundleName = bundleName, .AssetName = assetName, .FallbackAssetName = fallback});
        StartRoutine(CompleteHandle(bundle, handle));
        return handle;
    }
    Routine CompleteHandle(Ref<engine::AssetBundle> bundle, Ref<UntypedAssetHandle> handle);

    Routine StartPhase();
    void ReadManifest(engine::Bytes bytes);
    Routine ReadBundleFile(std::string bundleName);
    void CompleteStart(bool success);
    Routine FinishPhase();
    Routine OpenBundle(std::string bundleName);
    void AddToCatalog(const std::vector<std::string>& paths, const std::string& bundleName);
    void CompleteFinish(bool success);
    void StopPhases();

    static inline Ref<StreamingBundlesManager> s_Instance;

    PreloadState m_State = PreloadState::NotStarted;
    Ref<StreamingBundlesManifest> m_Manifest;
    OrderedMap<std::string, engine::Bytes> m_LoadedBundleBytes;
    OrderedMap<std::string, Ref<engine::AssetBundle>> m_LoadedBundles;
    Core::AssetBundleCatalogue m_Catalog;
    OrderedSet<std::string> m_LoadingBundles;
    Listeners m_OnStartedLoadingCompleteListeners;
    Listeners m_OnFinishLoadingCompleteListeners;
    RoutineHandle m_StartPhase;
    RoutineHandle m_FinishPhase;
};
