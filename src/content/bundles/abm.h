/*
 * Declares the typed loading interface of the bundle manager and the state behind it. An
 * asynchronous loader finds the bundle's name if need be, places an order for the bundle and
 * returns a tracked handle, which the frame update drives until it is done. The direct forms read
 * from bundles that are loaded already and cast the result. The templates stay thin and leave the
 * work to private functions that take the type as a value. Holders are counted by number, in one
 * set per bundle, and persistent names are kept apart from them.
 */
#pragma once

#include <string>
#include <vector>

#include "content/bundles/abm_base.h"
#include "content/bundles/bundle_handles.h"
#include "engine/assets/asset_bundle.h"

/// A bundle manager: it turns names into loaded bundles and assets, counts who holds each bundle, and unloads those
/// that nobody does. The `...FromCatalog` loaders log an error and give no handle for a name that the catalogue lacks.
class ABM : public ABMBase {
public:
    /// At most so many handles complete in one frame.
    static constexpr int32_t MAX_LOADS = 20;
    /// The reference number of a persistent request.
    static constexpr int32_t INVALID_REF = 0;

    using References = OrderedSet<int32_t>;

    /// Gives the reference number.
    int32_t LoadBundle(const std::string& bundleName, bool persistent = false, bool includeDependencies = true);
    Ref<BundleListHandle> LoadBundleList(const std::vector<std::string>& bundleNames, bool persistent = false);
    Ref<BundleLevelHandle> LoadSceneAsync(const std::string& bundleName, const std::string& sceneName, bool additive,
                                          bool setActive, bool persistent = false);
    Ref<BundleLevelHandle> LoadSceneAsyncFromCatalog(const std::string& sceneName, bool additive, bool setActive,
                                                     bool persistent = false);

    // Returns a handle at once; the bundle is loaded by later updates. A bundle name that the
    // manifest lacks is logged, and a handle comes back all the same, so a handle does not prove
    // that the asset exists.
    template <class T>
    Ref<BundleAssetHandle<T>> LoadAssetAsync(const std::string& bundleName, const std::string& assetName,
                                             const std::string& fallbackAssetName = {}, bool persistent = false,
                                             DownloadPriority priority = DownloadPriority::Essential) {
        return Track<BundleAssetHandle<T>>(
            Order("LoadAssetAsync", bundleName, assetName, fallbackAssetName, persistent, priority));
    }
    template <class T>
    Ref<BundleAssetHandle<T>> LoadAssetAsyncFromCatalog(const std::string& assetName,
                                                        const std::string& fallbackAssetName = {},
                                                        bool persistent = false,
                                                        DownloadPriority priority = DownloadPriority::Essential) {
        std::string bundle;
        // If only the fallback is in the catalogue, `bundle` becomes the fallback's bundle, and
        // the order below still names both assets.
        if (!FindBundleWithFallback(assetName, fallbackAssetName, bundle)) return nullptr;
        return LoadAssetAsync<T>(bundle, assetName, fallbackAssetName, persistent, priority);
    }

    // Takes no fallback, unlike LoadAssetAsync: the order carries an empty name in its place.
    template <class T>
    Ref<BundleAssetHandleAsync<T>> LoadAssetAsyncSlow(const std::string& bundleName, const std::string& assetName,
                                                      bool persistent = false,
                                                      DownloadPriority priority = DownloadPriority::Essential) {
        return Track<BundleAssetHandleAsync<T>>(
            Order("LoadAssetAsyncSlow", bundleName, assetName, {}, persistent, priority));
    }
    template <class T>
    Ref<BundleAssetHandleAsync<T>> LoadAssetAsyncSlowFromCatalog(
        const std::string& assetName, bool persistent = false,
        DownloadPriority priority = DownloadPriority::Essential) {
        std::string bundle;
        if (!FindBundle("LoadAssetAsyncSlowFromCatalog", assetName, bundle)) return nullptr;
        return LoadAssetAsyncSlow<T>(bundle, assetName, persistent, priority);
    }

