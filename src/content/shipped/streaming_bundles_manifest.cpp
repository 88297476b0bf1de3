/*
 * Reads the list of intro bundles from JSON and answers questions about it for the platform that
 * runs. The registration ties the platform maps and the build limits to their JSON keys. Look-ups
 * for the running platform all end in `GetPlatformBundles`, so the choice of map is made in one
 * place.
 */
#include "content/shipped/streaming_bundles_manifest.h"

#include "content/bundles/asset_bundle_util.h"
#include "engine/base/json.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"

QUOR_REGISTER(StreamingBundlesManifest) {
    QUOR_FIELD(m_iOS).Key("iOS");
    QUOR_FIELD(m_Android).Key("Android");
    QUOR_FIELD(m_Windows).Key("Windows");
    QUOR_FIELD(m_MaxIosSize).Key("maxIosSize");
    QUOR_FIELD(m_MaxAndroidSize).Key("maxAndroidSize");
    QUOR_FIELD(m_FailOversizeBuilds).Key("failOversizeBuilds");
}

Ref<StreamingBundlesManifest> StreamingBundlesManifest::FromJson(std::string_view text) {
    return engine::FromJson<Ref<StreamingBundlesManifest>>(engine::Json::Parse(text), engine::ReadOptions::Tolerant());
}

// Flattens the map in its own order and keeps duplicates: a manager A with x and y and a manager B
// with y give x, y, y.
std::vector<std::string> StreamingBundlesManifest::GetBundleNames() const {
    std::vector<std::string> names;
    for (const auto& [manager, bundles] : GetCurrentPlatformBundles())
        names.insert(names.end(), bundles.begin(), bundles.end());
    return names;
}

auto StreamingBundlesManifest::GetPlatformBundles(std::string_view platformName) const -> const BundlesByManager& {
    if (platformName == "Android") return m_Android;
    return platformName == "iOS" ? m_iOS : m_Windows;
}

auto StreamingBundlesManifest::GetCurrentPlatformBundles() const -> const BundlesByManager& {
    return GetPlatformBundles(AssetBundleUtil::GetPlatformName());
}

// Any platform but iOS gets the Android limit.
float StreamingBundlesManifest::MaxBundleBuildSize() const {
    return AssetBundleUtil::GetPlatform() == AssetBundleUtil::Platform::iOS ? m_MaxIosSize : m_MaxAndroidSize;
}
