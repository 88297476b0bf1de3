/*
 * Brings a bundle manager up and answers questions about its bundles. Initialize starts a routine
 * that fetches the manifest, then the catalogue and the size table, and at last gives the
 * downloader every bundle that is not yet on the device. Only then does the manager count as
 * initialized, and only from then on does Update pass on to OnUpdate. Lookups draw on the
 * manifest's bundle list and the two tables, and Reset drops all of these so that Initialize can
 * run again. Failures, refused writes and slow transfers are gathered from the start-up downloads
 * and the downloader together.
 */
#include "content/bundles/abm_base.h"

#include <algorithm>

#include "content/bundles/abms.h"
#include "content/bundles/asset_bundle_catalogue.h"
#include "content/bundles/asset_bundle_util.h"
#include "content/download/asset_bundle_download.h"
#include "content/shipped/streaming_bundles_catalog.h"
#include "core/logging/debug_util.h"
#include "core/options/core_debug_options.h"
#include "core/time/chrono.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/binary_asset.h"
#include "engine/assets/bundle_cache.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/base/guarded.h"
#include "engine/base/numeric.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "network/internet_reachability_director.h"
#include "ui/util/core_ui_util.h"

using Core::UIUtil::BytesToString;
using engine::AssetBundleManifest;
using engine::Hash128;
namespace BundleCache = engine::BundleCache;

QUOR_ENUM(ABMBase::DownloadPriority, Essential, NonEssential);
QUOR_ENUM(ABMBase::DownloadMode, Allowed, Restricted);
QUOR_ENUM(ABMBase::BackgroundDownloadMode, Paused, OnlyQueuedBundles, AllBundles);

QUOR_REGISTER(ABMBase) {
    type.Abstract();
}

namespace {

/// Whether the download is absent or done. Its developer errors must not end the routine that waits for its retry.
bool Advance(const Ref<AssetBundleDownload>& download) {
    // A table that the manifest does not list has no download. Counting it as done lets the start
    // go on without that table.
    if (!download) return true;
    engine::RunGuarded([&] { download->Update(); });
    return download->IsDone();
}

int FailuresOf(const Ref<AssetBundleDownload>& download) {
    return download ? download->FailureCount() : 0;
}

/// The later one, unless it is `None`.
engine::WriteRefusal Latest(engine::WriteRefusal earlier, const Ref<AssetBundleDownload>& download) {
    return download && download->FailedToStore() ? download->GetStoreRefusal() : earlier;
}

// Zero for a download that is finished or needs no network, so that it does not count as slow in
// EssentialSlowSeconds.
float SlowSecondsOf(const Ref<AssetBundleDownload>& download) {
    return download && download->RequiresDownload() && !download->IsDone() ? download->SlowSeconds() : 0.0f;
}

bool NeedsNetwork(const Ref<AssetBundleDownload>& download) {
    return download && !download->IsDone() && download->RequiresDownload();
}

/// Ends the download, and closes the bundle that it may hold.
void Discard(Ref<AssetBundleDownload>& download) {
    // Takes the caller's own Ref and empties it, so a second call on the same member does nothing.
    if (!download) return;
    download->Abort();
    if (download->GetAssetBundle()) download->GetAssetBundle()->Unload(true);
    download = nullptr;
}

std::string DescribeCache(std::string_view title) {
    const uint64_t used = BundleCache::UsedSpace();
    const uint64_t free = BundleCache::FreeSpace();
    return Concat(title, " info\npath: ", BundleCache::Folder().string(), "\nused space: ", BytesToString(used),
                  "\nfree space: ", BytesToString(free), "\nmax space: ", BytesToString(used + free),
                  "\nexpiration: never\nread only: False\nready: True\nvalid: True\n");
}

/// The engine has one cache, which is so also the default and the current one.
std::string CacheReport(const AssetBundleManifest& manifest) {
    std::string report = "Cache info: \n";
    for (const char* title : {"Cache number 0", "Default cache", "Current cache"}) report += DescribeCache(title);
    report += "\nBundle hashes: \n";
    for (const std::string& bundle : manifest.GetAllAssetBundles()) {
        report += bundle + "\n";
        for (const Hash128 hash : BundleCache::GetCachedVersions(bundle)) report += Concat("  ", hash, "\n");
    }
    return report;
}

} // namespace

