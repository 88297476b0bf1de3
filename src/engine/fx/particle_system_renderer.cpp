#include "engine/fx/particle_system_renderer.h"

#include "engine/fx/particle_system.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

namespace engine {

template <class Visit>
void ParticleSystemRenderer::ForEachParticle(Visit visit) const {
    if (!m_System) m_System = GetComponent<ParticleSystem>();
    // Most pooled effects sit idle between uses: they need no pose.
    if (!m_System || m_System->GetParticles().empty()) return;
    const bool local = m_System->SimulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4 toWorld = GetTransform()->LocalToWorld();
    const float scale = SizeScale * (local ? GetTransform()->WorldScale().x : 1.0f);
    for (const Particle& particle : m_System->GetParticles()) {
        visit(local ? MultiplyPoint(toWorld, particle.Position) : particle.Position, particle.Size * scale, particle);
    }
}

void ParticleSystemRenderer::BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) {
    ForEachParticle([&](Vector3 center, float size, const Particle& particle) {
        AddBillboard(camera, center, size, particle.CurrentColor, quads);
    });
}

bool ParticleSystemRenderer::AddSpheres(Bounds& bounds) const {
    bool first = true;
    // Half the diagonal of a square reaches its corners whichever way it turns.
    ForEachParticle(
        [&](Vector3 center, float size, const Particle&) { AddSphere(bounds, first, center, size * 0.71f); });
    return !first;
}

} // namespace engine

QUOR_REGISTER(engine::ParticleSystemRenderer) {
    QUOR_FIELDS(SizeScale);
}
