#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/curve.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"
#include "ui/world/offscreen_detection.h"

namespace engine {
class MeshRenderer;
class Renderer;
class SkinnedMeshRenderer;
} // namespace engine

/// Shows or fades a mesh by driving float properties of one of its materials along one of two sets of curves, on
/// request of scene data.
class FadeAndShowMesh : public engine::Behaviour {
    QUOR_TYPE(FadeAndShowMesh);

public:
    /// Each stops the other and starts from the beginning.
    void PlayShowAnim();
    void PlayFadeAnim();

    std::vector<std::string> m_PropertyName;
    std::vector<engine::Curve> m_ValueCurvesShow;
    float m_AnimationDurationShow = 1;
    std::vector<engine::Curve> m_ValueCurvesFade;
    float m_AnimationDurationFade = 1;
    Ref<engine::MeshRenderer> m_Renderer;
    Ref<engine::SkinnedMeshRenderer> m_SkinnedRenderer;
    int32_t m_MaterialElementIndex = 0;
    bool m_Loop = false;
    bool m_IsSharedMaterial = false;
    bool m_UseUnscaledTime = false;

protected:
    void OnEnable() override;

private:
    engine::Routine Animate(std::vector<engine::Curve> curves, float duration);
    void SetValues(const std::vector<engine::Curve>& curves, float time);

    /// The engine addresses properties by name.
    std::vector<std::string> paramId;
    engine::RoutineHandle routine1;
    engine::RoutineHandle routine2;
    bool isSet = false;
};

/// Tells when every renderer of its object and its children has left the main camera's view, and when one returns.
class RendererVisibilityOffscreenDetection : public engine::Behaviour, public IOffscreenDetection {
    QUOR_TYPE(RendererVisibilityOffscreenDetection);

public:
    static constexpr int PlaneCount = 6;
    enum class Visibility { None, Visible, Invisible };

    Visibility GetVisibility() const { return m_Visibility; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LateUpdate() override;
    void SetVisibility(Visibility visibility);
    void OnBecameVisible() { SetVisibility(Visibility::Visible); }
    void OnBecameInvisible();

    std::vector<Ref<engine::Renderer>> m_Renderers;
    std::array<engine::Plane, PlaneCount> m_Planes;
    Visibility m_Visibility = Visibility::None;
};
