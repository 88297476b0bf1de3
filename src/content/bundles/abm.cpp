/*
 * Turns requests for bundles, assets and scenes into loads, and unloads what nobody holds any
 * more. A request gets a reference number and is parked if the manager is not initialized yet;
 * otherwise it is submitted, which records the number against the bundle and its dependencies and
 * starts or hurries their loads. The frame update moves bundles from loading to loaded, then lets
 * the waiting handles work on them. Releasing a number takes it off the same bundles, and one left
 * without holders goes to the unloading list, which must be empty before loading goes on.
 */
#include "content/bundles/abm.h"

#include <algorithm>

#include "content/bundles/loaded_asset_bundle.h"
#include "content/download/asset_bundle_download.h"
#include "core/logging/str.h"
#include "core/options/core_debug_options.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/base/format.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"

using Core::Str::AddLine;
using engine::Type;

QUOR_REGISTER(ABM) {
    // Each bundle manager adds its own at start-up.
    type.Mark(engine::MadeByCode{});
}

// The number returned is to be given back to UnloadBundle with the same bundle name; a persistent
// load returns INVALID_REF, which UnloadBundle ignores. A call before initialization logs errors
// but is still parked.
int32_t ABM::LoadBundle(const std::string& bundleName, bool persistent, bool includeDependencies) {
    CheckBundle("LoadBundle", bundleName);
    return DownloadBundleAndDependencies(bundleName, persistent, DownloadPriority::Essential, includeDependencies);
}

Ref<BundleListHandle> ABM::LoadBundleList(const std::vector<std::string>& bundleNames, bool persistent) {
    if (!IsInitialized()) LogError("LoadBundleList() ABM is not initialized");
    for (const std::string& name : bundleNames) {
        if (!BundleExists(name)) LogError(Concat("LoadBundleList() bundle \"", name, "\" doesn't exist"));
        DownloadBundleAndDependencies(name, persistent, DownloadPriority::Essential);
    }
    return Track<BundleListHandle>(this, bundleNames, persistent);
}

Ref<BundleLevelHandle> ABM::LoadSceneAsync(const std::string& bundleName, const std::string& sceneName, bool additive,
                                           bool setActive, bool persistent) {
    CheckAsset("LoadSceneAsync", bundleName, sceneName);
    DownloadBundleAndDependencies(bundleName, persistent, DownloadPriority::Essential);
    return Track<BundleLevelHandle>(this, bundleName, sceneName, additive, setActive);
}

Ref<BundleLevelHandle> ABM::LoadSceneAsyncFromCatalog(const std::string& sceneName, bool additive, bool setActive,
                                                      bool persistent) {
    std::string bundleName;
    if (GetBundleNameForAsset(sceneName, bundleName))
        return LoadSceneAsync(bundleName, sceneName, additive, setActive, persistent);
    LogError("LoadSceneAsyncFromCatalog() Could not find bundle name for scene " + sceneName);
    return nullptr;
}

// The first half of the asset loaders: it makes the request and packs its number with the names,
// so that a handle can be built from one value.
BundleAssetOrder ABM::Order(std::string_view operation, const std::string& bundleName, const std::string& assetName,
                            const std::string& fallbackAssetName, bool persistent, DownloadPriority priority) {
    CheckAsset(operation, bundleName, assetName);
    return {this, DownloadBundleAndDependencies(bundleName, persistent, priority), bundleName, assetName,
            fallbackAssetName};
}

bool ABM::FindBundle(std::string_view operation, const std::string& assetName, std::string& bundleName) const {
    if (GetBundleNameForAsset(assetName, bundleName)) return true;
    LogError(Concat(operation, "() Could not find bundle name for asset ", assetName));
    return false;
}

