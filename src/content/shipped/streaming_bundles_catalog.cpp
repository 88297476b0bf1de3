#include "content/shipped/streaming_bundles_catalog.h"

#include "content/bundles/abm_base.h"
#include "content/shipped/streaming_bundles_config.h"
#include "content/shipped/streaming_bundles_util.h"
#include "core/options/core_debug_options.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/bundle_request.h"
#include "engine/assets/resources.h"
#include "engine/base/strings.h"

using engine::AssetBundleManifest;

namespace {

void LogDebug(const ABMBase& abm, std::string_view line) {
    if (Core::DebugOptions::ABMLogs.IsSet()) abm.Log(line);
}

Ref<AssetBundleManifest> ReadManifest(const ABMBase& abm, engine::BundleRequest& request) {
    using StreamingBundlesUtil::ErrorType;
    ErrorType errorType = ErrorType::None;
    std::string error;
    auto manifest = StreamingBundlesUtil::GetContentFromWebRequest<AssetBundleManifest>(
        request, AssetBundleUtil::MANIFEST_ASSET_NAME, errorType, error);
    if (errorType == ErrorType::Error) abm.LogError(error);
    if (errorType == ErrorType::Warning) abm.LogWarning(error);
    return manifest;
}

} // namespace

Routine StreamingBundlesCatalog::Initialize(Ref<ABMBase> abm) {
    m_ABM = abm;
    m_Catalog.clear();
    const AssetBundleUtil::Platform platform = AssetBundleUtil::GetPlatform();
    m_IsConfigured = StreamingBundlesConfig::HasConfigs(platform, abm->BuildName());
    if (!m_IsConfigured)
        co_return LogDebug(*abm, Concat("StreamingBundlesCatalog not configured for this platform ", platform));

    const std::string manifestName = AssetBundleUtil::GetManifestBundleName(abm->BuildName());
    std::string folder = AssetBundleUtil::BuildBundleBaseURL(StreamingBundlesUtil::PackageFolder(), manifestName);
    if (!engine::Contains(folder, "://")) folder.insert(0, "file://");
    LogDebug(*abm, Concat("StreamingBundlesCatalog Initialize ", folder, manifestName, "\n",
                          engine::Resources::PackagedAssetsPath()));

    const auto request = New<engine::BundleRequest>(folder + manifestName);
    request->Send();
    co_await request;
    if (const Ref<AssetBundleManifest> shipped = ReadManifest(*abm, *request)) co_return Compare(*shipped, folder);

    abm->LogWarning(Concat("SteamingBundlesCatalog.Initialize() Failed to load streaming bundles manifest ",
                           AssetBundleUtil::MANIFEST_ASSET_NAME));
    HotfixAllListed();
}

bool StreamingBundlesCatalog::IsListed(const std::string& bundleName) const {
    return StreamingBundlesConfig::ContainsBundle(AssetBundleUtil::GetPlatform(), m_ABM->BuildName(), bundleName);
}

void StreamingBundlesCatalog::HotfixAllListed() {
    for (const std::string& name : m_ABM->GetManifest()->GetAllAssetBundles()) {
        if (IsListed(name)) m_HotfixedBundles.insert(name);
    }
}

void StreamingBundlesCatalog::Compare(const AssetBundleManifest& shipped, const std::string& folder) {
    std::string report;
    for (const std::string& name : shipped.GetAllAssetBundles()) {
        if (!IsListed(name)) continue;
        const engine::Hash128 shippedHash = shipped.GetAssetBundleHash(name);
        const engine::Hash128 hostHash = m_ABM->GetManifest()->GetAssetBundleHash(name);

        report += "\n" + name + ".........";
        if (!m_ABM->BundleExists(name)) {
            report += "no longer required";
        } else if (shippedHash != hostHash) {
            m_HotfixedBundles.insert(name);
            report += Concat("HOTFIXED, hash ", shippedHash, " != ", hostHash);
        } else {
            m_Catalog[name] = folder + name;
            report += folder + name;
        }
    }
    LogDebug(*m_ABM, Concat("StreamingBundlesCatalog Initialized with ", m_Catalog.size(), " bundles", report));
}

void StreamingBundlesCatalog::QueueHotfixedBundles() const {
    // The set outlasts a reset, so it may hold names that the present manifest has dropped.
    std::vector<std::string> names;
    for (const std::string& name : m_HotfixedBundles) {
        if (m_ABM->BundleExists(name)) names.push_back(name);
    }
    if (names.empty()) return;
    LogDebug(*m_ABM, Concat("StreamingBundlesCatalog Adding ", names.size(), " hotfixed bundles to download queue"));
    m_ABM->AddBundlesToDownloadQueue(names);
}

bool StreamingBundlesCatalog::TryGetStreamingPath(std::string_view bundleName, std::string& path) const {
    const std::string* found = FindValue(m_Catalog, bundleName);
    path = found ? *found : std::string();
    return found != nullptr;
}
