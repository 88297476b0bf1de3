#include "engine/fx/particle_system_renderer.h"

#include "engine/fx/particle_system.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

namespace engine {

void ParticleSystemRenderer::BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) {
    if (!m_System) m_System = GetComponent<ParticleSystem>();
    if (!m_System) return;
    const bool local = m_System->SimulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4 toWorld = GetTransform()->LocalToWorld();
    const float scale = SizeScale * (local ? GetTransform()->WorldScale().x : 1.0f);
    for (const Particle& particle : m_System->GetParticles()) {
        const Vector3 center = local ? MultiplyPoint(toWorld, particle.Position) : particle.Position;
        AddBillboard(camera, center, particle.Size * scale, particle.CurrentColor, quads);
    }
}

} // namespace engine

QUOR_REGISTER(engine::ParticleSystemRenderer) {
    QUOR_FIELDS(SizeScale);
}