// The callback goes through a pointer to a virtual member, so once the object is fully built it
// reaches the derived class's ProcessFinishedDownload.
ABMBase::ABMBase() : m_Downloader(New<AssetBundleDownloader>()), m_StreamingCatalog(New<StreamingBundlesCatalog>()) {
    m_Downloader->Initialize(this, Bind(this, &ABMBase::ProcessFinishedDownload));
}

void ABMBase::Initialize(const std::string& buildName, std::string_view assetBundleURL, bool allowSimulation) {
    // A call while the routine is running is refused. One after it has ended logs an error, resets
    // the manager and starts anew, which replaces the earlier build.
    if (m_InitializeRoutine) return Core::DebugUtil::DevException("ABM.Intialize() Initialization already in progress");
    if (m_Manifest || m_ManifestDownload) {
        LogError("Initialize() Is already initialized");
        Reset();
    }

    // The members below have to be set before PrepareManifestDownload, which makes the manifest's
    // name and address from them.
    const std::string manifestName = AssetBundleUtil::GetManifestBundleName(buildName);
    m_BuildName = buildName;
    m_DebugName = Concat(buildName, ".", TypeName());
    m_Version = AssetBundleUtil::GetBundleVersionFromURL(assetBundleURL);
    m_BaseDownloadingURL = AssetBundleUtil::BuildBundleBaseURL(assetBundleURL, manifestName);
    m_AllowSimulation = allowSimulation;
    // Decides for the whole manager whether bundles come from a host or are files at hand. An
    // address that begins with http, which takes in https, means a host.
    m_UsingStreamingAssets = !m_BaseDownloadingURL.starts_with("http");
    if (Core::DebugOptions::ABMLogs.IsSet()) Log("Initialize " + GetAssetBundleURL(manifestName));

    PrepareManifestDownload();
    m_InitializeRoutine = StartRoutine(InitializeRoutine());
}

bool ABMBase::IsSimulationMode() const {
    return m_AllowSimulation && AssetBundleUtil::IsSimMode();
}

void ABMBase::PrepareManifestDownload(bool preferCached) {
    const std::string manifestName = AssetBundleUtil::GetManifestBundleName(m_BuildName);
    const std::string name = engine::ToLower(manifestName);
    const std::string url = GetAssetBundleURL(manifestName);

    const std::vector<Hash128> cached = BundleCache::GetCachedVersions(name);
    // When offline, or when asked to prefer the cache, the first cached version is opened without
    // the network. With nothing cached there is no such choice, and the manifest is fetched even
    // if the host seems out of reach.
    if (!cached.empty() && (preferCached || !Core::InternetReachabilityDirector::IsReachable())) {
        m_ManifestDownload = New<AssetBundleDownload>(name, url, cached.front(), 0, false);
        m_ManifestDownload->SetHashIsVersionOnly();
        return;
    }

    // A version that the cache does not hold, so that the host is asked even when the clock has not moved.
    Hash128 version = Hash128::Compute(Concat(name, Chrono::UtcNowMilliseconds()));
    while (ContainsItem(cached, version)) version = Hash128::Compute(version.ToString());
    // The version was made from the name and the clock and says nothing about the content, hence
    // the mark on the next line.
    m_ManifestDownload = New<AssetBundleDownload>(name, url, version, 0, !m_UsingStreamingAssets);
    m_ManifestDownload->SetHashIsVersionOnly();
}

Routine ABMBase::InitializeRoutine() {
    co_await FetchManifest();
    // Has to come before the tables: PrepareTableDownload and GetAssetBundleURL ask this catalogue
    // whether a bundle was shipped with the game.
    co_await m_StreamingCatalog->Initialize(this);

    InitializeSizesAndCatalog();
    co_await WaitUntil([this] {
        // Kept in a variable so that both downloads are advanced at each check. Joined directly by
        // &&, the second would stand still until the first was done.
        const bool sizesDone = Advance(m_SizesDownload);
        return Advance(m_CatalogueDownload) && sizesDone;
    });

    OnInitializationComplete();
    m_InitializeRoutine = {};
    // Set last, so that OnUpdate does not run before the tables are read and the downloader has
    // its bundles.
    m_Initialized = true;
}