bool ABM::FindBundleWithFallback(const std::string& assetName, const std::string& fallbackAssetName,
                                 std::string& bundleName) const {
    // The asset's own bundle wins. Only when the catalogue lacks the asset does `bundleName`
    // become the fallback's bundle, which the caller then loads. An empty fallback means that
    // there is none.
    if (GetBundleNameForAsset(assetName, bundleName)) return true;
    if (!fallbackAssetName.empty() && GetBundleNameForAsset(fallbackAssetName, bundleName)) return true;
    LogError(Concat("LoadAssetAsyncFromCatalog() Could not find bundle name for asset ", assetName, " or fallback ",
                    fallbackAssetName));
    return false;
}

// Logs and does nothing more, so callers go on after a failed check and must cope with a missing
// bundle themselves.
void ABM::CheckAsset(std::string_view operation, std::string_view bundleName, std::string_view assetName) const {
    CheckInitialized(operation, bundleName);
    if (!BundleExists(bundleName))
        LogError(Concat(operation, "() \"", assetName, "\" bundle \"", bundleName, "\" doesn't exist"));
}

// Null also when the bundle itself is in memory but one of its dependencies is not, since
// GetLoadedAssetBundle asks for the whole set.
Ref<LoadedAssetBundle> ABM::RequireLoaded(std::string_view operation, const std::string& bundleName,
                                          const std::string& assetName) const {
    CheckAsset(operation, bundleName, assetName);
    Ref<LoadedAssetBundle> bundle = GetLoadedAssetBundle(bundleName);
    if (!bundle)
        LogError(Concat("LoadAsset() Failed to load \"", assetName, "\" bundle \"", bundleName, "\" was not loaded"));
    return bundle;
}

Ref<Object> ABM::LoadAsset(const std::string& bundleName, const std::string& assetName, const Type& type) {
    const Ref<LoadedAssetBundle> bundle = RequireLoaded("LoadAsset", bundleName, assetName);
    if (!bundle) return nullptr;
    Ref<Object> asset = bundle->Load(assetName, type, false);
    if (!asset) LogError(Concat("LoadAsset() Failed to load \"", assetName, "\" from \"", bundleName));
    return asset;
}

std::vector<Ref<Object>> ABM::LoadAllAssets(const std::string& bundleName, const Type& type) {
    CheckBundle("LoadAllAssets", bundleName);
    if (const Ref<LoadedAssetBundle> bundle = GetLoadedAssetBundle(bundleName)) return bundle->LoadAll(type);
    LogError(Concat("LoadAllAssets() Failed to load assets bundle \"", bundleName, "\" was not loaded"));
    return {};
}

std::vector<Ref<Object>> ABM::LoadAssetWithSubAssets(const std::string& assetName, const Type& type) {
    std::string bundleName;
    if (!FindBundle("LoadAsset", assetName, bundleName)) return {};
    const Ref<LoadedAssetBundle> bundle = RequireLoaded("LoadAssetWithSubAssets", bundleName, assetName);
    return bundle ? bundle->LoadAssetWithSubAssets(assetName, type) : std::vector<Ref<Object>>();
}

Ref<engine::AssetRequest> ABM::RequestAllAssets(const std::string& bundleName, const Type& type) {
    CheckInitialized("LoadAllAssetsAsync", bundleName);
    if (!BundleExists(bundleName)) Log(Concat("LoadAllAssetsAsync() bundle \"", bundleName, "\" doesn't exist"));
    if (const Ref<LoadedAssetBundle> bundle = GetLoadedAssetBundle(bundleName))
        return bundle->GetAssetBundle()->LoadAllAssetsAsync(type);
    Log(Concat("LoadAllAssetsAsync() Failed to load asset bundle \"", bundleName, "\" was not loaded"));
    return nullptr;
}

int32_t ABM::DownloadBundleAndDependencies(const std::string& bundleName, bool persistent, DownloadPriority priority,
                                           bool includeDependencies) {
    // The number is settled before the request is either submitted or parked, so the caller can
    // release it in both cases.
    const Request request{bundleName, persistent ? INVALID_REF : ++s_RefHandle, priority, includeDependencies};
    if (IsInitialized()) {
        Submit(request);
    } else {
        m_EarlyRequests.push_back(request);
    }
    return request.Reference;
}

