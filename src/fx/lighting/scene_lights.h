#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/curve.h"
#include "engine/gfx/light.h"
#include "engine/scene/behaviour.h"

namespace engine {
class MeshRenderer;
class Text;
class Texture;
class Transform;
} // namespace engine

/// Installs the scene's colour lightmaps when it is enabled.
class ApplyLightmaps : public engine::Behaviour {
    QUOR_TYPE(ApplyLightmaps);

public:
    void Apply();

private:
    void OnEnable() override { Apply(); }

    std::vector<Ref<engine::Texture>> m_Lightmaps;
};

/// Gives one renderer its lightmap and where it lies on it.
class ApplyLightmapScaleOffset : public engine::Behaviour {
    QUOR_TYPE(ApplyLightmapScaleOffset);

private:
    void OnEnable() override;

    int32_t m_LightmapIndex = 0;
    Vector4 m_LightmapScaleOffset{0};
    Ref<engine::MeshRenderer> m_Renderer;
};

/// Directional lightmaps of a scene, installed as it is created.
class LightmapInfoStorage : public engine::Behaviour {
    QUOR_TYPE(LightmapInfoStorage);

public:
    struct Lightmap {
        Ref<engine::Texture> mNear;
        Ref<engine::Texture> mFar;
    };

    void ApplyLightmaps();

private:
    void Awake() override { ApplyLightmaps(); }

    std::vector<Lightmap> m_Lightmaps;
    engine::LightmapsMode m_LightmapsMode = engine::LightmapsMode::NonDirectional;
};

/// What a renderer loses on its way through a bundle, stored beside it and put back when it appears: its lightmap,
/// its shaders, its vertex colours and its collider's mesh.
class RendererInfoStorage : public engine::Behaviour {
    QUOR_TYPE(RendererInfoStorage);

public:
    void SetupLightmapInfo();
    void SetupShaders();
    void SetupVertexColors();
    void SetupMeshColliders();

    static void StoreLightmapInfo(const engine::Transform& transform);
    static void StoreShaderInfo(const engine::Transform& transform);
    static void StoreVertexColorInfo(const engine::Transform& transform);

private:
    void OnEnable() override { SetupLightmapInfo(); }

    std::vector<std::string> m_ShaderNames;
    int32_t m_LightmapIndex = -1;
    Vector4 m_LightmapScaleOffset{1, 1, 0, 0};
    std::vector<Color> m_VertexColors;
};

/// Makes its light blink between its own colour and another, along a sine wave or a curve.
class LightDimmer : public engine::Behaviour {
    QUOR_TYPE(LightDimmer);

public:
    /// The colour at shader time `t` seconds.
    Color ColorAt(double t) const;

private:
    void OnEnable() override;
    void Update() override;

    float m_BlinkingSpeed = 1;
    Color m_BlinkColor = Color::Black;
    bool m_InvertBlink = false;
    bool m_UseSineWave = true;
    engine::Curve m_BlinkCurve;
    Color m_OriginalColor;
    Ref<engine::Light> m_light;
};

/// Shows a random comic sound word.
class LightningNames : public engine::Behaviour {
    QUOR_TYPE(LightningNames);

private:
    void Awake() override;

    Ref<engine::Text> m_Text;
    std::vector<std::string> m_Words{"FZZT!",   "KRACKLE!", "ZWAP!",    "BLAMMO!", "CRRZZK!",  "SNAP!",
                                     "FWOOSH!", "ZORCH!",   "KA-ZING!", "PLINK!",  "VRRRMM!",  "SKZZT!",
                                     "BOOMF!",  "ZIZZ!",    "KRZZT!",   "WHAMMO!", "ZWOOM!",   "PHWIP!",
                                     "BZAP!",   "SPRANG!",  "THOOM!",   "ZANG!",   "KRAKOOM!", "SHRAK!"};
};
