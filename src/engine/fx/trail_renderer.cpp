#include "engine/fx/trail_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    return At(m_Points, index).Position;
}

void TrailRenderer::SetEmitting(bool emitting) {
    m_Emitting = emitting;
    if (!emitting) return;
    SetLateUpdating(true);
    SetIdle(false);
}

void TrailRenderer::LateUpdate() {
    const double now = engine::Time::Elapsed();
    const auto expired = std::ranges::find_if(m_Points, [&](const Point& point) { return now - point.Birth < Time; });
    m_Points.erase(m_Points.begin(), expired);
    if (!m_Emitting) {
        if (!m_Points.empty()) return;
        SetLateUpdating(false);
        return SetIdle(true);
    }
    const Vector3 position = GetTransform()->Position();
    if (m_Points.empty() || Distance(m_Points.back().Position, position) >= MinVertexDistance) {
        m_Points.push_back({position, now});
    }
}

float TrailRenderer::WidthAt(double age) const {
    const float t = Time > 0 ? Clamp01(static_cast<float>(age / Time)) : 1.0f;
    return WidthCurve.Evaluate(t) * WidthMultiplier;
}

StripPoint TrailRenderer::StripPointAt(Vector3 position, double age) const {
    const float t = Time > 0 ? Clamp01(static_cast<float>(age / Time)) : 1.0f;
    return {position, WidthAt(age), ColorGradient.Evaluate(t)};
}

void TrailRenderer::BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) {
    const double now = engine::Time::Elapsed();
    m_Strip.clear();
    for (const Point& point : m_Points) m_Strip.push_back(StripPointAt(point.Position, now - point.Birth));
    const Vector3 head = GetTransform()->Position();
    if (m_Emitting && (m_Points.empty() || m_Points.back().Position != head)) m_Strip.push_back(StripPointAt(head, 0));
    AddStrip(camera, m_Strip, quads);
}

bool TrailRenderer::AddSpheres(Bounds& bounds) const {
    if (m_Points.empty()) return false;
    // Bounds need the widths alone, and one box made at the end.
    Vector3 low(std::numeric_limits<float>::infinity());
    Vector3 high(-std::numeric_limits<float>::infinity());
    const auto widen = [&](Vector3 center, float width) {
        const Vector3 reach(std::abs(width / 2));
        low = glm::min(low, center - reach);
        high = glm::max(high, center + reach);
    };
    const double now = engine::Time::Elapsed();
    for (const Point& point : m_Points) widen(point.Position, WidthAt(now - point.Birth));
    if (m_Emitting) widen(GetTransform()->Position(), WidthAt(0));
    bounds = Bounds::FromMinMax(low, high);
    return true;
}

} // namespace engine

QUOR_REGISTER(engine::TrailRenderer) {
    QUOR_FIELDS(Time, MinVertexDistance, WidthCurve, WidthMultiplier, ColorGradient, m_Emitting);
}
