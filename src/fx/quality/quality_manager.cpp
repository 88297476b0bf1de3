/*
 * Chooses a quality tier for the device and applies it, in two stages. Initialize runs at boot
 * with fixed settings and only records a target ID, from the cache or from the tables in the
 * package. UpdateQualitySettingsData needs the manager that Initialize creates and the loaded
 * data; it chooses again, applies the tier and caches its ID for the next start. Until then no
 * tier is applied, and the static getters fall back to their most modest answers.
 */
#include "fx/quality/quality_manager.h"

#include "content/bundles/data_abm.h"
#include "content/shipped/streaming_bundles_util.h"
#include "core/build_config.h"
#include "core/options/core_debug_options.h"
#include "core/options/quor_debug_options.h"
#include "core/player_prefs.h"
#include "core/util/util.h"
#include "data/tables/db_master.h"
#include "data/variants/data_variant.h"
#include "data/variants/static_data_config.h"
#include "engine/assets/bundle_request.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/device/system_info.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/post_process_volume.h"
#include "engine/gfx/quality_settings.h"
#include "engine/gfx/screen.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "fx/quality/dynamic_quality_director.h"
#include "fx/quality/quality_data.h"

using engine::QualitySettings;
using engine::Screen;
using Tier = QualitySettingData;

QUOR_ENUM(QualityManager::QualitySource, UnknownDevice, FoundDevice, Cached, Editor, Cheat);

QUOR_REGISTER(QualityManager) {
    type.Mark(PersistentDirector{});
}

namespace {

constexpr std::string_view LogPrefix = "[QualityManager] ";
// Changing this key orphans the stored choice, and the next start reads the package again.
constexpr std::string_view CacheKey = "QualitySetting";
constexpr int LowShaderLod = 100;
constexpr float PortraitAspect = 9.0f / 16;

// Empty until a tier has been applied, so callers have to check it.
Ref<Tier> AppliedTier() {
    Ref<Tier> tier;
    QualityManager::TryGetAppliedQuality(tier);
    return tier;
}

// Takes the table as an argument because it serves both the one read from the package at boot and
// the live one later.
Ref<QualityData> FindThisDevice(const QualityDB& devices) {
    Ref<QualityData> device;
    devices.TryGet(engine::Graphics::DeviceName(), engine::SystemInfo::DeviceModel(), device);
    return device;
}

std::string PackagedTablesUrl() {
    const std::string manifest = AssetBundleUtil::GetManifestBundleName(DataABM::ABM_NAME);
    return AssetBundleUtil::BuildBundleBaseURL(StreamingBundlesUtil::PackageFolder(), manifest) +
           StaticDataConfig::GetVariantAssetBundleName(DataVariant::Base().Name());
}

/// Logs why when there is none.
Ref<DBMasterSO> ReadMaster(engine::BundleRequest& request) {
    using StreamingBundlesUtil::ErrorType;
    ErrorType errorType = ErrorType::None;
    std::string error;
    Ref<DBMasterSO> master;
    engine::Log::Info("+GetContentFromWebRequest");
    try {
        master = StreamingBundlesUtil::GetContentFromWebRequest<DBMasterSO>(
            request, StaticDataConfig::GetVariantDBMasterName(DataVariant::Base().Name()), errorType, error);
    } catch (const std::exception& exception) {
        // Recast as an Error result, the form that the logging below reads.
        errorType = ErrorType::Error;
        error = exception.what();
        engine::Log::Info("DevException!! " + error);
        Core::DebugUtil::DevException(error);
    }
    engine::Log::Info("-GetContentFromWebRequest");
    if (errorType == ErrorType::Error) QualityManager::LogError("[Initialize] " + error);
    // A warning is only logged; whatever master was read is still returned.
    if (errorType == ErrorType::Warning) QualityManager::LogWarning("[Initialize] " + error);
    return master;
}

} // namespace

Routine QualityManager::Initialize() {
    Log("[Initialize] Apply boot settings");
    // No tier is known yet, so the boot runs on these two fixed caps until ApplyQualitySettingData
    // replaces them.
    ApplyTargetFrameRate(Tier::FrameRateCap::Capped30);
    ApplyScreenResolution(Tier::Resolution::Normal);

    const auto manager = Director::GetOrCreate<QualityManager>();
    // A cached ID saves reading the package. It is not checked against a table here, as it only
    // becomes the target and nothing is applied from it.
    if (std::string cached; QualityCacheUtil::TryGetCachedQuality(cached)) {
        manager->SetTargetQuality(cached, QualityState::Found, QualitySource::Cached);
    } else {
        co_await manager->ChooseFromPackage();
    }
}

