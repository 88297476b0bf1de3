/*
 * Carries requests for assets, bundle lists and scenes from waiting to done, one Update at a time.
 * Each kind asks the manager whether its bundle exists, so a request for an unknown bundle ends
 * instead of waiting for ever, and goes on once the bundle is loaded. Asset handles then pass
 * through LoadedUpdate to Unpack or UnpackAsync, which store the object and call Done. A level
 * handle starts a scene load and follows that request instead.
 */
#include "content/bundles/bundle_handles.h"

#include "content/bundles/abm.h"
#include "content/bundles/loaded_asset_bundle.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"

namespace Log = engine::Log;

// An order with INVALID_REF makes a persistent handle. Empty names are only logged, and the handle
// is made all the same.
UntypedAssetHandle::UntypedAssetHandle(BundleAssetOrder order, const engine::Type& assetType,
                                       const engine::Type& handleType)
    : BaseBundleHandle(order.Manager),
      m_AssetType(assetType),
      m_AssetBundleName(std::move(order.BundleName)),
      m_AssetName(std::move(order.AssetName)),
      m_FallbackAssetName(std::move(order.FallbackAssetName)),
      m_BundleReferenceHandle(order.ReferenceHandle),
      m_Persistent(order.ReferenceHandle == ABM::INVALID_REF) {
    if (m_AssetName.empty()) Log::Error(handleType.FullName() + "() Asset name cannot be null or empty");
    if (m_AssetBundleName.empty()) Log::Error(handleType.FullName() + "() Bundle name cannot be null or empty");
}

Ref<Object> UntypedAssetHandle::GetObject() const {
    return m_Object && !m_Unloaded ? m_Object : nullptr;
}

void UntypedAssetHandle::Update() {
    // Stands before any use of m_Manager, so a handle that was completed from outside or unloaded
    // does not touch the manager here.
    if (IsDone()) return;
    if (!m_Manager->BundleExists(m_AssetBundleName)) return Done();
    if (const Ref<LoadedAssetBundle> bundle = m_Manager->GetLoadedAssetBundle(m_AssetBundleName)) LoadedUpdate(*bundle);
}

void UntypedAssetHandle::Done() {
    m_Done = true;
    OnDone();
}

void UntypedAssetHandle::Unload() {
    // Also makes IsDone true, so later updates do nothing.
    m_Unloaded = true;
    m_Object = nullptr;
    if (m_Manager) m_Manager->UnloadBundle(m_AssetBundleName, m_BundleReferenceHandle);
}

void UntypedAssetHandle::Unpack(LoadedAssetBundle& bundle) {
    const bool hasFallback = !m_FallbackAssetName.empty();
    // With a fallback, a miss on the first name stays silent; the last lookup is the one that
    // reports.
    m_Object = bundle.Load(m_AssetName, m_AssetType, hasFallback);
    if (!m_Object && hasFallback) m_Object = bundle.Load(m_FallbackAssetName, m_AssetType, false);
    if (!m_Object) {
        Log::Error(Concat(ToString(), " BundleAssetHandle.Update() Bundle ", m_AssetBundleName, " does not contain ",
                          m_AssetName, " or fallback ", m_FallbackAssetName));
    }
    // Reached after a failure too, so that a waiter ends with an empty object and the lookup is
    // not repeated each frame.
    Done();
}

void UntypedAssetHandle::UnpackAsync(LoadedAssetBundle& bundle) {
    bool error = false;
    m_Object = bundle.LoadAsync(m_AssetName, m_AssetType, error);
    if (error)
        Log::Error(Concat(ToString(), " BundleAssetHandleAsync.Update() Failed to load ", m_AssetName, " from ",
                          m_AssetBundleName));
    // No object and no error means that the request still runs, so the next Update asks again. The
    // fallback name is not tried on this path.
    if (m_Object || error) Done();
}

std::string UntypedAssetHandle::Describe(std::string_view activity) const {
    return Concat(m_AssetBundleName, ".", m_AssetName, activity);
}

BundleListHandle::BundleListHandle(const Ref<ABM>& manager, std::vector<std::string> bundleNames, bool persistent)
    : BaseBundleHandle(manager), m_BundleNames(std::move(bundleNames)), m_Persistent(persistent) {}

void BundleListHandle::Update() {
    // A name leaves the list for good once its bundle is loaded or unknown, so a later unload does
    // not undo the progress.
    std::erase_if(m_BundleNames, [this](const std::string& name) {
        return !m_Manager->BundleExists(name) || m_Manager->IsAssetBundleLoaded(name);
    });
    // Even an empty list needs one Update before it is done.
    m_Done = m_BundleNames.empty();
}

std::string BundleListHandle::ToString() const {
    std::string text;
    for (const std::string& name : m_BundleNames) text += name + ", ";
    return text;
}

BundleLevelHandle::BundleLevelHandle(const Ref<ABM>& manager, std::string bundleName, std::string levelName,
                                     bool additive, bool setActive)
    : BaseBundleHandle(manager),
      m_SetActive(setActive),
      m_IsAdditive(additive),
      m_LevelName(std::move(levelName)),
      m_AssetBundleName(std::move(bundleName)) {}

void BundleLevelHandle::Update() {
    if (m_Request) return;
    m_BundleMissing = !m_Manager->BundleExists(m_AssetBundleName);
    if (m_Manager->IsAssetBundleLoaded(m_AssetBundleName)) StartLoad();
}

bool BundleLevelHandle::IsDone() const {
    return m_BundleMissing || (m_Request && m_Request->IsDone());
}

/// It listens only while its own load runs, so that a handle which was dropped cannot catch a later scene of the name.
void BundleLevelHandle::StartLoad() {
    m_Request = engine::LoadSceneAsync(m_LevelName,
                                       m_IsAdditive ? engine::SceneLoadMode::Additive : engine::SceneLoadMode::Single);
    if (!m_SetActive) return;
    engine::SceneLoaded() += Bind(this, &BundleLevelHandle::OnSceneLoaded);
    // The callback holds the handle weakly, so a running load does not keep it alive. It also ends
    // the listening when no scene of this name was announced.
    m_Request->Completed += [self = Weak<BundleLevelHandle>(this)] {
        if (self) self->StopListening();
    };
}

void BundleLevelHandle::OnSceneLoaded(Ref<engine::Scene> scene, engine::SceneLoadMode) {
    if (scene->Name() != m_LevelName) return;
    engine::Scene::SetActive(scene);
    StopListening();
}

void BundleLevelHandle::StopListening() {
    engine::SceneLoaded() -= Bind(this, &BundleLevelHandle::OnSceneLoaded);
}

std::string BundleLevelHandle::ToString() const {
    const std::string text = m_AssetBundleName + "-LoadLevel: ";
    if (IsDone()) return text + "Done";
    return text + (m_Request ? engine::ToString(m_Request->Progress(), "0.0") : "Waiting");
}