// Needs the manifest, from which FindDependencies answers. Null means that the manifest does not
// list the bundle, and then the request is dropped: no reference is recorded and nothing is
// loaded. The dependencies record the same number as the bundle, so that one number later releases
// the whole set.
void ABM::Submit(const Request& request) {
    const std::vector<std::string>* dependencies = FindDependencies(request.BundleName);
    if (!dependencies) {
        if (request.IncludeDependencies) LogError("Could not find dependencies for asset bundle " + request.BundleName);
        return;
    }
    EnsureBundleIsLoadedOrDownloading(request.BundleName, request, {});
    if (!request.IncludeDependencies) return;
    for (const std::string& dependency : *dependencies)
        EnsureBundleIsLoadedOrDownloading(dependency, request, request.BundleName);
}

void ABM::EnsureBundleIsLoadedOrDownloading(const std::string& bundleName, const Request& request,
                                            std::string_view parent) {
    // The holder is recorded before the early return below, because a bundle that is already
    // loaded or loading must count its new holder too; otherwise it could be unloaded while still
    // wanted.
    if (request.Reference == INVALID_REF) {
        m_Persistent.insert(bundleName);
    } else {
        m_References[bundleName].insert(request.Reference);
    }

    if (m_LoadedAssetBundles.contains(bundleName) || m_LoadFromCacheOperations.contains(bundleName)) return;
    // At start-up the downloader was given the bundles that were neither cached nor shipped, so
    // one that it still has is only asked for, with this request's priority.
    if (m_Downloader->ContainsDownloadOperation(bundleName))
        return m_Downloader->RequestDownload(bundleName, request.Priority, parent);
    // What is left is on the device already and is opened without a download. The entry keeps a
    // second request from opening the same bundle again.
    m_LoadFromCacheOperations[bundleName] = New<AssetBundleDownload>(
        bundleName, GetAssetBundleURL(bundleName), GetManifest()->GetAssetBundleHash(bundleName), 0, false);
}

Ref<LoadedAssetBundle> ABM::GetLoadedAssetBundle(std::string_view bundleName) const {
    const Ref<LoadedAssetBundle>* bundle = FindValue(m_LoadedAssetBundles, bundleName);
    const std::vector<std::string>* dependencies = FindDependencies(bundleName);
    if (!bundle || !dependencies) return nullptr;

    for (const std::string& dependency : *dependencies) {
        if (m_LoadedAssetBundles.contains(dependency)) continue;
        // A dependency that is on its way is normal during loading and gives null in silence. One
        // that is neither loaded nor under way will not arrive by itself, so that is logged.
        if (!m_Downloader->ContainsDownloadOperation(dependency) && !m_LoadFromCacheOperations.contains(dependency)) {
            LogError(Concat("GetLoadedAssetBundle() No load request for ", bundleName, " dependency ", dependency));
        }
        return nullptr;
    }
    return *bundle;
}

bool ABM::IsAssetBundleLoaded(std::string_view bundleName) const {
    return !GetLoadedAssetBundle(bundleName).IsEmpty();
}

bool ABM::IsLoading() const {
    return !m_LoadOperations.empty() || !m_LoadFromCacheOperations.empty() || ABMBase::IsLoading();
}

// Takes over the bundle of a finished load. In each failing case an error is logged and nothing is
// stored; if the name is already loaded, the first copy stays, so its users are not disturbed.
void ABM::ProcessFinishedDownload(AssetBundleDownload& download) {
    const std::string& name = download.GetAssetBundleName();
    const auto fail = [&](std::string_view problem) { LogError(Concat("ProcessFinishedDownload() ", name, problem)); };
    if (!download.IsDone()) return fail(" is not finished downloading");
    if (!download.GetAssetBundle()) return fail(" asset bundle is null");
    if (m_LoadedAssetBundles.contains(name)) return fail(" is already loaded");
    m_LoadedAssetBundles.emplace(name, New<LoadedAssetBundle>(download.GetAssetBundle()));
}

