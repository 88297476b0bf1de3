#include "content/shipped/streaming_bundles_manager.h"

#include "content/bundles/abms.h"
#include "content/shipped/streaming_bundles_manifest.h"
#include "content/shipped/streaming_bundles_util.h"
#include "core/options/core_debug_options.h"
#include "core/tasks/task_manager.h"
#include "engine/assets/packed_asset.h"
#include "engine/base/guarded.h"
#include "engine/base/strings.h"
#include "engine/net/web_request.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"

using engine::AssetBundle;
using engine::Bytes;
using engine::LogLevel;
using Manager = StreamingBundlesManager;

QUOR_REGISTER(StreamingBundlesManager) {
    // Made on the first request for the intro bundles.
    type.Mark(engine::MadeByCode{});
}

namespace {

constexpr std::string_view TASK_CATEGORY = "StreamingBundlesManager";

template <class... Args>
void Log(LogLevel level, std::string_view format, const Args&... args) {
    engine::Log::Write(level, Format("<color=maroon>[StreamingBundlesManager] {0}</color>", Format(format, args...)));
}

template <class... Args>
void LogDebug(std::string_view format, const Args&... args) {
    if (Core::DebugOptions::ABMLogs.IsSet()) Log(LogLevel::Info, format, args...);
}

/// Gives no bytes for a file that cannot be read.
Routine LoadFile(std::string fileName, Delegate<void(Bytes)> onComplete) {
    const std::string path = StreamingBundlesUtil::PackageFolder() + fileName;
    LogDebug("Loading file at path {0}", fileName);

    Bytes bytes;
    if (engine::Contains(path, "://")) {
        const auto request = engine::WebRequest::Get(path);
        request->Send();
        co_await request;
        if (request->IsSuccess()) {
            bytes = engine::ToBytes(request->Body());
        } else {
            Log(LogLevel::Error, "The web request could not load the file {0}", path);
        }
    } else {
        try {
            bytes = engine::ReadFile(path);
        } catch (const engine::IOException&) {
            Log(LogLevel::Error, "The file read could not load {0}", path);
        }
    }
    onComplete(std::move(bytes));
}

Ref<Core::TaskManager::Task> StartTask(Routine routine) {
    return Core::TaskManager::Instance()->CreateTask(TASK_CATEGORY, std::move(routine))->Start();
}

void Enlist(std::vector<Manager::Listener>& listeners, const Manager::Listener& listener) {
    if (listener && !ContainsItem(listeners, listener)) listeners.push_back(listener);
}

void Tell(std::vector<Manager::Listener>& listeners, bool success) {
    for (const Manager::Listener& listener : std::exchange(listeners, {}))
        engine::RunGuarded([&] { listener(success); });
}

} // namespace

Ref<Manager> Manager::Instance() {
    if (!s_Instance) {
        const auto sceneObject = engine::SceneObject::Create("StreamingAssetsManager");
        s_Instance = sceneObject->AddComponent<Manager>();
        engine::KeepAcrossScenes(sceneObject);
    }
    return s_Instance;
}

bool Manager::IsReady() {
    const PreloadState state = Instance()->m_State;
    return state == PreloadState::Finished || state == PreloadState::ErrorOnFinish;
}

bool Manager::InProgress() {
    const PreloadState state = Instance()->m_State;
    return state == PreloadState::InProgress || state == PreloadState::ReadyToComplete;
}

void Manager::StartPreloadingStreamingAssetBundles(const Listener& onComplete) {
    Enlist(m_OnStartedLoadingCompleteListeners, onComplete);
    if (m_State == PreloadState::NotStarted) {
        m_StartPhase = StartRoutine(StartPhase());
    } else if (m_State != PreloadState::InProgress) {
        Tell(m_OnStartedLoadingCompleteListeners,
             m_State == PreloadState::ReadyToComplete || m_State == PreloadState::Finished);
    }
}

void Manager::FinishPreloadingStreamingAssetBundles(const Listener& onComplete) {
    Enlist(m_OnFinishLoadingCompleteListeners, onComplete);
    if (InProgress()) {
        if (!m_FinishPhase) m_FinishPhase = StartRoutine(FinishPhase());
    } else if (m_State != PreloadState::NotStarted) {
        Tell(m_OnFinishLoadingCompleteListeners, m_State == PreloadState::Finished);
    }
}

