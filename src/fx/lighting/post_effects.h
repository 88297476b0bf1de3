#pragma once

#include <vector>

#include "engine/gfx/image_effect.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Camera;
class Canvas;
class Material;
class RectTransform;
class RenderTexture;
} // namespace engine

/// Draws its cameras once into a blurred snapshot, then shows that still picture in place of the scene: the backdrop
/// of a loading screen.
class BlurPostEffect : public engine::Behaviour, public engine::IImageEffect {
    QUOR_TYPE(BlurPostEffect);

public:
    static constexpr int MAX_TEXTURE_SIZE = 1024;

    /// None without an instance; otherwise it draws the snapshot now, once.
    static Ref<engine::RenderTexture> GetBlurTexture();
    static void ReleaseBlurTexture();
    /// The snapshot's size for a screen: its longer side the next power of two, at most 1024, the other in proportion.
    static glm::ivec2 GetTextureSize(int width, int height);
    static int GetSize(int length);

    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    static void CreateBlurTexture();
    void Blur(engine::RenderTexture& source);

    int32_t m_Downsample = 1;
    float m_BlurSize = 3;
    int32_t m_BlurIterations = 2;
    std::vector<Ref<engine::Camera>> m_Cameras;
    std::vector<int32_t> m_CullingMasks;
    Ref<engine::Material> m_BlurMaterial;
    bool m_Refresh = false;
};

/// Publishes the screen rectangle of a UI element, and how soft its edge is, so that shaders can fade towards it.
class EdgeMask : public engine::Behaviour {
    QUOR_TYPE(EdgeMask);

public:
    /// Left, bottom, right and top, in world units.
    Vector4 RectData() const { return m_RectData; }

private:
    void OnDisable() override;
    void LateUpdate() override;

    float m_EdgeTransition = 0.05f;
    // The global shader properties it writes.
    static constexpr std::string_view m_EdgeRectId = "_EdgeRect";
    static constexpr std::string_view m_EdgeSizeId = "_EdgeSize";
    static constexpr std::string_view m_CameraTypeId = "_IsGameCamera";
    static constexpr std::string_view m_IsOnId = "_EdgeMaskOn";
    static constexpr std::string_view m_CanvasWidthID = "_CanvasWidth";
    static constexpr std::string_view m_CanvasHeightID = "_CanvasHeight";
    Ref<engine::RectTransform> m_RectTransform;
    Ref<engine::Canvas> m_Canvas;
    Ref<engine::RectTransform> m_CanvasTransform;
    Vector4 m_RectData{0};
};