Routine ABMBase::FetchManifest() {
    while (true) {
        // At the head of the loop, so that each way round gives up a frame, including the branches
        // that swap the download without a wait.
        co_await NextFrame{};
        if (Advance(m_ManifestDownload)) {
            if (OnManifestDownloadComplete()) co_return;
            // Made before the wait, because OnManifestDownloadComplete has emptied the member;
            // during the wait IsInternetRequired can then see that a download is pending.
            PrepareManifestDownload();
            co_await WaitRealSeconds(AssetBundleDownload::RETRY_TIME);
        } else if (!m_UsingStreamingAssets && !m_ManifestDownload->RequiresDownload()) {
            // A cached manifest loads at once. This one was damaged and is evicted: take an older one, or the host's.
            Discard(m_ManifestDownload);
            PrepareManifestDownload();
        } else if (m_ManifestDownload->FailedToStore() &&
                   !BundleCache::GetCachedVersions(m_ManifestDownload->GetAssetBundleName()).empty()) {
            // With no room for the new manifest, the game goes on with the one it has.
            LogWarning("FetchManifest() The new manifest cannot be stored, so the cached one is used: " +
                       m_ManifestDownload->Error());
            // Saved before the download is dropped, so that EssentialStoreRefusal can still report
            // it.
            m_StoreRefusal = m_ManifestDownload->GetStoreRefusal();
            Discard(m_ManifestDownload);
            PrepareManifestDownload(true);
        }
    }
}

bool ABMBase::OnManifestDownloadComplete() {
    const Ref<AssetBundleDownload> download = std::exchange(m_ManifestDownload, nullptr);
    m_StoreRefusal = Latest(m_StoreRefusal, download);
    m_Manifest = download->GetAssetBundle()->LoadAsset<AssetBundleManifest>(AssetBundleUtil::MANIFEST_ASSET_NAME);
    // Closed whether or not a manifest was found. It passes false where Discard passes true, since
    // the manifest just taken from the bundle stays in use.
    download->GetAssetBundle()->Unload(false);
    if (!m_Manifest) {
        LogError(Concat("OnManifestDownloadComplete() ", download->GetSourceURL(), " holds no manifest"));
        // Evicted, or an offline retry would open the same bad copy from the cache again. The
        // refusal is counted in a member of its own because the download, with its failure count,
        // is gone after this call.
        BundleCache::ClearCachedVersion(download->GetAssetBundleName(), download->GetHash());
        ++m_ManifestRefusals;
        return false;
    }

    // Only now: until a new manifest is read, the old one is what an offline start depends on.
    BundleCache::ClearOtherCachedVersions(download->GetAssetBundleName(), download->GetHash());
    for (const std::string& bundle : m_Manifest->GetAllAssetBundles()) {
        BundleCache::ClearOtherCachedVersions(bundle, m_Manifest->GetAssetBundleHash(bundle));
        // The keys are the list of bundles that exist, which BundleExists relies on. The empty
        // value means that the dependencies have not been asked for yet; FindDependencies fills it
        // in when they are needed.
        m_Dependencies.emplace(bundle, std::nullopt);
    }
    if (Core::DebugOptions::ABMLogs.IsSet()) Log(CacheReport(*m_Manifest));
    return true;
}

void ABMBase::InitializeSizesAndCatalog() {
    m_SizesDownload = PrepareTableDownload(AssetBundleUtil::GetSizesBundleName(m_BuildName));
    m_CatalogueDownload = PrepareTableDownload(AssetBundleUtil::GetCatalogueBundleName(m_BuildName));
}

Ref<AssetBundleDownload> ABMBase::PrepareTableDownload(const std::string& bundleName) const {
    if (!BundleExists(bundleName)) return nullptr;
    const Hash128 hash = m_Manifest->GetAssetBundleHash(bundleName);
    const bool isOnDevice = m_UsingStreamingAssets || m_StreamingCatalog->Contains(bundleName) ||
                            BundleCache::IsVersionCached(bundleName, hash);
    return New<AssetBundleDownload>(bundleName, GetAssetBundleURL(bundleName), hash, 0, !isOnDevice);
}

// Each failure gives a warning and null, because the manager also runs without its tables: sizes
// then count as 0 and no asset name is found.
template <class T>
Ref<T> ABMBase::LoadBinAssetFromBundle(const Ref<engine::AssetBundle>& bundle, const std::string& assetName) const {
    if (!bundle) {
        LogWarning(Concat("LoadBinAssetFromBundle() Can't load asset ", assetName, " bundle is null"));
        return nullptr;
    }
    const auto asset = bundle->LoadAsset<engine::BinaryAsset>(assetName);
    if (!asset) {
        LogWarning(Concat("LoadBinAssetFromBundle() Bundle ", bundle->Name(), " has no asset ", assetName));
        return nullptr;
    }
    Ref<T> result = AssetBundleUtil::Deserialize<T>(*asset);
    if (!result) LogWarning("LoadBinAssetFromBundle() Can't deserialize asset " + assetName);
    return result;
}

