/*
 * Turns a stored list of points into a ribbon facing the camera. For each camera the points are
 * brought into world space, given width and colour by their place in the list, and passed to the
 * base class's strip builder. The bounds come from the same points, as spheres.
 */
#include "engine/fx/line_renderer.h"

#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // A negative count is taken as 0, since the cast would make it enormous.
    m_Positions.resize(static_cast<size_t>(std::max(count, 0)));
}

Vector3 LineRenderer::GetPosition(int index) const {
    return At(m_Positions, index);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    At(m_Positions, index) = position;
}

void LineRenderer::BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) {
    // A loop visits the first point again: 4 points make a count of 5, and index 4 wraps to 0 with
    // t = 1. Two points are not closed, as that would just retrace the line.
    const size_t count = m_Positions.size() + (Loop && m_Positions.size() > 2 ? 1 : 0);
    if (count < 2) return;
    const Matrix4 toWorld = GetTransform()->LocalToWorld();
    // The buffer is refilled at each call and kept as a member to reuse its memory.
    m_Strip.clear();
    for (size_t i = 0; i < count; ++i) {
        const Vector3 position = m_Positions[i % m_Positions.size()];
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        m_Strip.push_back({UseWorldSpace ? position : MultiplyPoint(toWorld, position),
                           WidthCurve.Evaluate(t) * WidthMultiplier, ColorGradient.Evaluate(t)});
    }
    AddStrip(camera, m_Strip, quads);
}

bool LineRenderer::AddSpheres(Bounds& bounds) const {
    // Fewer than two points draw nothing, and a single one would divide by zero below.
    if (m_Positions.size() < 2) return false;
    bool first = true;
    const Matrix4 toWorld = GetTransform()->LocalToWorld();
    for (size_t i = 0; i < m_Positions.size(); ++i) {
        const float width = WidthCurve.Evaluate(static_cast<float>(i) / static_cast<float>(m_Positions.size() - 1));
        const Vector3 position = UseWorldSpace ? m_Positions[i] : MultiplyPoint(toWorld, m_Positions[i]);
        // The ribbon may turn any way about its line, so half its width is the reach in all
        // directions.
        AddSphere(bounds, first, position, width * WidthMultiplier / 2);
    }
    return true;
}

} // namespace engine

QUOR_REGISTER(engine::LineRenderer) {
    QUOR_FIELDS(m_Positions, UseWorldSpace, Loop, WidthCurve, WidthMultiplier, ColorGradient);
}
