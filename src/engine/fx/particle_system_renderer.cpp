#include "engine/fx/particle_system_renderer.h"

#include "engine/fx/particle_system.h"
#include "engine/gfx/frustum.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

namespace engine {

const ParticleSystem* ParticleSystemRenderer::FindSystem() const {
    if (!m_System) m_System = GetComponent<ParticleSystem>();
    if (!m_System) return nullptr;
    if (!m_System->m_Renderer) {
        m_System->m_Renderer = const_cast<ParticleSystemRenderer*>(this);
        m_System->m_ReportedAny = !m_System->m_Motions.empty();
        m_Tracked = true;
        m_TrackedSystem = m_System.Get();
        m_System->m_OffScreen = !IsVisible();
        const_cast<ParticleSystemRenderer*>(this)->Follow(m_System->m_ReportedAny, m_System->m_Waiting);
    }
    return m_System->m_Motions.empty() ? nullptr : m_System.Get();
}

void ParticleSystemRenderer::Follow(bool hasParticles, bool waitingToShow) {
    if (!m_Tracked) return;
    m_HasParticles = hasParticles;
    m_ShowsWhileWaiting = waitingToShow;
    SetLooseBounds(waitingToShow);
    SetIdle(!hasParticles && !waitingToShow);
}

void ParticleSystemRenderer::OnVisibilityChanged(bool visible) {
    // The system asks in each update whether it is seen: it reads its own copy rather than visit the renderer.
    if (m_Tracked) m_TrackedSystem->m_OffScreen = !visible;
}

void ParticleSystemRenderer::OnDestroy() {
    if (m_Tracked) m_TrackedSystem->m_OffScreen = false;
    FacingRenderer::OnDestroy();
}

void ParticleSystemRenderer::TightenBounds() {
    if (m_System) m_System->CatchUp();
}

void ParticleSystemRenderer::BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) {
    // Waiting off screen, it has nothing that a camera could show.
    if (m_Tracked && m_TrackedSystem->m_Waiting) return;
    const ParticleSystem* system = SystemWithParticles();
    if (!system) return;
    const bool local = system->SimulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4 toWorld = GetTransform()->LocalToWorld();
    const float scale = SizeScale * (local ? GetTransform()->WorldScale().x : 1.0f);
    system->SettleLooks();
    for (size_t i = 0; i < system->m_Motions.size(); ++i) {
        const ParticleSystem::Motion& particle = system->m_Motions[i];
        const ParticleSystem::Look& look = system->m_Looks[i];
        const Vector3 center = local ? MultiplyPoint(toWorld, particle.Position) : particle.Position;
        AddBillboard(camera, center, system->m_Sizes[i] * scale, system->CurrentColor(particle, look), quads);
    }
}

Renderer::WalkBounds ParticleSystemRenderer::BoundsForWalk() const {
    return {
        .Get = [](const Renderer& renderer, const Transform& place,
                  BoxLanes& box) { return static_cast<const ParticleSystemRenderer&>(renderer).BoundsAt(place, box); },
        .First = &m_Tracked,
        .Also = &m_Pose,
        .Through = reinterpret_cast<const void* const*>(&m_TrackedSystem),
        .ThroughAt = ParticleSystem::InlineLineStart()};
}

bool ParticleSystemRenderer::AddSpheres(Bounds& bounds) const {
    BoxLanes box;
    if (!BoundsAt(Place(), box)) return false;
    bounds = box.ToBounds();
    return true;
}

bool ParticleSystemRenderer::BoundsAt(const Transform& place, BoxLanes& box) const {
    if (m_Tracked && m_TrackedSystem->m_Waiting) {
        // One that waits with nothing that it could show, not even a particle born meanwhile, shows nothing.
        if (!m_ShowsWhileWaiting) return false;
        if (m_TrackedSystem->WaitingBounds(place, box, *this)) return true;
        if (m_TrackedSystem->m_Waiting) return false;
    }
    const ParticleSystem* system = SystemWithParticles();
    if (!system) return false;
    // The system keeps the box of its particles' centres as it steps them. Half the diagonal of a square reaches its
    // corners whichever way it turns; in local space the box turns with the system, and holds them still.
    const bool local = system->SimulationSpace == ParticleSystemSimulationSpace::Local;
    float scale = SizeScale;
    const BoxLanes centres = BoxLanes::FromMinMax(Lanes(system->m_BoxLow), Lanes(system->m_BoxHigh));
    if (local) {
        float scaleX = 1;
        const BoxLanes placed = ToWorld(place, centres, scaleX);
        scale *= scaleX;
        box = Widened(placed, system->m_BoxSize * scale);
    } else {
        box = Widened(centres, system->m_BoxSize * scale);
    }
    return true;
}

const ParticleSystemRenderer::KeptPose& ParticleSystemRenderer::PoseAt(const Transform& place) const {
    // The chain's stamp rises with any change of its poses or links, so the same stamp means the same matrix.
    const uint64_t stamp = place.PoseStamp();
    if (stamp != m_Pose.Stamp) [[unlikely]]
        KeepPose(place, stamp);
    return m_Pose;
}

void ParticleSystemRenderer::KeepPose(const Transform& place, uint64_t stamp) const {
    const Matrix4 matrix = place.LocalToWorld();
    for (int i = 0; i < 4; ++i) m_Pose.Columns[i] = Vector3(matrix[i]);
    m_Pose.ScaleX = place.WorldScale().x;
    m_Pose.Stamp = stamp;
}

BoxLanes ParticleSystemRenderer::ToWorld(const Transform& place, const BoxLanes& local, float& scaleX) const {
    const KeptPose& pose = PoseAt(place);
    scaleX = pose.ScaleX;
    // `PlaceBox` works on the columns' lanes one by one and keeps x, y and z: the fourth row is not read.
    const Vector3* columns = pose.Columns;
    return PlaceBox(Lanes(columns[0]), Lanes(columns[1]), Lanes(columns[2]), Lanes(columns[3], 1), local);
}

} // namespace engine

QUOR_REGISTER(engine::ParticleSystemRenderer) {
    QUOR_FIELDS(SizeScale);
}
