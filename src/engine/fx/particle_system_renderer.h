#pragma once

#include "engine/fx/facing_renderer.h"

namespace engine {

class ParticleSystem;

/// Draws the particles of the `ParticleSystem` on its object as squares that face the camera.
class ParticleSystemRenderer : public FacingRenderer {
    QUOR_TYPE(ParticleSystemRenderer);

private:
    // What the bounds read of the renderer lies side by side, ahead of the rest: the flags, the scale and the system
    // end a line of memory, and the kept pose fills the next (`InlineLineStart`).

    /// While set, the system keeps `m_HasParticles` true to its particles, and whether it has anything to show while it
    /// waits in `m_ShowsWhileWaiting`, and visibility need not look at it. A system keeps one renderer so informed: a
    /// second renderer on the object asks it each time.
    mutable bool m_Tracked = false;
    mutable bool m_HasParticles = false;
    mutable bool m_ShowsWhileWaiting = false;

public:
    /// Scales every particle's size.
    float SizeScale = 1;

private:
    /// The system that keeps this one informed, reached without a look at its lifetime while `m_Tracked` is set: the
    /// system's destruction clears that first.
    mutable ParticleSystem* m_TrackedSystem = nullptr;

    /// What the bounds of a system in local space take of the transform: its matrix's columns (the bounds read no
    /// fourth row) and the world scale along x, as they were at the chain's pose stamp `Stamp`. Most effects stand
    /// still while their particles move, so the bounds read this and the chain's stamps, and neither bring the
    /// transform's kept world pose and matrix up to date nor read them.
    struct KeptPose {
        uint64_t Stamp = ~uint64_t{0};
        float ScaleX = 1;
        Vector3 Columns[4];
    };
    mutable KeptPose m_Pose;
    /// The system on this object, found once; none while it has no particles.
    mutable Ref<ParticleSystem> m_System;

    void BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) override;
    bool AddSpheres(Bounds& bounds) const override;
    /// Its bounds, from the transform that the visibility test hands over.
    bool BoundsAt(const Transform& place, BoxLanes& box) const;
    /// `m_Pose` for that transform, brought up to date when its chain has moved since.
    const KeptPose& PoseAt(const Transform& place) const;
    /// `m_Pose` worked out afresh for that chain's stamp: apart, as most effects stand still, so that the bounds keep
    /// no registers for it.
    [[gnu::noinline]] void KeepPose(const Transform& place, uint64_t stamp) const;
    /// `PlaceBox` by the kept matrix, and its scale along x.
    BoxLanes ToWorld(const Transform& place, const BoxLanes& local, float& scaleX) const;
    /// The box of the particles' centres widened by the corners of squares of `size`, as `Bounds::FromMinMax` of its
    /// corners moved by that reach.
    static BoxLanes Widened(const BoxLanes& centres, float size) {
        const Float4 reach = Splat(std::abs(size * 0.71f));
        return BoxLanes::FromMinMax(centres.Center - centres.Extents - reach, centres.Center + centres.Extents + reach);
    }
    WalkBounds BoundsForWalk() const override;
    void TightenBounds() override;
    void OnVisibilityChanged(bool visible) override;
    void OnDestroy() override;
    friend class ParticleSystem;

    /// What the system that keeps this renderer informed tells it: whether it has particles, and whether it waits with
    /// something it could show (particles, or ones that could be born meanwhile). With neither, the renderer is idle.
    void Follow(bool hasParticles, bool waitingToShow);

    /// The system on this object, found once; none while it has no particles. One that keeps this renderer informed
    /// is answered inline, from its own flags.
    const ParticleSystem* SystemWithParticles() const {
        // Most pooled effects sit idle between uses: they need no pose, and their systems are not touched.
        if (m_Tracked) return m_HasParticles ? m_TrackedSystem : nullptr;
        return FindSystem();
    }
    /// `SystemWithParticles` of a renderer that is not kept informed, which starts to be when it can.
    const ParticleSystem* FindSystem() const;

public:
    /// Where the kept pose begins: its block starts a line of memory there (see `detail::NewInline`).
    static constexpr size_t InlineLineStart();
};

constexpr size_t ParticleSystemRenderer::InlineLineStart() {
    return offsetof(ParticleSystemRenderer, m_Pose);
}

} // namespace engine
