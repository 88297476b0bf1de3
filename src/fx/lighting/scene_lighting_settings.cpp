/*
 * Copies the scene's ambient light into a record and writes it back later. Call UpdateFromScene
 * before ApplyToScene, or the scene receives the record's defaults: three white colours in
 * trilight mode.
 */
#include "fx/lighting/scene_lighting_settings.h"

#include "engine/reflect/register.h"

void SceneLightingSettings::UpdateFromScene() {
    const engine::AmbientLight& ambient = engine::Light::Ambient();
    m_AmbientMode = ambient.Mode;
    m_SkyColor = ambient.Sky;
    m_EquatorColor = ambient.Equator;
    m_GroundColor = ambient.Ground;
}

void SceneLightingSettings::ApplyToScene() const {
    engine::AmbientLight& ambient = engine::Light::Ambient();
    ambient.Mode = m_AmbientMode;
    ambient.Sky = m_SkyColor;
    ambient.Equator = m_EquatorColor;
    ambient.Ground = m_GroundColor;
}

QUOR_REGISTER(SceneLightingSettings) {
    QUOR_FIELDS(m_SkyColor, m_EquatorColor, m_GroundColor, m_AmbientMode);
}
