#include "engine/gfx/light.h"

#include "engine/base/containers.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

std::vector<Ref<Light>> s_Enabled;
constinit Color s_Ambient{0.3f, 0.3f, 0.3f};

} // namespace

const std::vector<Ref<Light>>& Light::All() {
    return s_Enabled;
}

Color& Light::Ambient() {
    return s_Ambient;
}

void Light::OnEnable() {
    s_Enabled.emplace_back(this);
}

void Light::OnDisable() {
    RemoveFirst(s_Enabled, this);
}

} // namespace engine

QUOR_ENUM(engine::LightType, Directional, Point);

QUOR_REGISTER(engine::Light) {
    QUOR_FIELDS(Kind, Tint, Intensity, Range, CullingMask, Shadows);
}
