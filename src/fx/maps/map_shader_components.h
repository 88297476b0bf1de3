#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/gfx/material.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Mesh;
class MeshRenderer;
class RectTransform;
} // namespace engine

/// Sets the global values of the hub maps' paper look, which every map material reads, whenever it is enabled.
class MapShaderController : public engine::Behaviour {
    QUOR_TYPE(MapShaderController);

public:
    /// Writes its values to the global shader values.
    void Apply() const;

private:
    void OnEnable() override { Apply(); }

    // The engine's shaders find their values by name, so these names stand for cached property handles.
    static constexpr std::string_view m_IdColor = "_HorizonColor";
    static constexpr std::string_view m_IdPaperColor = "_PaperColor";
    static constexpr std::string_view m_IdGOffset = "_GradientOffset";
    static constexpr std::string_view m_IdGRatio = "_GradientRatio";
    static constexpr std::string_view m_IdPOffset = "_PopUpOffset";
    static constexpr std::string_view m_IdPTransition = "_PopUpTransition";

    Color m_HorizonColor{34.0f / 255, 43.0f / 255, 53.0f / 255, 1};
    Color m_PaperColor{0, 0, 0, 1};
    Vector4 m_GradientOffset{0, 0.24f, 0, 0.39f};
    Vector4 m_GradientRatio{0.25f, 0.96f, 0.6f, 0.58f};
    Vector3 m_PopUpOffset{0, 0.56f, 0.15f};
    float m_PopUpTransition = 0.337f;
    Vector3 m_LightDir{0, -1, 0};
    float m_NormalTilingU = 1;
    float m_NormalTilingV = 1;
    float m_TiltUVs = 1;
    float m_UVsOffset = 0;
    float m_NormalScale = 1;
    float m_Specular = 1;
    Color m_SpecColor{1, 1, 1, 1};
    Color m_ShadowColor{0.5f, 0.5f, 0.5f, 1};
};

/// Gives a path piece of the map one of its meshes, chosen by where it lies so that the map looks the same each
/// time it is shown.
class MapPathsRandomizer : public engine::Behaviour {
    QUOR_TYPE(MapPathsRandomizer);

public:
    /// The entry for a piece at that world z: the fraction of z in [0, 1) scaled to all but the last entry; -1 for
    /// an empty list.
    static int PickIndex(float worldZ, int meshCount);

private:
    void OnEnable() override;

    std::vector<Ref<engine::Mesh>> m_MeshList;
};

/// Gives a UI image a copy of the banner material and feeds it the image's place inside a mask rectangle, so that
/// the banner fades out at the mask's edge.
class SpriteMaskController : public engine::Behaviour {
    QUOR_TYPE(SpriteMaskController);

public:
    static constexpr const char* MaterialPath = "Materials/MT_UI_BanneMain";

    /// Writes the values to the image's material; only once it has one.
    void Refresh();
    const Ref<engine::Material>& GetMaterial() const { return m_Material; }

private:
    void OnDisable() override { m_IsSet = false; }
    void Update() override;
    void SetUp();

    static constexpr std::string_view m_idPos = "_MaskPos";
    static constexpr std::string_view m_idProps = "_RectProps";
    static constexpr std::string_view m_idHeight = "_MainTexThreshold";
    static constexpr std::string_view m_idSize = "_MainTexTransition";
    static constexpr std::string_view m_idSmooth = "_TransitionErosion";
    static constexpr std::string_view m_idColorHeight = "_ColorThreshold";
    static constexpr std::string_view m_idColorSmooth = "_TransitionErosionColor";
    static constexpr std::string_view m_idColorSize = "_ColorTransition";

    Ref<engine::RectTransform> m_MaskObject;
    Ref<engine::RectTransform> m_ImageObject;
    Ref<engine::Image> m_Image;
    Ref<engine::Material> m_Material;
    float m_TransitionHeight = 0;
    float m_TransitionSize = 0;
    float m_TransitionSmoothness = 0;
    float m_ColorGradientHeight = 0;
    float m_ColorGradientSize = 0;
    float m_ColorGradientSmoothness = 0;
    bool m_IsSet = false;
};

/// Swings one property of a UI image's own material along a sine.
class ShaderPropertyChanger : public engine::Behaviour {
    QUOR_TYPE(ShaderPropertyChanger);

private:
    void Start() override;
    void Update() override;

    Ref<engine::Image> m_Image;
    std::string m_PropertyName;
    float m_Speed = 0;
    float thing = 0;
};

/// Gives its renderer a random "_Random" value, so that copies of one object do not move in step.
class PropertyBlockSpider : public engine::Behaviour {
    QUOR_TYPE(PropertyBlockSpider);

private:
    void Awake() override;

    engine::PropertyBlock props;
    Ref<engine::MeshRenderer> m_Renderer;
};

/// Drops a decal onto the floor below it whenever it is enabled.
class DecalPositioner : public engine::Behaviour {
    QUOR_TYPE(DecalPositioner);

private:
    void OnEnable() override;

    int32_t m_WhatIsFloor = -1;
    float m_RayDistance = 1;
    float m_Bias = 0.1f;
};

/// Marks the objects of the maps' watercolour look; it has no behaviour of its own.
class MapWatercolorEffect : public engine::Behaviour {
    QUOR_TYPE(MapWatercolorEffect);
};
