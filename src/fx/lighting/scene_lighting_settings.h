#pragma once

#include "engine/base/color.h"
#include "engine/gfx/light.h"

/// The scene's ambient light, kept so that it can be put back: a model viewer's stage swaps its own in and out.
struct SceneLightingSettings {
    QUOR_TYPE(SceneLightingSettings);

    /// Copies the scene's ambient mode and its three colours into the record.
    void UpdateFromScene();
    /// Writes them back to the scene.
    void ApplyToScene() const;

    Color m_SkyColor = Color::White;
    Color m_EquatorColor = Color::White;
    Color m_GroundColor = Color::White;
    engine::AmbientMode m_AmbientMode = engine::AmbientMode::Trilight;
};