void ABMBase::OnInitializationComplete() {
    if (m_CatalogueDownload) {
        m_Catalogue = LoadBinAssetFromBundle<Core::AssetBundleCatalogue>(
            m_CatalogueDownload->GetAssetBundle(), AssetBundleUtil::GetCatalogueAssetName(m_BuildName));
    }
    if (m_SizesDownload) {
        m_Sizes = LoadBinAssetFromBundle<BundleSizeTable>(m_SizesDownload->GetAssetBundle(),
                                                          AssetBundleUtil::GetSizesAssetName(m_BuildName));
    }
    // Read before the downloads are dropped below. A refusal of the sizes wins over one of the
    // catalogue, and either wins over an older one.
    m_StoreRefusal = Latest(Latest(m_StoreRefusal, m_CatalogueDownload), m_SizesDownload);
    Discard(m_CatalogueDownload);
    Discard(m_SizesDownload);

    RegisterMissingBundles();
    m_StreamingCatalog->QueueHotfixedBundles();
}

// Sorts every bundle of the manifest into cached, shipped or missing, and gives the missing ones
// to the downloader. With 10 MB cached, 20 MB shipped and 30 MB missing, m_TotalSize becomes 60 MB
// and m_TotalDownloadSize 30 MB. The sums stop at the largest value instead of wrapping round.
void ABMBase::RegisterMissingBundles() {
    m_TotalSize = m_TotalDownloadSize = 0;
    std::string report;
    for (const auto& [name, dependencies] : m_Dependencies) {
        const uint64_t* listedSize = m_Sizes ? FindValue(m_Sizes->Sizes, name) : nullptr;
        const uint64_t size = listedSize ? *listedSize : 0;
        const Hash128 hash = m_Manifest->GetAssetBundleHash(name);
        m_TotalSize = engine::SaturatingAdd(m_TotalSize, size);

        if (BundleCache::IsVersionCached(name, hash)) {
            report += name + " cached\n";
        } else if (m_StreamingCatalog->Contains(name)) {
            report += name + " streaming\n";
        } else {
            m_Downloader->DownloadAssetBundle(name, GetAssetBundleURL(name), hash, size, !m_UsingStreamingAssets);
            m_TotalDownloadSize = engine::SaturatingAdd(m_TotalDownloadSize, size);
            report += Concat(name, " ", BytesToString(size), "\n");
        }
    }
    if (Core::DebugOptions::ABMLogs.IsSet()) {
        Log(Concat("Initialized, downloading ", BytesToString(m_TotalDownloadSize), "/", BytesToString(m_TotalSize),
                   "\n", report));
    }
}

void ABMBase::Reset() {
    m_Initialized = false;
    // The routine works on the downloads and the manifest, so it is stopped before they are
    // dropped.
    StopRoutine(std::exchange(m_InitializeRoutine, {}));
    Discard(m_ManifestDownload);
    Discard(m_CatalogueDownload);
    Discard(m_SizesDownload);
    m_Manifest = nullptr;
    m_ManifestRefusals = 0;
    m_StoreRefusal = engine::WriteRefusal::None;
    m_Dependencies.clear();
    m_Catalogue = nullptr;
    m_Sizes = nullptr;
    m_Downloader->Reset();
}

void ABMBase::Update() {
    // Recorded before and after the update, to catch both what changed between frames and what
    // OnUpdate changed. The first call also runs before initialization, so the start can be
    // followed; equal states are stored once.
    RecordDebugState();
    if (!m_Initialized) return;
    OnUpdate();
    RecordDebugState();
}

// The ABM class replaces this without calling it and updates the downloader itself, at its own
// place in the frame.
void ABMBase::OnUpdate() {
    m_Downloader->UpdateDownloads();
}

void ABMBase::OnDestroy() {
    ABMs::OnDestroy();
}

// Files at hand never need the network. Otherwise it is needed while a start-up download must
// fetch something or essential bundles are outstanding.
bool ABMBase::IsInternetRequired() const {
    if (m_UsingStreamingAssets) return false;
    return NeedsNetwork(m_ManifestDownload) || NeedsNetwork(m_CatalogueDownload) || NeedsNetwork(m_SizesDownload) ||
           IsDownloadingEssentialBundles();
}