int ABM::ReferenceCount(std::string_view bundleName) const {
    const References* references = FindValue(m_References, bundleName);
    return references ? CountOf(*references) : 0;
}

// Say menu, loaded under 1, and shop, loaded under 2, both depend on fonts: fonts holds {1, 2}.
// Releasing menu with 1 leaves menu without holders, so it is unloaded, while fonts keeps {2} and
// stays. Releasing shop with 2 then unloads both shop and fonts.
void ABM::UnloadBundle(const std::string& bundleName, int32_t referenceHandle) {
    if (referenceHandle == INVALID_REF) return;
    // A request released before initialization must not be submitted later, or its number would
    // hold the bundle with nobody left to release it.
    std::erase_if(m_EarlyRequests, [&](const Request& request) { return request.Reference == referenceHandle; });

    References* references = FindValue(m_References, bundleName);
    // A number that is not held ends the call here, so releasing it a second time changes nothing.
    if (!references || references->erase(referenceHandle) == 0) return;
    // UnloadIfUnused does the work and has to stand first: behind the log option it would run only
    // while logging is on.
    if (UnloadIfUnused(bundleName) && Core::DebugOptions::ABMLogs.IsSet())
        Log("UnloadBundle() Actually unload " + bundleName);

    for (const std::string& dependency : *FindDependencies(bundleName)) {
        const auto fail = [&](std::string_view problem) {
            LogError(
                Concat("UnloadBundle() Trying to unload bundle ", bundleName, " dependency ", dependency, problem));
        };
        references = FindValue(m_References, dependency);
        if (!references) {
            fail(" has no refcount");
        } else if (references->erase(referenceHandle) == 0) {
            fail(Concat(" doesn't have handle ", referenceHandle));
        } else {
            UnloadIfUnused(dependency);
        }
    }
}

// Only moves the bundle to the unloading list; UpdateLoadedBundles closes it later. A numbered
// holder or a persistent mark keeps the bundle where it is, and for one that is not loaded the
// answer is false as well.
bool ABM::UnloadIfUnused(const std::string& bundleName) {
    const auto loaded = m_LoadedAssetBundles.find(bundleName);
    if (loaded == m_LoadedAssetBundles.end() || ReferenceCount(bundleName) > 0 || m_Persistent.contains(bundleName))
        return false;
    m_UnloadingAssetBundles.push_back(loaded->second);
    m_LoadedAssetBundles.erase(loaded);
    return true;
}

void ABM::Clear() {
    std::erase_if(m_LoadOperations, [](const Ref<BaseBundleHandle>& handle) { return !handle->IsPersistent(); });
    std::erase_if(m_EarlyRequests, [](const Request& request) { return request.Reference != INVALID_REF; });
    // Numbers handed out for these sets are unknown from now on, so a late UnloadBundle with one
    // of them returns without effect.
    m_References.clear();
    for (const auto& [name, bundle] : std::exchange(m_LoadedAssetBundles, {})) {
        if (m_Persistent.contains(name)) {
            m_LoadedAssetBundles.emplace(name, bundle);
        } else {
            m_UnloadingAssetBundles.push_back(bundle);
        }
    }
}

void ABM::Reset() {
    ABMBase::Reset();
    // Has to be empty before Clear runs, because Clear keeps the bundles named in it. This way
    // every loaded bundle goes to the unloading list.
    m_Persistent.clear();
    m_LoadOperations.clear();
    m_EarlyRequests.clear();
    Clear();
    for (const auto& [name, download] : m_LoadFromCacheOperations) download->Abort();
    m_LoadFromCacheOperations.clear();
}

void ABM::OnUpdate() {
    UpdateLoadedBundles();
    // While old bundles are closing, no parked request is submitted and no load advances. A bundle
    // on the unloading list is no longer in m_LoadedAssetBundles, so a new request opens it
    // afresh; the wait keeps that new copy from being taken in before the old one is gone.
    if (IsUnloading() || !IsInitialized()) return;

    for (const Request& request : std::exchange(m_EarlyRequests, {})) Submit(request);
    m_Downloader->UpdateDownloads();
    // Arrivals are taken in before the handles are updated, so a handle need not wait another
    // frame for a bundle that has just come.
    UpdateLoadsFromCache();
    UpdateUnpacking();
}

