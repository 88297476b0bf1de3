#include "engine/fx/trail_renderer.h"

#include <algorithm>

#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    return At(m_Points, index).Position;
}

void TrailRenderer::LateUpdate() {
    const double now = engine::Time::Elapsed();
    const auto expired = std::ranges::find_if(m_Points, [&](const Point& point) { return now - point.Birth < Time; });
    m_Points.erase(m_Points.begin(), expired);
    if (!Emitting) return;
    const Vector3 position = GetTransform()->Position();
    if (m_Points.empty() || Distance(m_Points.back().Position, position) >= MinVertexDistance) {
        m_Points.push_back({position, now});
    }
}

StripPoint TrailRenderer::StripPointAt(Vector3 position, double age) const {
    const float t = Time > 0 ? Clamp01(static_cast<float>(age / Time)) : 1.0f;
    return {position, WidthCurve.Evaluate(t) * WidthMultiplier, ColorGradient.Evaluate(t)};
}

void TrailRenderer::BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) {
    const double now = engine::Time::Elapsed();
    m_Strip.clear();
    for (const Point& point : m_Points) m_Strip.push_back(StripPointAt(point.Position, now - point.Birth));
    const Vector3 head = GetTransform()->Position();
    if (Emitting && (m_Points.empty() || m_Points.back().Position != head)) m_Strip.push_back(StripPointAt(head, 0));
    AddStrip(camera, m_Strip, quads);
}

bool TrailRenderer::AddSpheres(Bounds& bounds) const {
    bool first = true;
    const double now = engine::Time::Elapsed();
    for (const Point& point : m_Points) {
        AddSphere(bounds, first, point.Position, StripPointAt(point.Position, now - point.Birth).Width / 2);
    }
    if (Emitting && !first) AddSphere(bounds, first, GetTransform()->Position(), StripPointAt({}, 0).Width / 2);
    return !first;
}

} // namespace engine

QUOR_REGISTER(engine::TrailRenderer) {
    QUOR_FIELDS(Time, MinVertexDistance, WidthCurve, WidthMultiplier, ColorGradient, Emitting);
}
