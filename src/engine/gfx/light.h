#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/color.h"
#include "engine/scene/behaviour.h"

namespace engine {

enum class LightType { Directional, Point };

/// Lights the lit materials on the layers of its mask. A directional light shines along its forward axis.
class Light : public Behaviour {
    QUOR_TYPE(Light);

public:
    /// The enabled lights.
    static const std::vector<Ref<Light>>& All();
    /// What reaches every lit surface.
    static Color& Ambient();

    bool Reaches(int layer) const { return (static_cast<uint32_t>(CullingMask) >> (layer & 31) & 1u) != 0; }

    LightType Kind = LightType::Directional;
    Color Tint{1.0f, 1.0f, 1.0f, 1.0f};
    float Intensity = 1.0f;
    /// Where a point light has faded out.
    float Range = 10.0f;
    int32_t CullingMask = -1;
    /// Kept for the quality settings; shadows are not drawn.
    bool Shadows = false;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