void Manager::UnloadStreamingBundleBytes(const Listener& onComplete) {
    Enlist(m_OnFinishLoadingCompleteListeners, onComplete);
    StopPhases();
    CompleteFinish(true);
    Tell(m_OnStartedLoadingCompleteListeners, true);
}

void Manager::Restart() {
    LogDebug("Restarting. Enabled: {0}", Enabled());
    StopPhases();
    m_State = PreloadState::NotStarted;
    m_Catalog.Clear();
    m_LoadedBundleBytes.clear();
    for (const auto& [name, bundle] : std::exchange(m_LoadedBundles, {})) bundle->Unload(true);
}

void Manager::StopPhases() {
    std::exchange(m_StartPhase, {}).Stop();
    std::exchange(m_FinishPhase, {}).Stop();
    Core::TaskManager::Instance()->StopTasks(TASK_CATEGORY);
    m_LoadingBundles.clear();
}

Routine Manager::StartPhase() {
    LogDebug("START PRELOADING STREAMING ASSET BUNDLES");
    m_State = PreloadState::InProgress;
    // Files on disk are read at once; the caller must still see the phase begin before it ends.
    co_await NextFrame{};
    co_await LoadFile(StreamingBundlesManifest::MANIFEST_NAME, Bind(this, &Manager::ReadManifest));
    if (!m_Manifest) co_return CompleteStart(false);

    Core::TaskManager::Tasks tasks;
    for (const std::string& name : m_Manifest->GetBundleNames()) {
        LogDebug("LOADING BUNDLE FROM STREAMING ASSETS: {0}", name);
        tasks.push_back(StartTask(ReadBundleFile(name)));
    }
    co_await Core::TaskManager::WaitForTasks(std::move(tasks));
    CompleteStart(true);
}

void Manager::ReadManifest(Bytes bytes) {
    if (bytes.empty()) return;
    try {
        if (auto manifest = StreamingBundlesManifest::FromJson(engine::AsText(bytes))) m_Manifest = std::move(manifest);
    } catch (const engine::Exception& error) {
        Log(LogLevel::Warning, "{0} is malformed: {1}", StreamingBundlesManifest::MANIFEST_NAME, error.what());
    }
}

Routine Manager::ReadBundleFile(std::string bundleName) {
    if (m_LoadedBundles.contains(bundleName) || !m_LoadingBundles.insert(bundleName).second) co_return;
    const auto keep = [this, bundleName](Bytes bytes) {
        if (!bytes.empty()) m_LoadedBundleBytes[bundleName] = std::move(bytes);
    };
    co_await LoadFile(Concat(AssetBundleUtil::GetPlatformName(), "/", bundleName), Bind(this, keep));
    LogDebug("LOADED BUNDLE FROM STREAMING ASSETS: {0}", bundleName);
}

void Manager::CompleteStart(bool success) {
    m_State = success ? PreloadState::ReadyToComplete : PreloadState::ErrorOnStart;
    m_LoadingBundles.clear();
    Tell(m_OnStartedLoadingCompleteListeners, success);
}

Routine Manager::FinishPhase() {
    LogDebug("FINISH LOADING STREAMING ASSET BUNDLES");
    co_await WaitWhile([this] { return m_State == PreloadState::InProgress; });
    if (m_State != PreloadState::ReadyToComplete) co_return Tell(m_OnFinishLoadingCompleteListeners, false);

    std::vector<std::string> names;
    for (const auto& [name, bytes] : m_LoadedBundleBytes) names.push_back(name);
    Core::TaskManager::Tasks tasks;
    for (const std::string& name : names) tasks.push_back(StartTask(OpenBundle(name)));
    co_await Core::TaskManager::WaitForTasks(std::move(tasks));
    CompleteFinish(true);
}

Routine Manager::OpenBundle(std::string bundleName) {
    Bytes* held = FindValue(m_LoadedBundleBytes, bundleName);
    if (!held)
        co_return Log(LogLevel::Warning, "Tried finishing a bundle load for {0} but no bytes exist for it", bundleName);
    Bytes bytes = std::move(*held);
    m_LoadedBundleBytes.erase(bundleName);

    if (!ABMs::IsBundleLoaded(bundleName)) {
        const auto request = AssetBundle::LoadFromMemoryAsync(std::move(bytes));
        co_await request;
        const Ref<AssetBundle> bundle = request->GetAssetBundle();
        if (!bundle) co_return Log(LogLevel::Error, "Couldn't load bundle with name {0}", bundleName);

        AddToCatalog(bundle->GetAllAssetNames(), bundleName);
        AddToCatalog(bundle->GetAllScenePaths(), bundleName);
        m_LoadedBundles[bundleName] = bundle;
    }
    LogDebug("FINISHED LOADING BUNDLE FROM STREAMING ASSETS: {0}", bundleName);
}