// Waits for the request one frame at a time. If no master can be read, the target and the cache
// stay as they were, and the choice is left to UpdateQualitySettingsData.
Routine QualityManager::ChooseFromPackage() {
    const auto request = New<engine::BundleRequest>(PackagedTablesUrl());
    if (Core::DebugOptions::ABMLogs.IsSet())
        Log(Concat("[Initialize] Bundle path ", request->Url(), "\n", engine::Resources::PackagedAssetsPath()));
    request->Send();
    while (!request->IsDone()) {
        if (!Core::Util::IsRelease()) {
            Log(Format("[Initialize] BundleRequest \n DownloadProgress:{0} \n DownloadBytes:{1}", request->Progress(),
                       request->DownloadedBytes()));
        }
        co_await NextFrame{};
    }
    Log("[Initialize] Request Done");

    if (const Ref<DBMasterSO> master = ReadMaster(*request)) {
        ChooseFromMaster(*master);
    } else {
        Log("[Initialize] No Master DB");
    }
}

void QualityManager::ChooseFromMaster(const DBMasterSO& master) {
    Ref<QualityDB> devices;
    if (!master.TryGet(devices))
        return LogError("[Initialize] Loaded Master DB but it didn't contain Quality DB, this should never happen...");

    Log("[Initialize] initialize quality values");
    devices->Initialize({});
    if (const auto device = FindThisDevice(*devices)) {
        // Uses the row's ID and not its Quality(), which would look in QualitySettingDB instead of
        // in this master.
        SetTargetQuality(device->QualityID(), QualityState::Found, QualitySource::FoundDevice);
    } else {
        SetTargetQuality(Tier::UnknownID, QualityState::NotFound, QualitySource::UnknownDevice);
    }
    Log("[Initialize] Initialization successful");
}

// The first match wins: the debug override, the editor's tier, the device's row, then the tier for
// unknown devices. If the manager or the data is not there yet, it reports that and applies
// nothing.
void QualityManager::UpdateQualitySettingsData() {
    const auto manager = Director::Get<QualityManager>();
    if (!manager) {
        return Core::DebugUtil::DevException(
            "QualityManager.UpdateQualitySettingsData() QualityManager does not exist, "
            "must call QualityManager.Initialize() first");
    }
    if (!DBManager::IsDataAvailable()) {
        return Core::DebugUtil::DevException(
            "QualityManager.UpdateQualitySettingsData() Cannot call this function until data is available");
    }

    if (Ref<Tier> forced; QualityCacheUtil::TryGetCheatQuality(forced))
        return manager->ApplyQuality(forced, QualityState::Found, QualitySource::Cheat);
    if (Core::BuildConfig::Current().IsEditor)
        return manager->ApplyQuality(Tier::Editor(), QualityState::Found, QualitySource::Editor);
    // A row that names a tier which does not exist is treated like an unknown device.
    if (const auto device = FindThisDevice(*QualityDB::Instance()); device && device->Quality())
        return manager->ApplyQuality(device->Quality(), QualityState::Found, QualitySource::FoundDevice);
    manager->ApplyQuality(Tier::UnknownDevice(), QualityState::NotFound, QualitySource::UnknownDevice);
}

bool QualityManager::TryGetAppliedQuality(Ref<Tier>& quality) {
    const auto manager = Director::Get<QualityManager>();
    // Overwritten in either case, so a caller's old value does not survive a false result.
    quality = manager ? manager->m_AppliedQuality : nullptr;
    return static_cast<bool>(quality);
}

ABMBase::BackgroundDownloadMode QualityManager::GetBackgroundDownloadMode() {
    const auto tier = AppliedTier();
    return tier ? tier->BackgroundDownloadMode() : ABMBase::BackgroundDownloadMode::Paused;
}

Tier::EnvironmentFX QualityManager::GetEnvironmentQuality() {
    const auto tier = AppliedTier();
    return tier ? tier->EnvironmentFXQuality() : Tier::EnvironmentFX::Off;
}

// Gives "na" while nothing has been chosen, "other" for a device without a row, and otherwise the
// target's ID, which can be known before that tier is applied.
std::string QualityManager::GetAnalyticsProperty() {
    const auto manager = Director::Get<QualityManager>();
    if (!manager || manager->m_QualityState == QualityState::Uninitialized) return "na";
    return manager->m_QualityState == QualityState::NotFound ? "other" : manager->m_TargetQualityID;
}

// Uses the tier of the moment: a camera set up before a tier is applied gets no post-processing,
// and has to be passed in again to gain it.
void QualityManager::SetPost(engine::Camera& camera, bool enabled) {
    const auto tier = AppliedTier();
    camera.RenderPostProcessing = enabled && tier && tier->PostQuality() != Tier::Post::Off;
}

// Only the Fancy tier keeps bloom and depth of field; having no tier counts as less than Fancy.
// The effects are removed from the volume, and nothing here puts them back.
void QualityManager::ApplyPostQualitySettings(const engine::SceneObject& go) {
    if (const auto tier = AppliedTier(); tier && tier->PostQuality() == Tier::Post::Fancy) return;
    if (const auto volume = go.GetComponentInChildren<engine::PostProcessVolume>()) {
        volume->Remove(engine::PostEffect::Bloom);
        volume->Remove(engine::PostEffect::DepthOfField);
    }
    Log(Format("Apply target framerate Result: [{0}]", engine::Application::TargetFrameRate()));
}

void QualityManager::ApplyTargetFrameRate(Tier::FrameRateCap frameRateCap) {
    Director::GetOrCreate<DynamicQualityDirector>()->SetTargetFrameRateSetting(frameRateCap);
}