    // Offers no choice of priority: the order is always placed as Essential.
    template <class T>
    Ref<BundleBinaryHandle<T>> LoadBinaryAssetAsync(const std::string& bundleName, const std::string& assetName,
                                                    bool persistent = false) {
        return Track<BundleBinaryHandle<T>>(
            Order("LoadBinaryAssetAsync", bundleName, assetName, {}, persistent, DownloadPriority::Essential));
    }
    template <class T>
    Ref<BundleBinaryHandle<T>> LoadBinaryAssetAsyncFromCatalog(const std::string& assetName, bool persistent = false) {
        std::string bundle;
        if (!FindBundle("LoadBinaryAssetAsyncFromCatalog", assetName, bundle)) return nullptr;
        return LoadBinaryAssetAsync<T>(bundle, assetName, persistent);
    }

    // These request nothing: the bundle must be loaded already.
    template <class T>
    Ref<T> LoadAsset(const std::string& assetName) {
        std::string bundle;
        return FindBundle("LoadAsset", assetName, bundle) ? LoadAsset<T>(bundle, assetName) : nullptr;
    }
    template <class T>
    Ref<T> LoadAsset(const std::string& bundleName, const std::string& assetName) {
        return Cast<T>(LoadAsset(bundleName, assetName, TypeOf<T>()));
    }
    template <class T>
    std::vector<Ref<T>> LoadAllAssets(const std::string& bundleName) {
        return engine::CastAll<T>(LoadAllAssets(bundleName, TypeOf<T>()));
    }
    template <class T>
    std::vector<Ref<T>> LoadAssetWithSubAssets(const std::string& assetName) {
        return engine::CastAll<T>(LoadAssetWithSubAssets(assetName, TypeOf<T>()));
    }
    /// Appends to `list`, which must outlive the routine.
    template <class T>
    Routine HackyLoadAllAssetsAsysc(std::string bundleName, std::vector<Ref<T>>* list) {
        // The bundle and its dependencies must be loaded when the routine reaches this line.
        // Otherwise it ends with `list` as it was, which the caller cannot tell from a bundle
        // without matching assets.
        const Ref<engine::AssetRequest> request = RequestAllAssets(bundleName, TypeOf<T>());
        if (!request) co_return;
        co_await request;
        for (Ref<T>& asset : engine::CastAll<T>(request->AllAssets())) list->push_back(std::move(asset));
    }

    /// Empty unless all of its dependencies are loaded too.
    Ref<LoadedAssetBundle> GetLoadedAssetBundle(std::string_view bundleName) const;
    bool IsAssetBundleLoaded(std::string_view bundleName) const;
    bool IsLoading() const override;
    // While this is true, OnUpdate submits no parked request and advances no load.
    bool IsUnloading() const { return !m_UnloadingAssetBundles.empty(); }
    bool IsDownloadRequestStillValid(std::string_view bundleName) const override {
        return ReferenceCount(bundleName) > 0;
    }
    void ProcessFinishedDownload(AssetBundleDownload& download) override;

    /// Releases one reference of the bundle and its dependencies.
    void UnloadBundle(const std::string& bundleName, int32_t referenceHandle);
    // Only marks the name: nothing is loaded by it, and the bundle need not be loaded yet. The
    // mark stops UnloadIfUnused and lets the bundle survive Clear.
    void SetBundlePersistent(const std::string& bundleName) { m_Persistent.insert(bundleName); }
    /// Unloads nothing by itself.
    void UnsetBundlePersistent(const std::string& bundleName) { m_Persistent.erase(bundleName); }
    /// Drops every reference, handle and bundle that is not persistent.
    void Clear();
    void Reset() override;