void Manager::AddToCatalog(const std::vector<std::string>& paths, const std::string& bundleName) {
    for (const std::string& path : paths) {
        const std::string name = engine::PackedAsset::NameOf(path);
        if (!m_Catalog.Add(name, bundleName))
            Log(LogLevel::Warning, "Catalog already contains asset name {0}, skipping", name);
    }
}

void Manager::CompleteFinish(bool success) {
    m_State = success ? PreloadState::Finished : PreloadState::ErrorOnFinish;
    m_LoadedBundleBytes.clear();
    Tell(m_OnFinishLoadingCompleteListeners, success);
}

Ref<AssetBundle> Manager::GetBundle(std::string_view bundleName) const {
    const Ref<AssetBundle>* bundle = FindValue(m_LoadedBundles, bundleName);
    return bundle ? *bundle : nullptr;
}

void Manager::UnloadBundle(std::string_view bundleName) {
    if (const Ref<AssetBundle> bundle = GetBundle(bundleName)) bundle->Unload(false);
    m_LoadedBundles.erase(bundleName);
}

std::string Manager::GetBundleNameForAsset(std::string_view assetName) const {
    std::string bundleName;
    m_Catalog.TryGetBundleName(assetName, bundleName);
    return bundleName;
}

bool Manager::Refuses(std::string_view error) const {
    if (InProgress()) Log(LogLevel::Error, "{0}", error);
    return InProgress();
}

bool Manager::IsBundleLoaded(std::string_view bundleName) const {
    return !Refuses(Format("Trying to check if bundle {0} is loaded but manager is not ready", bundleName)) &&
           m_LoadedBundles.contains(bundleName);
}

bool Manager::TryGetBundleName(std::string_view assetName, std::string& bundleName) const {
    return TryGetBundleNameWithFallback(assetName, {}, bundleName);
}

bool Manager::TryGetBundleNameWithFallback(std::string_view assetName, std::string_view fallbackAssetName,
                                           std::string& bundleName) const {
    bundleName.clear();
    if (Refuses(Format("Trying to find bundle name for asset {0} but manager is not ready ", assetName))) return false;
    return m_Catalog.TryGetBundleName(assetName, bundleName) ||
           (!fallbackAssetName.empty() && m_Catalog.TryGetBundleName(fallbackAssetName, bundleName));
}

bool Manager::TryGetAssetNamesInBundle(std::string_view bundleName, std::vector<std::string>& assetNames) const {
    assetNames.clear();
    if (Refuses(Format("Trying to find assets names in in bundle {0} but manager is not ready ", bundleName)))
        return false;
    return m_Catalog.TryGetAssetNames(bundleName, assetNames);
}

Ref<AssetBundle> Manager::BundleFor(std::string_view bundleName, std::string_view assetName) const {
    if (Refuses(Format("Trying to load {0} from {1} but manager is not ready yet", assetName, bundleName)))
        return nullptr;
    return GetBundle(bundleName);
}

std::vector<Ref<Object>> Manager::LoadAllAssets(std::string_view bundleName, const engine::Type& type) const {
    const Ref<AssetBundle> bundle = BundleFor(bundleName, "all assets");
    if (!bundle) return {};
    LogDebug("Loading all assets from bundle {0}", bundleName);
    return bundle->LoadAllAssets(type);
}

Routine Manager::CompleteHandle(Ref<AssetBundle> bundle, Ref<UntypedAssetHandle> handle) {
    Ref<engine::AssetRequest> request = bundle->LoadAssetAsync(handle->m_AssetName, handle->m_AssetType);
    co_await request;
    if (bundle && !request->GetAsset() && !handle->m_FallbackAssetName.empty()) {
        request = bundle->LoadAssetAsync(handle->m_FallbackAssetName, handle->m_AssetType);
        co_await request;
    }
    handle->m_Object = request->GetAsset();
    handle->Done();
}

Ref<BundleLevelHandle> Manager::LoadSceneAsync(const std::string& bundleName, const std::string& sceneName,
                                               bool additive, bool setActive) {
    if (!BundleFor(bundleName, sceneName)) return nullptr;
    auto handle = New<BundleLevelHandle>(nullptr, bundleName, sceneName, additive, setActive);
    handle->StartLoad();
    return handle;
}
