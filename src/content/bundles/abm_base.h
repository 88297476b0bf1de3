#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/files.h"
#include "engine/scene/behaviour.h"

namespace engine {
class AssetBundle;
class AssetBundleManifest;
} // namespace engine
namespace Core {
class AssetBundleCatalogue;
}
class AssetBundleDownload;
class AssetBundleDownloader;
class StreamingBundlesCatalog;
struct BundleSizeTable;

/// The half of a bundle manager that knows what the content host offers: it fetches the manifest, the size table and
/// the catalogue, and registers the bundles that the device lacks with its download queue. Made by `ABMs::Create`.
class ABMBase : public engine::Behaviour {
public:
    enum class DownloadPriority { Essential = 0, NonEssential = 1 };
    enum class DownloadMode { Allowed = 0, Restricted = 1 };
    enum class BackgroundDownloadMode { Paused = 0, OnlyQueuedBundles = 1, AllBundles = 2 };

    ABMBase();

    /// Returns at once; poll `IsInitialized`. `Reset` comes before any second call.
    void Initialize(const std::string& buildName, std::string_view assetBundleURL, bool allowSimulation);
    bool IsInitialized() const { return m_Initialized; }
    bool IsSimulationMode() const;
    virtual void Reset();

    virtual bool IsLoading() const { return IsDownloadingEssentialBundles(); }
    /// Whether it cannot go on without the network.
    bool IsInternetRequired() const;
    /// The failed tries of what the login waits for: the manifest, its tables and the essential downloads.
    int EssentialFailureCount() const;
    /// Why one of them could not be stored since the last reset, the latest such; `None` when all could.
    engine::WriteRefusal EssentialStoreRefusal() const;
    /// The longest that one of them under way has been slow (`AssetBundleDownload::SlowSeconds`).
    float EssentialSlowSeconds() const;
    /// The queue asks before it starts a non-essential request.
    virtual bool IsDownloadRequestStillValid(std::string_view bundleName) const { return true; }
    virtual void ProcessFinishedDownload(AssetBundleDownload& download) {}

    const std::string& BuildName() const { return m_BuildName; }
    const std::string& DebugName() const { return m_DebugName; }
    int32_t Version() const { return m_Version; }
    const Ref<engine::AssetBundleManifest>& GetManifest() const { return m_Manifest; }
    const Ref<StreamingBundlesCatalog>& StreamingCatalog() const { return m_StreamingCatalog; }

    bool BundleExists(std::string_view bundleName) const;
    int GetBundleCount() const { return CountOf(m_Dependencies); }
    /// Direct and indirect.
    bool TryGetDependencies(std::string_view bundleName, std::vector<std::string>& dependencies) const;
    /// The same without a copy: null for a bundle that the manifest does not name, and valid until `Reset`.
    const std::vector<std::string>* FindDependencies(std::string_view bundleName) const;
    /// Empty, with an error, for a name that could lead away from the base URL.
    std::string GetAssetBundleURL(std::string_view bundleName) const;

    uint64_t GetBundleSize(std::string_view bundleName) const;
    uint64_t GetTotalSize() const { return m_TotalSize; }
    /// What was missing at initialisation; it does not fall as downloads finish.
    uint64_t GetTotalDownloadSize() const { return m_TotalDownloadSize; }

    bool GetBundleNameForAsset(std::string_view assetName, std::string& bundleName) const;
    bool CatalogHasAsset(std::string_view assetName) const;
    bool GetAssetNamesInBundle(std::string_view bundleName, std::vector<std::string>& names) const;

    /// Requests the download of the bundle and its dependencies as essential.
    void SetBundleRequired(const std::string& bundleName);
    void SetBundlesRequired(const std::vector<std::string>& bundleNames);
    /// Puts the bundle and its dependencies on the background list.
    void AddBundleToDownloadQueue(const std::string& bundleName);
    /// Puts exactly these on the background list.
    void AddBundlesToDownloadQueue(const std::vector<std::string>& bundleNames);

    int GetDownloadCount() const;
    void GetBytes(uint64_t& current, uint64_t& total) const;
    bool IsDownloadingEssentialBundles() const;
    void SetDownloadSlotCount(int count);
    void SetDownloadMode(DownloadMode mode);
    void SetBackgroundDownloadMode(BackgroundDownloadMode mode);

    /// While on, every change of the debug text is recorded.
    void SetDebugMode(bool on) { m_Debugging = on; }
    const std::vector<std::string>& GetDebugStates() const { return m_DebugStates; }
    const std::vector<float>& GetDebugTimeStamps() const { return m_DebugTimeStamps; }
    std::string GetDebugString() const;

    void Log(std::string_view text) const;
    void LogWarning(std::string_view text) const;
    void LogError(std::string_view text) const;
    void DevException(std::string_view text) const;

protected:
    /// Every frame, once initialised.
    virtual void OnUpdate();
    /// Appends lines to the accumulator of `Core::Str`.
    virtual void AddToDebugString() const {}

    /// Each only reports; the caller goes on.
    void CheckInitialized(std::string_view operation, std::string_view bundleName) const;
    void CheckBundle(std::string_view operation, std::string_view bundleName) const;

    Ref<AssetBundleDownloader> m_Downloader;

private:
    static constexpr size_t MAX_DEBUG_STATES = 100;

    void Update() override;
    void OnDestroy() override;
    void RecordDebugState();

    Routine InitializeRoutine();
    Routine FetchManifest();
    /// A cached manifest is taken when the network is gone, or when `preferCached` says so.
    void PrepareManifestDownload(bool preferCached = false);
    bool OnManifestDownloadComplete();
    void InitializeSizesAndCatalog();
    Ref<AssetBundleDownload> PrepareTableDownload(const std::string& bundleName) const;
    void OnInitializationComplete();
    void RegisterMissingBundles();
    template <class T>
    Ref<T> LoadBinAssetFromBundle(const Ref<engine::AssetBundle>& bundle, const std::string& assetName) const;

    /// Every bundle of the manifest; all of its dependencies once they are first asked for, since a manifest can
    /// make them many more than its bundles.
    mutable OrderedMap<std::string, std::optional<std::vector<std::string>>> m_Dependencies;
    Ref<engine::AssetBundleManifest> m_Manifest;
    Ref<StreamingBundlesCatalog> m_StreamingCatalog;
    Ref<AssetBundleDownload> m_SizesDownload;
    Ref<BundleSizeTable> m_Sizes;
    Ref<AssetBundleDownload> m_CatalogueDownload;
    Ref<Core::AssetBundleCatalogue> m_Catalogue;
    RoutineHandle m_InitializeRoutine;
    Ref<AssetBundleDownload> m_ManifestDownload;
    std::string m_BuildName;
    std::string m_DebugName;
    std::string m_BaseDownloadingURL;
    uint64_t m_TotalSize = 0;
    uint64_t m_TotalDownloadSize = 0;
    int32_t m_Version = 0;
    /// Manifests that arrived but were no manifest.
    int m_ManifestRefusals = 0;
    /// Since the last reset, of the manifest and its tables.
    engine::WriteRefusal m_StoreRefusal = engine::WriteRefusal::None;
    bool m_Initialized = false;
    bool m_AllowSimulation = true;
    /// The bundles lie on the device, so nothing needs the network.
    bool m_UsingStreamingAssets = false;
    std::vector<std::string> m_DebugStates;
    std::vector<float> m_DebugTimeStamps;
    bool m_Debugging = false;
};