int ABMBase::EssentialFailureCount() const {
    return m_ManifestRefusals + FailuresOf(m_ManifestDownload) + FailuresOf(m_CatalogueDownload) +
           FailuresOf(m_SizesDownload) + m_Downloader->EssentialFailureCount();
}

engine::WriteRefusal ABMBase::EssentialStoreRefusal() const {
    // The downloader's refusal is taken first, and the one saved from earlier start-up downloads
    // fills in if there is none. Each start-up download that is still held and failed to store
    // then overrides what was found before it.
    engine::WriteRefusal refusal = m_Downloader->EssentialStoreRefusal();
    if (refusal == engine::WriteRefusal::None) refusal = m_StoreRefusal;
    for (const Ref<AssetBundleDownload>* download : {&m_ManifestDownload, &m_CatalogueDownload, &m_SizesDownload})
        refusal = Latest(refusal, *download);
    return refusal;
}

float ABMBase::EssentialSlowSeconds() const {
    return std::max({SlowSecondsOf(m_ManifestDownload), SlowSecondsOf(m_CatalogueDownload),
                     SlowSecondsOf(m_SizesDownload), m_Downloader->EssentialSlowSeconds()});
}

bool ABMBase::BundleExists(std::string_view bundleName) const {
    if (!m_Manifest) LogError("BundleExists() ABM is not initialized");
    return m_Dependencies.contains(bundleName);
}

// Null means that the manifest does not list the bundle; an empty list means that it has no
// dependencies. The manifest is asked at the first call for a bundle, and the answer is kept even
// though the method is const. The pointer leads into m_Dependencies, so it must not be used after
// Reset has cleared that map.
const std::vector<std::string>* ABMBase::FindDependencies(std::string_view bundleName) const {
    auto found = m_Dependencies.find(bundleName);
    if (found == m_Dependencies.end()) return nullptr;
    if (!found->second) found.value() = m_Manifest->GetAllDependencies(bundleName);
    return &*found->second;
}

bool ABMBase::TryGetDependencies(std::string_view bundleName, std::vector<std::string>& dependencies) const {
    const std::vector<std::string>* found = FindDependencies(bundleName);
    dependencies = found ? *found : std::vector<std::string>();
    return found != nullptr;
}

// A bundle shipped with the game is read from its own path, ahead of the base address. The base
// and the name are joined with nothing between them, so the base has to end in its own separator.
// An invalid name gives an empty string.
std::string ABMBase::GetAssetBundleURL(std::string_view bundleName) const {
    if (!engine::IsValidBundleName(bundleName)) {
        LogError(Concat("GetAssetBundleURL() Invalid bundle name \"", bundleName, "\""));
        return {};
    }
    std::string shipped;
    return m_StreamingCatalog->TryGetStreamingPath(bundleName, shipped) ? shipped
                                                                        : Concat(m_BaseDownloadingURL, bundleName);
}

// Zero can mean an empty bundle, a missing table or an unlisted bundle; only the last of these is
// logged.
uint64_t ABMBase::GetBundleSize(std::string_view bundleName) const {
    if (!m_Sizes) return 0;
    if (const uint64_t* size = FindValue(m_Sizes->Sizes, bundleName)) return *size;
    LogWarning(Concat("GetBundleSize() Couldn't find size for bundle ", bundleName));
    return 0;
}

bool ABMBase::GetBundleNameForAsset(std::string_view assetName, std::string& bundleName) const {
    if (!m_Initialized) LogError("GetBundleNameForAsset() Not initialized");
    // Cleared first, so that no name from an earlier lookup is left when there is no catalogue.
    bundleName.clear();
    return m_Catalogue && m_Catalogue->TryGetBundleName(assetName, bundleName);
}

bool ABMBase::CatalogHasAsset(std::string_view assetName) const {
    std::string bundleName;
    return GetBundleNameForAsset(assetName, bundleName);
}

bool ABMBase::GetAssetNamesInBundle(std::string_view bundleName, std::vector<std::string>& names) const {
    if (!m_Initialized) LogError("GetAssetNamesInBundle() Not initialized");
    names.clear();
    return m_Catalogue && m_Catalogue->TryGetAssetNames(bundleName, names);
}

