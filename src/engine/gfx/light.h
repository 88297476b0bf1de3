#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

namespace engine {

enum class LightType { Directional, Point };
enum class AmbientMode { Flat, Trilight };

/// The light that reaches every lit surface besides the lights: `Sky` alone when flat; otherwise a mix of the three by
/// the way the surface faces, the sky's from above, the equator's from the side and the ground's from below.
struct AmbientLight {
    QUOR_TYPE(AmbientLight);

    AmbientLight() = default;
    AmbientLight(Color flat) : Sky(flat) {} // NOLINT(google-explicit-constructor): one colour is the plain case
    AmbientLight(Color sky, Color equator, Color ground)
        : Mode(AmbientMode::Trilight), Sky(sky), Equator(equator), Ground(ground) {}

    /// What a surface whose normal is `facing` receives.
    Color At(Vector3 facing) const;

    AmbientMode Mode = AmbientMode::Flat;
    Color Sky{0.3f, 0.3f, 0.3f};
    Color Equator{0.3f, 0.3f, 0.3f};
    Color Ground{0.3f, 0.3f, 0.3f};
};

class Texture;

enum class LightmapsMode { NonDirectional, CombinedDirectional };

/// One baked lightmap of the scene: the light that reached each texel, and for directional maps where it came from.
struct LightmapData {
    QUOR_TYPE(LightmapData);

    Ref<Texture> LightmapColor;
    Ref<Texture> LightmapDir;
};

/// The scene's baked lightmaps. A lit mesh whose renderer names one of them, and which has second texture
/// coordinates, is lit by its colour map in place of the ambient light and the lights; directions are only kept.
struct Lightmaps {
    static std::vector<LightmapData>& All();
    static LightmapsMode& Mode();
};

/// Lights the lit materials on the layers of its mask. A directional light shines along its forward axis.
class Light : public Behaviour {
    QUOR_TYPE(Light);

public:
    /// The enabled lights.
    static const std::vector<Ref<Light>>& All();
    /// What reaches every lit surface.
    static AmbientLight& Ambient();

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
