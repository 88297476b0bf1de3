#pragma once

#include "engine/fx/facing_renderer.h"

namespace engine {

class ParticleSystem;

/// Draws the particles of the `ParticleSystem` on its object as squares that face the camera.
class ParticleSystemRenderer : public FacingRenderer {
    QUOR_TYPE(ParticleSystemRenderer);

public:
    /// Scales every particle's size.
    float SizeScale = 1;

private:
    void BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) override;
    bool AddSpheres(Bounds& bounds) const override;
    /// The system on this object, found once; none while it has no particles.
    const ParticleSystem* SystemWithParticles() const;

    mutable Ref<ParticleSystem> m_System;
};

} // namespace engine
