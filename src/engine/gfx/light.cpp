/*
 * Keeps the scene's lighting in variables shared by the whole program: the enabled lights, which
 * each light joins in OnEnable and leaves in OnDisable, the ambient light and the lightmaps. The
 * accessors return references to these, so a change made through one is seen by the next reader.
 */
#include "engine/gfx/light.h"

#include "engine/base/containers.h"
#include "engine/gfx/texture.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

std::vector<Ref<Light>> s_Enabled;
AmbientLight s_Ambient;
std::vector<LightmapData> s_Lightmaps;
LightmapsMode s_LightmapsMode = LightmapsMode::NonDirectional;

} // namespace

const std::vector<Ref<Light>>& Light::All() {
    return s_Enabled;
}

std::vector<LightmapData>& Lightmaps::All() {
    return s_Lightmaps;
}

LightmapsMode& Lightmaps::Mode() {
    return s_LightmapsMode;
}

AmbientLight& Light::Ambient() {
    return s_Ambient;
}

Color AmbientLight::At(Vector3 facing) const {
    if (Mode == AmbientMode::Flat) return Sky;
    const float up = Clamp(Normalized(facing).y, -1.0f, 1.0f);
    // Facing straight up gives 1 and the pure sky, sideways 0 and the equator, straight down -1
    // and the ground; 0.5 mixes equator and sky evenly.
    return up >= 0 ? Lerp(Equator, Sky, up) : Lerp(Equator, Ground, -up);
}

void Light::OnEnable() {
    s_Enabled.emplace_back(this);
}

void Light::OnDisable() {
    RemoveFirst(s_Enabled, this);
}

} // namespace engine

QUOR_ENUM(engine::LightType, Directional, Point);
QUOR_ENUM(engine::AmbientMode, Flat, Trilight);
QUOR_ENUM(engine::LightmapsMode, NonDirectional, CombinedDirectional);

QUOR_REGISTER(engine::LightmapData) {
    QUOR_FIELDS(LightmapColor, LightmapDir);
}

QUOR_REGISTER(engine::AmbientLight) {
    QUOR_FIELDS(Mode, Sky, Equator, Ground);
}

QUOR_REGISTER(engine::Light) {
    QUOR_FIELDS(Kind, Tint, Intensity, Range, CullingMask, Shadows);
}
