/*
 * Sets up a stage's camera and lighting for the model viewer. The camera stays off from Awake
 * until Initialize gives it a texture; Initialize may also swap in the stage's lighting, which
 * OnDisable undoes. Models only register their pose fields here.
 */
#include "fx/models/model_viewer_behaviours.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/texture.h"
#include "engine/reflect/register.h"
#include "fx/quality/quality_manager.h"

void ModelViewerStageBehaviour::Awake() {
    if (m_Camera) {
        m_Camera->Clear = engine::CameraClear::SolidColor;
        m_Camera->BackgroundColor = m_BgColor;
        m_Camera->SetEnabled(false);
    }
    QualityManager::ApplyPostQualitySettings(*GetSceneObject());
}

// Needs a camera; LoadStage turns away stages without one.
void ModelViewerStageBehaviour::Initialize(const Ref<engine::RenderTexture>& texture) {
    m_Camera->TargetTexture = texture;
    m_Camera->SetEnabled(true);
    // Post effects are off for a stage with a transparent background.
    QualityManager::SetPost(*m_Camera, !m_RendersToTransparentBackground);
    if (!m_OverrideSceneLighting) return;
    // A stage that is initialised again keeps the scene's lighting that it found the first time, so that leaving
    // puts the scene's own back rather than the stage's.
    if (!m_CachedLightingSettings) {
        m_CachedLightingSettings.emplace();
        m_CachedLightingSettings->UpdateFromScene();
    }
    m_LightingSettings.ApplyToScene();
}

void ModelViewerStageBehaviour::OnDisable() {
    // Emptying the cache restores the scene once, and lets a later Initialize capture the lighting
    // afresh.
    if (m_CachedLightingSettings) std::exchange(m_CachedLightingSettings, std::nullopt)->ApplyToScene();
}

QUOR_REGISTER(ModelViewerStageBehaviour) {
    QUOR_FIELDS(m_Camera, m_RendersToTransparentBackground, m_ModelLocator, m_BgColor, m_ShadowDrawDistance,
                m_OverrideSceneLighting, m_LightingSettings);
}

QUOR_REGISTER(ModelViewerTransformData) {
    QUOR_FIELDS(m_Position, m_Rotation, m_Scale);
}

QUOR_REGISTER(ModelViewerModelBehaviour) {
    QUOR_FIELDS(m_TransformData, m_Position, m_Rotation, m_Scale);
}
