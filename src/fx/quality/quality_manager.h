#pragma once

#include "core/messaging/messaging.h"
#include "core/services/director.h"
#include "engine/scene/routine.h"
#include "fx/quality/quality_setting_data.h"

class DBMasterSO;

namespace engine {
class Camera;
class SceneObject;
} // namespace engine

struct QualityMessage : Messaging<QualityMessage> {
    enum class Type { Applied };

    /// Routed before `QualityManager` records the tier as the applied one.
    struct AppliedData : IMessageData {
        Ref<QualitySettingData> Quality;
    };
};

/// Decides how much the device is asked to draw. Start-up only names a tier; each load of the tables applies one.
class QualityManager : public IDirector {
public:
    enum class QualityState { NotFound = -1, Uninitialized = 0, Found = 1 };
    enum class QualitySource { UnknownDevice, FoundDevice, Cached, Editor, Cheat };

    /// Applies the boot settings, and names the tier that was last chosen or that the package's tables give.
    static Routine Initialize();
    /// Chooses a tier from the live tables, and applies it.
    static void UpdateQualitySettingsData();

    static bool TryGetAppliedQuality(Ref<QualitySettingData>& quality);
    static ABMBase::BackgroundDownloadMode GetBackgroundDownloadMode();
    static QualitySettingData::EnvironmentFX GetEnvironmentQuality();
    /// The tier's ID; "other" on an unknown device, and "na" before any choice.
    static std::string GetAnalyticsProperty();

    /// Post-processing stays off unless the applied tier has it.
    static void SetPost(engine::Camera& camera, bool enabled);
    /// Below the top post setting, takes bloom and depth of field out of the object's volume.
    static void ApplyPostQualitySettings(const engine::SceneObject& go);
    static void ApplyTargetFrameRate(QualitySettingData::FrameRateCap frameRateCap);
    /// Never raises the resolution, and keeps the screen's aspect ratio.
    static void ApplyScreenResolution(QualitySettingData::Resolution resolutionCap);
    static void ApplyDynamicBones(float dynamicBones);
    static void ApplyQualitySettingData(const Ref<QualitySettingData>& quality);

    void ApplyQuality(const Ref<QualitySettingData>& quality, QualityState state, QualitySource source);
    void SetTargetQuality(const std::string& qualityID, QualityState qualityState, QualitySource source);

    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

private:
    Routine ChooseFromPackage();
    void ChooseFromMaster(const DBMasterSO& master);

    std::string m_TargetQualityID;
    QualityState m_QualityState = QualityState::Uninitialized;
    Ref<QualitySettingData> m_AppliedQuality;
};

/// The tier of the last launch, and the one that a developer has forced.
namespace QualityCacheUtil {

void CacheQuality(std::string_view qualityID);
bool TryGetCachedQuality(std::string& quality);
void SetCheatQuality(const QualitySettingData& quality);
bool TryGetCheatQuality(Ref<QualitySettingData>& quality);

} // namespace QualityCacheUtil
