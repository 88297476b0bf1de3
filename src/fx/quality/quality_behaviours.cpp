/*
 * Fits scene behaviours to the applied quality tier. ShadowDistanceManager takes the pipeline
 * settings from each Applied message and then drives their shadow distance from LateUpdate, while
 * FXQualityCull decides once, in Awake, whether its effect may stay.
 */
#include "fx/quality/quality_behaviours.h"

#include "app/states/game_state_manager.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "core/util/geometry/geometry_util.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/quality_settings.h"
#include "engine/reflect/register.h"
#include "fx/models/model_viewer.h"

QUOR_REGISTER(ShadowDistanceManager) {}

QUOR_REGISTER(FXQualityCull) {
    QUOR_FIELDS(m_Setting);
}

QUOR_REGISTER(Deprecated_QualityCullBehaviour) {}

void ShadowDistanceManager::OnEnable() {
    QualityMessage::RegisterAction(QualityMessage::Type::Applied, Bind(this, &ShadowDistanceManager::OnApplied));
}

void ShadowDistanceManager::OnDisable() {
    QualityMessage::DeregisterAction(QualityMessage::Type::Applied, Bind(this, &ShadowDistanceManager::OnApplied));
}

void ShadowDistanceManager::OnApplied(const QualityMessage::AppliedData&) {
    const auto& pipeline = engine::QualitySettings::Pipeline();
    // Empty when the pipeline has no main-light shadows, and LateUpdate then changes nothing. The
    // default distance is read here, before LateUpdate overwrites it.
    m_UpdateURP = pipeline && pipeline->SupportsMainLightShadows ? pipeline : nullptr;
    if (m_UpdateURP) m_DefaultShadowDistance = m_UpdateURP->ShadowDistance;
}

void ShadowDistanceManager::LateUpdate() {
    // Starting from -1, the first call does the work and sets 1, the second counts down to 0 and
    // returns, and the third works again: every other frame.
    if (m_TimeSlice >= 1) {
        --m_TimeSlice;
        return;
    }
    m_TimeSlice = 1;
    if (m_UpdateURP) m_UpdateURP->ShadowDistance = WantedDistance();
}

float ShadowDistanceManager::WantedDistance() const {
    constexpr float Margin = 5;
    constexpr Vector2 TopLeft{0, 1};
    if (float stage = 0; ModelViewer::TryGetShadowDrawDistance(stage)) return stage;
    if (!GameStateManager::IsGameState(GameState::BattleOrSandbox)) return m_DefaultShadowDistance;
    const auto camera = GameUtil::GetMainCamera();
    // The ray goes through a top corner of the view. If it meets the ground at 22, the distance is
    // 27.
    return camera ? Core::Util::RayDistanceToGround(camera->ViewportPointToRay(TopLeft)) + Margin
                  : m_DefaultShadowDistance;
}

void FXQualityCull::Awake() {
    Ref<QualitySettingData> tier;
    // No applied tier yet also means removal, as does a missing setting, which is reported as
    // well.
    if (m_Setting && QualityManager::TryGetAppliedQuality(tier) && !tier->IsCulled(*m_Setting)) return;

    const auto effect = GetSceneObject();
    effect->SetActive(false);
    Destroy(effect);
    if (!m_Setting) Core::DebugUtil::DevException(Concat("FXQualityCull.Awake() ", effect->Name(), " has no settings"));
}
