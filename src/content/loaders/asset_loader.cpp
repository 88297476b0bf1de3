/*
 * Requests a set of named assets, keeps their handles, and ties both to a service's creation and
 * destruction.
 */
#include "content/loaders/asset_loader.h"

Routine AssetLoaderBase::PreLoad(std::vector<std::string> assets) {
    for (const std::string& name : assets) {
        const Ref<UntypedAssetHandle>* held = FindValue(m_LoadedAssets, name);
        // A handle that was unloaded is requested again.
        if (name.empty() || (held && !(*held)->IsUnloaded())) continue;
        if (Ref<UntypedAssetHandle> handle = Request(name)) m_LoadedAssets[name] = std::move(handle);
    }
    // Goes by index, since another `PreLoad` may add to the map during a wait.
    for (size_t i = 0; i < m_LoadedAssets.size(); ++i) co_await m_LoadedAssets.nth(i)->second;
}

void AssetLoaderBase::UnloadAll() {
    for (const auto& [name, handle] : m_LoadedAssets) handle->Unload();
}

Ref<Object> AssetLoaderBase::Find(std::string_view assetName) const {
    const Ref<UntypedAssetHandle>* handle = FindValue(m_LoadedAssets, assetName);
    return handle ? (*handle)->GetObject() : nullptr;
}

void AssetLoaderDirectorBase::OnCreate() {
    m_Task = Core::TaskManager::Instance()->CreateTask(Loader().PreLoad(GetAssetNames()));
    m_Task->Start();
}

void AssetLoaderDirectorBase::OnDestroy() {
    // Stopped first, so that the preload does not go on after the unloading.
    if (m_Task && !m_Task->Complete()) m_Task->Stop();
    Loader().UnloadAll();
}
