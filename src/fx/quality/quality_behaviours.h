#pragma once

#include "engine/scene/behaviour.h"
#include "fx/quality/quality_manager.h"

namespace engine {
class RenderPipelineSettings;
}

/// Keeps the shadow distance just large enough for what the camera sees.
class ShadowDistanceManager : public engine::Behaviour {
public:
    void OnApplied(const QualityMessage::AppliedData& data);

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    float WantedDistance() const;

    Ref<engine::RenderPipelineSettings> m_UpdateURP;
    float m_DefaultShadowDistance = 10;
    int m_TimeSlice = -1;
};

/// Removes an effect as it is created, unless the applied tier allows it.
class FXQualityCull : public engine::Behaviour {
    QUOR_TYPE(FXQualityCull);

private:
    void Awake() override;

    Ref<SOQualityCullSetting> m_Setting;
};

/// Does nothing; older scenes and templates name it.
class Deprecated_QualityCullBehaviour : public engine::Behaviour {};
