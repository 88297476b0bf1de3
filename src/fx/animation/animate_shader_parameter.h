#pragma once

#include <string>
#include <vector>

#include "engine/base/curve.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Material;
class MeshRenderer;
class SkinnedMeshRenderer;
} // namespace engine

/// Drives float properties of one material along curves over a fixed time, once or looping: on a mesh, a skinned mesh
/// or a UI image. A disabled effect rests on its final values.
class AnimateShaderParameter : public engine::Behaviour {
    QUOR_TYPE(AnimateShaderParameter);

public:
    /// A duration below this is stretched to it.
    static constexpr float MIN_DURATION = 0.1f;

    void PlayAnim();
    /// The material written to, once the component has been enabled.
    const Ref<engine::Material>& GetMaterial() const { return m_Material; }

    std::vector<std::string> m_PropertyName;
    /// Value over the animation's normalised time, one per property.
    std::vector<engine::Curve> m_ValueCurves;
    float m_AnimationDuration = 1;
    Ref<engine::Image> image;
    Ref<engine::MeshRenderer> m_Renderer;
    Ref<engine::SkinnedMeshRenderer> m_SkinnedRenderer;
    Ref<engine::Material> m_Material;
    int32_t m_MaterialElementIndex = 0;
    bool m_Loop = false;
    bool m_IsSharedMaterial = false;
    bool m_UseUnscaledTime = false;
    bool m_PlayOnAwake = true;
    bool m_UpdateBeforeStart = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetUp();
    void SetValues(float elapsed);
    engine::Routine Animate();

    /// The properties that have a curve; the engine addresses them by name.
    std::vector<std::string> paramId;
    engine::RoutineHandle routine;
    bool isSet = false;
};