    std::string ReferencesToString() const;

private:
    // Everything that Submit needs, so that a request can be parked before initialization and
    // submitted later unchanged. A persistent one is known by its Reference being INVALID_REF.
    struct Request {
        std::string BundleName;
        int32_t Reference;
        DownloadPriority Priority;
        bool IncludeDependencies;
    };

    // Builds a handle from the arguments and enlists it for UpdateUnpacking. The list keeps its
    // own Ref, so the handle is still updated if the caller drops the one returned.
    template <class THandle, class... Args>
    Ref<THandle> Track(Args&&... args) {
        Ref<THandle> handle = New<THandle>(std::forward<Args>(args)...);
        m_LoadOperations.emplace_back(handle);
        return handle;
    }
    BundleAssetOrder Order(std::string_view operation, const std::string& bundleName, const std::string& assetName,
                           const std::string& fallbackAssetName, bool persistent, DownloadPriority priority);
    bool FindBundle(std::string_view operation, const std::string& assetName, std::string& bundleName) const;
    bool FindBundleWithFallback(const std::string& assetName, const std::string& fallbackAssetName,
                                std::string& bundleName) const;
    void CheckAsset(std::string_view operation, std::string_view bundleName, std::string_view assetName) const;

    Ref<LoadedAssetBundle> RequireLoaded(std::string_view operation, const std::string& bundleName,
                                         const std::string& assetName) const;
    Ref<Object> LoadAsset(const std::string& bundleName, const std::string& assetName, const engine::Type& type);
    std::vector<Ref<Object>> LoadAllAssets(const std::string& bundleName, const engine::Type& type);
    std::vector<Ref<Object>> LoadAssetWithSubAssets(const std::string& assetName, const engine::Type& type);
    Ref<engine::AssetRequest> RequestAllAssets(const std::string& bundleName, const engine::Type& type);

    int32_t DownloadBundleAndDependencies(const std::string& bundleName, bool persistent, DownloadPriority priority,
                                          bool includeDependencies = true);
    void Submit(const Request& request);
    void EnsureBundleIsLoadedOrDownloading(const std::string& bundleName, const Request& request,
                                           std::string_view parent);
    // Counts numbered holders only. A persistent bundle may give 0, which is why UnloadIfUnused
    // checks m_Persistent as well.
    int ReferenceCount(std::string_view bundleName) const;
    bool UnloadIfUnused(const std::string& bundleName);

    void OnUpdate() override;
    void UpdateLoadedBundles();
    void UpdateLoadsFromCache();
    void UpdateUnpacking();
    void AddToDebugString() const override;

    // Shared by all managers, so that two of them do not hand out the same number. It is raised
    // before use: the first request gets 1, the next 2, and INVALID_REF stays free for persistent
    // ones.
    static inline int32_t s_RefHandle = INVALID_REF;

    // A bundle is in here as soon as it has arrived itself, though its dependencies may still be
    // missing; GetLoadedAssetBundle checks for those.
    OrderedMap<std::string, Ref<LoadedAssetBundle>> m_LoadedAssetBundles;
    // Bundles taken out of m_LoadedAssetBundles but not yet closed; UpdateLoadedBundles closes
    // them together once each can unload.
    std::vector<Ref<LoadedAssetBundle>> m_UnloadingAssetBundles;
    // The numbers that hold each bundle, whether it has arrived or not. A set may stay behind
    // empty after its last release; the entries themselves go only in Clear.
    OrderedMap<std::string, References> m_References;
    // Names of bundles to keep even without a number. Clear leaves them and Reset drops them.
    OrderedSet<std::string> m_Persistent;
    // Keyed by bundle name, so at most one such load runs for a bundle.
    OrderedMap<std::string, Ref<AssetBundleDownload>> m_LoadFromCacheOperations;
    std::vector<Ref<BaseBundleHandle>> m_LoadOperations;
    /// Made before the manager knew the bundles' versions and dependencies.
    std::vector<Request> m_EarlyRequests;
};
