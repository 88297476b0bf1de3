/*
 * Serves assets from one open bundle and remembers them by name in m_Objects, so a repeated
 * request for the same type is answered without the bundle. Asynchronous loads go through
 * m_RequestList: LoadAsync starts a request, Update moves its finished asset into m_Objects, and
 * the next LoadAsync finds it there. Update must therefore run between the calls, and Unload
 * refuses to work until the list is empty.
 */
#include "content/bundles/loaded_asset_bundle.h"

#include "engine/base/format.h"
#include "engine/base/log.h"

using engine::Type;

namespace {

std::string CannotConvert(const Object& asset, const Type& type) {
    return Concat("cannot covert ", asset.TypeName(), " to ", type.Name());
}

std::string NotContained(std::string_view assetName, const Type& type) {
    return Concat("did not contain asset \"", assetName, "\" of type ", type.Name());
}

} // namespace

LoadedAssetBundle::LoadedAssetBundle(Ref<engine::AssetBundle> bundle) : m_AssetBundle(std::move(bundle)) {
    if (m_AssetBundle) {
        m_AssetBundleName = m_AssetBundle->Name();
    } else {
        engine::Log::Error("ABM.LoadedAssetBundle() Bundle should never be null");
    }
}

Ref<Object> LoadedAssetBundle::Load(const std::string& assetName, const Type& type, bool safe) {
    const auto fail = [&](std::string_view problem) -> Ref<Object> {
        if (!safe) LogError("Load", problem);
        return nullptr;
    };
    // Does not go through fail, so an empty name is logged even with safe.
    if (assetName.empty()) {
        engine::Log::Error("ABM.LoadedAssetBundle.Load() Null or empty asset name requested from bundle " +
                           m_AssetBundleName);
        return nullptr;
    }
    if (!m_AssetBundle) return fail("not loaded");

    const Ref<Object>* cached = FindValue(m_Objects, assetName);
    if (cached && *cached && (*cached)->GetType().IsA(type)) return *cached;

    // One name may serve several types: a template is also its root's components, and a sprite its texture.
    Ref<Object> asset = m_AssetBundle->LoadAsset(assetName, type);
    if (!asset) return fail(cached && *cached ? CannotConvert(**cached, type) : NotContained(assetName, type));
    // Does not replace an entry: a name first cached as one type keeps it, and a request for an
    // unrelated type goes to the bundle each time.
    m_Objects.emplace(assetName, asset);
    return asset;
}

Ref<Object> LoadedAssetBundle::LoadAsync(const std::string& assetName, const Type& type, bool& error) {
    error = false;
    const auto fail = [&](std::string_view problem) -> Ref<Object> {
        LogError("LoadAsync", problem);
        error = true;
        return nullptr;
    };
    if (!m_AssetBundle) return fail("not loaded");

    if (const Ref<Object>* found = FindValue(m_Objects, assetName); found && *found) {
        const Ref<Object> cached = *found;
        // Load can serve a cached name as another type at once, without a new request. It is
        // called with safe so that a failure is logged once, by fail.
        const Ref<Object> asset = Load(assetName, type, true);
        return asset ? asset : fail(CannotConvert(*cached, type));
    }
    if (m_RequestNames.insert(assetName).second) {
        m_RequestList.emplace_back(assetName, m_AssetBundle->LoadAssetAsync(assetName, type));
    }
    // If the request for "a" ends with no asset, Update drops it and caches nothing. The next call
    // can neither find "a" nor insert its name again, and with the list empty it reports the
    // failure. While other requests run, the answer is still null without error.
    return m_RequestList.empty() ? fail("Bundle " + NotContained(assetName, type)) : nullptr;
}

std::vector<Ref<Object>> LoadedAssetBundle::LoadAll(const Type& type) {
    return Remember(m_AssetBundle->LoadAllAssets(type));
}

std::vector<Ref<Object>> LoadedAssetBundle::LoadAssetWithSubAssets(const std::string& assetName, const Type& type) {
    std::vector<Ref<Object>> assets = m_AssetBundle->LoadAssetWithSubAssets(assetName);
    // The bundle is asked by name alone, so the type is applied here, before Remember caches what
    // is left.
    std::erase_if(assets, [&](const Ref<Object>& asset) { return !asset->GetType().IsA(type); });
    return Remember(std::move(assets));
}

std::vector<Ref<Object>> LoadedAssetBundle::Remember(std::vector<Ref<Object>> assets) {
    // Only assets that are an EngineObject are cached, under their own names; the others are
    // returned all the same.
    for (const auto& asset : engine::CastAll<engine::EngineObject>(assets)) m_Objects.emplace(asset->Name(), asset);
    return assets;
}

void LoadedAssetBundle::Forget(const Ref<Object>& asset) {
    if (!asset) return;
    // One asset may be cached under several names, so the whole map is searched.
    for (auto entry = m_Objects.begin(); entry != m_Objects.end();) {
        entry = entry->second == asset ? m_Objects.erase(entry) : std::next(entry);
    }
    if (m_AssetBundle) m_AssetBundle->Forget(*asset);
}

void LoadedAssetBundle::Update() {
    std::erase_if(m_RequestList, [this](const auto& entry) {
        const auto& [name, request] = entry;
        if (!request->IsDone()) return false;
        if (const Ref<Object> asset = request->GetAsset()) {
            m_Objects.emplace(name, asset);
        } else {
            LogError("Update", "asset is null");
        }
        return true;
    });
}

void LoadedAssetBundle::Unload() {
    if (!CanUnload())
        return LogError("Unload", "cannot unload bundle while unpacking assets, need to check CanUnload() first");
    if (!m_AssetBundle) {
        return engine::Log::Warning(
            Concat("ABM.LoadedAssetBundle.Unload() ", m_AssetBundleName, " unloading asset bundle while it is null"));
    }
    m_Objects.clear();
    m_AssetBundle->Unload(true);
}

void LoadedAssetBundle::LogError(std::string_view operation, std::string_view problem) const {
    engine::Log::Error(Concat("ABM.LoadedAssetBundle.", operation, "() ", m_AssetBundleName, " ", problem));
}