// Caps the number of pixels while keeping the shape of the screen, and never scales up. The base
// is a 9:16 portrait size. With the Normal cap, a 1440x3120 screen is narrower than that, so the
// width stays 1080 and the height grows to about 2340; a 1536x2048 one is wider and becomes
// 1440x1920.
void QualityManager::ApplyScreenResolution(Tier::Resolution resolutionCap) {
    const bool isLow = resolutionCap == Tier::Resolution::Low;
    int width = isLow ? 720 : 1080;
    int height = isLow ? 1280 : 1920;
    // Compared as pixel counts, in 64 bits so that the product cannot overflow. The Low cap allows
    // 921,600 pixels and the Normal one 2,073,600.
    if (int64_t{Screen::Width()} * Screen::Height() <= int64_t{width} * height) return;

    const float aspect = Screen::Size().x / Screen::Size().y;
    if (!engine::Approximately(aspect, PortraitAspect)) {
        if (aspect > PortraitAspect) {
            width = engine::CeilToInt(aspect / PortraitAspect * static_cast<float>(width));
            Log("Stretching horizontally");
        } else {
            height = engine::CeilToInt(PortraitAspect / aspect * static_cast<float>(height));
            Log("Stretching vertically");
        }
    }
    Screen::SetResolution(width, height);
    Log(Format("Setting resolution to {0}x{1}, native {2}x{3}", width, height, Screen::Width(), Screen::Height()));
}

void QualityManager::ApplyDynamicBones(float dynamicBones) {
    QualitySettings::SetBoneUpdateRateOverride(dynamicBones);
}

// The order matters. The level is set before its pipeline is copied, and the copy is in place
// before the message goes out, because ShadowDistanceManager fetches the current pipeline when it
// hears Applied.
void QualityManager::ApplyQualitySettingData(const Ref<Tier>& quality) {
    Log("Apply " + quality->ID());
    QualitySettings::SetMaximumShaderLod(
        quality->ShaderQuality() == Tier::Shaders::Normal ? QualitySettings::FullShaderLod : LowShaderLod);
    // Shadows are switched through the quality level: 0 has them, 1 does not.
    QualitySettings::SetLevel(quality->ShadowQuality() == Tier::Shadows::On ? 0 : 1);
    // A copy, so that the shadow distance can be driven without changing the level's own settings.
    QualitySettings::SetPipeline(engine::Instantiate(QualitySettings::Pipeline()));
    ApplyTargetFrameRate(quality->FrameRateCapQuality());
    ApplyScreenResolution(quality->ResolutionCap());
    ApplyDynamicBones(quality->DynamicBonesQuality());
    QualityMessage::Route(QualityMessage::Type::Applied, QualityMessage::AppliedData{.Quality = quality});
}

// m_AppliedQuality changes last, so a listener that runs while Applied is being routed should take
// the tier from the message: TryGetAppliedQuality still gives the previous one.
void QualityManager::ApplyQuality(const Ref<Tier>& quality, QualityState state, QualitySource source) {
    ApplyQualitySettingData(quality);
    SetTargetQuality(quality->ID(), state, source);
    m_AppliedQuality = quality;
}

// Records and caches the choice without changing any setting. The cache is written whatever the
// source, so an override or the editor's tier also becomes the target at the next start.
void QualityManager::SetTargetQuality(const std::string& qualityID, QualityState qualityState, QualitySource source) {
    Log(Format("Target {0} quality: {1}\ngpu: {2} device: {3}", source, qualityID, engine::Graphics::DeviceName(),
               engine::SystemInfo::DeviceModel()));
    m_TargetQualityID = qualityID;
    m_QualityState = qualityState;
    QualityCacheUtil::CacheQuality(qualityID);
}

void QualityManager::Log(std::string_view text) {
    engine::Log::Info(Concat(LogPrefix, text));
}

void QualityManager::LogWarning(std::string_view text) {
    engine::Log::Warning(Concat(LogPrefix, text));
}

void QualityManager::LogError(std::string_view text) {
    engine::Log::Error(Concat(LogPrefix, text));
}

namespace QualityCacheUtil {

void CacheQuality(std::string_view qualityID) {
    PlayerPrefs::SetString(CacheKey, qualityID);
}

// An empty string counts as nothing cached, which sends Initialize to the package.
bool TryGetCachedQuality(std::string& quality) {
    quality = PlayerPrefs::GetString(CacheKey);
    return !quality.empty();
}

// Only stores the override; it takes effect the next time UpdateQualitySettingsData runs.
void SetCheatQuality(const Tier& quality) {
    QuorDebugOptions::QualityOverride.SetString(quality.ID());
}

// Needs the tier table, so it is called after the check for available data. An override that names
// no tier gives false, and the choice passes on to the next candidate.
bool TryGetCheatQuality(Ref<Tier>& quality) {
    quality = nullptr;
    std::string id;
    return QuorDebugOptions::QualityOverride.IsStringSet(id) && QualitySettingDB::TryGet(id, quality);
}

} // namespace QualityCacheUtil
