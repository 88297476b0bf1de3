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
    WalkBounds BoundsForWalk() const override;
    void TightenBounds() override;
    void OnVisibilityChanged(bool visible) override;
    void OnDestroy() override;
    friend class ParticleSystem;

    /// What the system that keeps this renderer informed tells it: whether it has particles, and whether it waits off
    /// screen. Without particles, and not waiting, the renderer is idle.
    void Follow(bool hasParticles, bool waiting);

    /// The system on this object, found once; none while it has no particles.
    const ParticleSystem* SystemWithParticles() const;

    mutable Ref<ParticleSystem> m_System;
    /// While set, the system keeps `m_HasParticles` true to its particles, and visibility need not look at it. A
    /// system keeps one renderer so informed: a second renderer on the object asks it each time.
    mutable bool m_Tracked = false;
    mutable bool m_HasParticles = false;
};

} // namespace engine
