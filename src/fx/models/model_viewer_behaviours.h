#pragma once

#include <optional>

#include "engine/base/color.h"
#include "engine/scene/asset.h"
#include "engine/scene/behaviour.h"
#include "fx/lighting/scene_lighting_settings.h"

namespace engine {
class Camera;
class RenderTexture;
} // namespace engine

/// On the root of every stage template: the camera that draws the stage, and where the model stands.
class ModelViewerStageBehaviour : public engine::Behaviour {
    QUOR_TYPE(ModelViewerStageBehaviour);

public:
    float ShadowDrawDistance() const { return m_ShadowDrawDistance; }
    const Ref<engine::Transform>& ModelLocator() const { return m_ModelLocator; }
    bool RendersToTransparentBackground() const { return m_RendersToTransparentBackground; }
    const Ref<engine::Camera>& Camera() const { return m_Camera; }
    const SceneLightingSettings& LightingSettings() const { return m_LightingSettings; }
    bool OverrideSceneLighting() const { return m_OverrideSceneLighting; }
    /// Takes the scene's present lighting as the stage's own, for authoring.
    void UpdateLightingSettingsFromScene() { m_LightingSettings.UpdateFromScene(); }

    /// Has the camera draw into the texture, and puts the stage's lighting in place of the scene's when it has one.
    void Initialize(const Ref<engine::RenderTexture>& texture);

private:
    void Awake() override;
    void OnDisable() override;

    Ref<engine::Camera> m_Camera;
    bool m_RendersToTransparentBackground = false;
    Ref<engine::Transform> m_ModelLocator;
    Color m_BgColor{1, 1, 1, 0};
    float m_ShadowDrawDistance = 20;
    bool m_OverrideSceneLighting = false;
    SceneLightingSettings m_LightingSettings;
    std::optional<SceneLightingSettings> m_CachedLightingSettings;
};

/// Where models stand on a stage, shared by models.
class ModelViewerTransformData : public engine::DataAsset {
    QUOR_TYPE(ModelViewerTransformData);

public:
    Vector3 Position() const { return m_Position; }
    Quaternion Rotation() const { return engine::Euler(m_Rotation); }
    Vector3 Scale() const { return m_Scale; }

private:
    Vector3 m_Position{0};
    /// Euler angles in degrees.
    Vector3 m_Rotation{0};
    Vector3 m_Scale{1};
};

/// On the root of every model template: how it stands on a stage's locator.
class ModelViewerModelBehaviour : public engine::Behaviour {
    QUOR_TYPE(ModelViewerModelBehaviour);

public:
    Vector3 Position() const { return m_TransformData ? m_TransformData->Position() : m_Position; }
    Quaternion Rotation() const { return m_TransformData ? m_TransformData->Rotation() : engine::Euler(m_Rotation); }
    Vector3 Scale() const { return m_TransformData ? m_TransformData->Scale() : m_Scale; }

private:
    Ref<ModelViewerTransformData> m_TransformData;
    Vector3 m_Position{0};
    Vector3 m_Rotation{0};
    Vector3 m_Scale{1};
};