void ABMBase::CheckInitialized(std::string_view operation, std::string_view bundleName) const {
    if (!m_Initialized) LogError(Concat(operation, "() Loading \"", bundleName, "\" but ABM is not initialized"));
}

// Logs only and stops nothing. Before the manifest is read, one call gives three errors: two for
// the missing initialization and one for the unknown bundle.
void ABMBase::CheckBundle(std::string_view operation, std::string_view bundleName) const {
    CheckInitialized(operation, bundleName);
    if (!BundleExists(bundleName)) LogError(Concat(operation, "() bundle \"", bundleName, "\" doesn't exist"));
}

// Raises the bundle and its dependencies to essential in the downloader, but records no reference
// and opens nothing. The dependencies are requested with this bundle as their parent.
void ABMBase::SetBundleRequired(const std::string& bundleName) {
    CheckBundle("SetBundleRequired", bundleName);
    m_Downloader->RequestDownload(bundleName, DownloadPriority::Essential);

    const std::vector<std::string>* dependencies = FindDependencies(bundleName);
    if (!dependencies) return LogError("Could not find dependencies for asset bundle " + bundleName);
    for (const std::string& dependency : *dependencies)
        m_Downloader->RequestDownload(dependency, DownloadPriority::Essential, bundleName);
}

void ABMBase::SetBundlesRequired(const std::vector<std::string>& bundleNames) {
    for (const std::string& name : bundleNames) SetBundleRequired(name);
}

void ABMBase::AddBundleToDownloadQueue(const std::string& bundleName) {
    m_Downloader->AddBundleToDownloadQueue(bundleName);
    if (const auto* dependencies = FindDependencies(bundleName)) m_Downloader->AddBundlesToDownloadQueue(*dependencies);
}

// Queues just the names given, whereas the form for a single bundle adds its dependencies too.
void ABMBase::AddBundlesToDownloadQueue(const std::vector<std::string>& bundleNames) {
    m_Downloader->AddBundlesToDownloadQueue(bundleNames);
}

int ABMBase::GetDownloadCount() const {
    return m_Downloader->GetDownloadCount();
}

void ABMBase::GetBytes(uint64_t& current, uint64_t& total) const {
    m_Downloader->GetBytes(current, total);
}

bool ABMBase::IsDownloadingEssentialBundles() const {
    return m_Downloader->IsDownloadingEssentialBundles();
}

void ABMBase::SetDownloadSlotCount(int count) {
    m_Downloader->SetDownloadSlotCount(count);
}

void ABMBase::SetDownloadMode(DownloadMode mode) {
    m_Downloader->SetDownloadMode(mode);
}

void ABMBase::SetBackgroundDownloadMode(BackgroundDownloadMode mode) {
    m_Downloader->SetBackgroundDownloadMode(mode);
}

// The pieces are gathered by AddLine, here and in the two calls below, and Finish hands back the
// whole text.
std::string ABMBase::GetDebugString() const {
    uint64_t current = 0;
    uint64_t total = 0;
    GetBytes(current, total);
    Core::Str::AddLine("Download size: ", BytesToString(total));
    m_Downloader->AddToDebugString();
    AddToDebugString();
    return Core::Str::Finish();
}

void ABMBase::RecordDebugState() {
    if (!m_Debugging) return;
    std::string text = GetDebugString();
    if (!m_DebugStates.empty() && m_DebugStates.back() == text) return;

    // The two lists run in parallel, the time of a state being at the same index. The oldest entry
    // is therefore dropped from both.
    if (m_DebugStates.size() == MAX_DEBUG_STATES) {
        m_DebugStates.erase(m_DebugStates.begin());
        m_DebugTimeStamps.erase(m_DebugTimeStamps.begin());
    }
    m_DebugStates.push_back(std::move(text));
    m_DebugTimeStamps.push_back(static_cast<float>(engine::Time::RealtimeSinceStartup()));
}

void ABMBase::Log(std::string_view text) const {
    engine::Log::Info(Concat("<color=green>[", m_DebugName, "]</color> ", text));
}

void ABMBase::LogWarning(std::string_view text) const {
    engine::Log::Warning(Concat("[", m_DebugName, "] ", text));
}

void ABMBase::LogError(std::string_view text) const {
    engine::Log::Error(Concat("[", m_DebugName, "] ", text));
}

void ABMBase::DevException(std::string_view text) const {
    Core::DebugUtil::DevException(Concat("[", m_DebugName, "] ", text));
}
