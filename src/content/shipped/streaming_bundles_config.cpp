#include "content/shipped/streaming_bundles_config.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "ui/util/core_ui_util.h"

using Core::UIUtil::MbToBytes;
using Config = StreamingBundlesConfig;

QUOR_REGISTER(StreamingBundlesConfig) {
    QUOR_FIELDS(m_Platforms, m_SizeLimits);
}

QUOR_REGISTER(StreamingBundlesConfig::BuildConfig) {
    QUOR_FIELDS(m_BuildName, m_StreamingBundles);
}

QUOR_REGISTER(StreamingBundlesConfig::PlatformConfig) {
    QUOR_FIELDS(m_Platform, m_Configs);
}

QUOR_REGISTER(StreamingBundlesConfig::BundleBuildSize) {
    QUOR_FIELDS(m_BundleName, m_MaxSizeMB);
}

QUOR_REGISTER(StreamingBundlesConfig::PlatformBuildSize) {
    QUOR_FIELDS(m_Platform, m_MaxBuildSizeMB, m_MaxBundleSizes);
}

namespace {
constexpr float TOLERANCE_MB = 0.05f;
}

bool Config::PlatformConfig::TryGet(std::string_view buildName, const BuildConfig*& config) const {
    const size_t* position = FindValue(m_Dict, buildName);
    config = position ? &m_Configs[*position] : nullptr;
    return config != nullptr;
}

void Config::PlatformConfig::Initialize() {
    m_Dict.clear();
    for (BuildConfig& config : m_Configs) {
        config.Initialize();
        if (!m_Dict.emplace(config.BuildName(), m_Dict.size()).second) {
            throw engine::ArgumentException(
                Concat("The build ", config.BuildName(), " is configured twice for ", m_Platform));
        }
    }
}

std::string Config::BundleBuildSize::GetDebugString() const {
    const int64_t bytes = MaxSizeBytes();
    return Format("[{0}({1}) + 0.05({2}) + 1 = {3}({4})]", m_MaxSizeMB, MbToBytes(m_MaxSizeMB), MbToBytes(TOLERANCE_MB),
                  Core::UIUtil::BytesToString(engine::Saturate<uint64_t>(bytes)), bytes);
}

int64_t Config::BudgetInBytes(float megabytes) {
    return engine::SaturatingAdd(MbToBytes(megabytes), MbToBytes(TOLERANCE_MB) + 1);
}

void Config::Initialize() {
    for (PlatformConfig& platform : m_Platforms) platform.Initialize();
}

bool Config::TryGet(Ref<StreamingBundlesConfig>& config) {
    if (!s_Singleton) s_Singleton = engine::Resources::Load<StreamingBundlesConfig>(ASSET_NAME);
    config = s_Singleton;
    return !config.IsEmpty();
}

std::vector<const Config::PlatformConfig*> Config::Covering(Platform platform) {
    std::vector<const PlatformConfig*> covering;
    Ref<StreamingBundlesConfig> config;
    if (!TryGet(config)) return covering;
    for (const PlatformConfig& entry : config->m_Platforms) {
        if (entry.IsAvailable(platform)) covering.push_back(&entry);
    }
    return covering;
}

std::vector<const Config::BuildConfig*> Config::GetBuildConfigs(Platform platform, std::string_view buildName) {
    std::vector<const BuildConfig*> builds;
    for (const PlatformConfig* entry : Covering(platform)) {
        if (const BuildConfig* build = nullptr; entry->TryGet(buildName, build)) builds.push_back(build);
    }
    return builds;
}

std::vector<const Config::BuildConfig*> Config::GetPlatformConfigs(Platform platform) {
    std::vector<const BuildConfig*> builds;
    for (const PlatformConfig* entry : Covering(platform)) {
        for (const BuildConfig& build : entry->Configs()) builds.push_back(&build);
    }
    return builds;
}

bool Config::HasConfigs(Platform platform, std::string_view buildName) {
    return !GetBuildConfigs(platform, buildName).empty();
}

bool Config::ContainsBundle(Platform platform, std::string_view buildName, std::string_view bundleName) {
    return std::ranges::any_of(GetBuildConfigs(platform, buildName),
                               [&](const BuildConfig* build) { return build->Contains(bundleName); });
}

bool Config::TryGetSizeLimit(PlatformBuildSize& limit) {
    Ref<StreamingBundlesConfig> config;
    if (!TryGet(config)) return false;
    const auto found = std::ranges::find_if(config->m_SizeLimits, &PlatformBuildSize::IsAvailable);
    if (found == config->m_SizeLimits.end()) return false;
    limit = *found;
    return true;
}