void ABM::UpdateLoadedBundles() {
    for (const Ref<LoadedAssetBundle>& bundle : m_UnloadingAssetBundles) bundle->Update();
    // The list is closed as a whole: one bundle that cannot unload yet holds back the others, and
    // with them the loading that OnUpdate puts off.
    if (std::ranges::all_of(m_UnloadingAssetBundles, [](const auto& bundle) { return bundle->CanUnload(); })) {
        // What is destroyed here may release further bundles.
        for (const Ref<LoadedAssetBundle>& bundle : std::exchange(m_UnloadingAssetBundles, {})) bundle->Unload();
    }
    for (const auto& [name, bundle] : m_LoadedAssetBundles) bundle->Update();
}

void ABM::UpdateLoadsFromCache() {
    for (auto load = m_LoadFromCacheOperations.begin(); load != m_LoadFromCacheOperations.end();) {
        AssetBundleDownload& download = *load->second;
        download.Update();
        if (download.IsDone()) {
            ProcessFinishedDownload(download);
            // The entry goes even if ProcessFinishedDownload refused the bundle, so that a later
            // request can try again.
            load = m_LoadFromCacheOperations.erase(load);
        } else {
            ++load;
        }
    }
}

void ABM::UpdateUnpacking() {
    // With 25 handles that each finish at their first update, 20 finish in this frame and 5 in the
    // next. Handles that are updated without finishing do not count towards the limit.
    int completed = 0;
    // By index, because an asset that is being built may ask for others.
    for (size_t i = 0; i < m_LoadOperations.size() && completed < MAX_LOADS; ++i) {
        // The Ref is copied out, since a handle added during Update may move the vector's storage.
        const Ref<BaseBundleHandle> handle = m_LoadOperations[i];
        if (handle->IsDone()) continue;
        handle->Update();
        if (handle->IsDone()) ++completed;
    }
    // Removed only after the loop, so that the indices stay right while it runs.
    std::erase_if(m_LoadOperations, [](const Ref<BaseBundleHandle>& handle) { return handle->IsDone(); });
}

std::string ABM::ReferencesToString() const {
    std::string text;
    for (const auto& [name, references] : m_References) {
        // UnloadBundle leaves empty sets behind; they hold nothing and are not listed.
        if (references.empty()) continue;
        text += name + " - ";
        for (const int32_t reference : references) text += Concat(reference, ", ");
        text += "\n";
    }
    return text;
}

void ABM::AddToDebugString() const {
    AddLine(Concat("Unload bundles: ", m_UnloadingAssetBundles.size()));
    for (const Ref<LoadedAssetBundle>& bundle : m_UnloadingAssetBundles) {
        AddLine(Concat("    ", bundle->GetBundleName(), " can unload: ", bundle->CanUnload()));
    }

    AddLine(Concat("Loaded bundles: ", m_LoadedAssetBundles.size()));
    for (const auto& [name, bundle] : m_LoadedAssetBundles) {
        AddLine(Concat("    ", name, " ref count: ", ReferenceCount(name),
                       m_Persistent.contains(name) ? " persistent" : "", " can unload: ", bundle->CanUnload()));
        for (const auto& [assetName, asset] : bundle->GetObjects()) {
            const auto named = asset ? Cast<engine::EngineObject>(asset) : nullptr;
            AddLine("        ", named ? named->Name() : "null");
        }
    }

    AddLine(Concat("Unpacking assets: ", m_LoadOperations.size()));
    for (const Ref<BaseBundleHandle>& handle : m_LoadOperations) AddLine(handle->ToString());

    AddLine(Concat("Load from cache bundles: ", m_LoadFromCacheOperations.size()));
    for (const auto& [name, download] : m_LoadFromCacheOperations) AddLine(name);
}
