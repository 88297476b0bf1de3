#include "engine/fx/trail_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

/// The largest magnitude that the curve takes anywhere: a wrapped or held time reads a value between its keys. Each
/// piece between two keys is a cubic, largest at an end or where its slope is zero.
float LargestMagnitude(const Curve& curve) {
    const std::vector<Keyframe>& keys = curve.Keys();
    float largest = 0;
    for (const Keyframe& key : keys) largest = std::max(largest, std::abs(key.Value));
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& from = keys[i - 1];
        const Keyframe& to = keys[i];
        if (std::isinf(from.OutTangent) || std::isinf(to.InTangent)) continue;
        // Over t in [0, 1]: from + s m0 t + (3d - s (2 m0 + m1)) t^2 + (s (m0 + m1) - 2d) t^3.
        const double span = to.Time - from.Time;
        const double rise = to.Value - from.Value;
        const double m0 = from.OutTangent * span;
        const double m1 = to.InTangent * span;
        const double c1 = m0;
        const double c2 = 3 * rise - 2 * m0 - m1;
        const double c3 = m0 + m1 - 2 * rise;
        const auto at = [&](double t) { return std::abs(from.Value + ((c3 * t + c2) * t + c1) * t); };
        const auto consider = [&](double t) {
            if (t > 0 && t < 1) largest = std::max(largest, static_cast<float>(at(t)));
        };
        // The slope 3 c3 t^2 + 2 c2 t + c1 is zero here.
        if (c3 == 0) {
            if (c2 != 0) consider(-c1 / (2 * c2));
            continue;
        }
        const double discriminant = c2 * c2 - 3 * c3 * c1;
        if (discriminant < 0) continue;
        const double root = std::sqrt(discriminant);
        consider((-c2 + root) / (3 * c3));
        consider((-c2 - root) / (3 * c3));
    }
    // The curve's own evaluation rounds in floats.
    return largest * (1 + 1e-5f) + 1e-6f;
}

} // namespace

Vector3 TrailRenderer::GetPosition(int index) const {
    const std::span<const Point> points = LivePoints();
    return At(points, index).Position;
}

void TrailRenderer::SetEmitting(bool emitting) {
    m_Emitting = emitting;
    if (!emitting) return;
    SetLateUpdating(true);
    SetIdle(false);
}

void TrailRenderer::LateUpdate() {
    const double now = engine::Time::Elapsed();
    DropExpired(now);
    if (!m_Emitting) {
        if (m_First < m_Points.size()) return;
        SetLateUpdating(false);
        return SetIdle(true);
    }
    const Vector3 position = GetTransform()->Position();
    if (m_First == m_Points.size() || Distance(m_Points.back().Position, position) >= MinVertexDistance) {
        m_Points.push_back({position, now});
        KeepInBox(position);
    }
}

void TrailRenderer::DropExpired(double now) {
    for (; m_First < m_Points.size() && !(now - m_Points[m_First].Birth < Time); ++m_First) {
        // Only a point on the box's edge can shrink it.
        const Vector3 at = m_Points[m_First].Position;
        if (glm::any(glm::equal(at, m_BoxLow)) || glm::any(glm::equal(at, m_BoxHigh))) m_BoxStale = true;
    }
    if (m_First == m_Points.size()) {
        Clear();
    } else if (m_First * 2 >= m_Points.size()) {
        m_Points.erase(m_Points.begin(), m_Points.begin() + static_cast<ptrdiff_t>(m_First));
        m_First = 0;
    }
}

void TrailRenderer::KeepInBox(Vector3 position) {
    if (PositionCount() == 1) {
        m_BoxLow = m_BoxHigh = position;
        m_BoxStale = false;
        return;
    }
    m_BoxLow = glm::min(m_BoxLow, position);
    m_BoxHigh = glm::max(m_BoxHigh, position);
}

void TrailRenderer::RebuildBox() const {
    m_BoxStale = false;
    const std::span<const Point> points = LivePoints();
    if (points.empty()) return;
    m_BoxLow = m_BoxHigh = points.front().Position;
    for (const Point& point : points) {
        m_BoxLow = glm::min(m_BoxLow, point.Position);
        m_BoxHigh = glm::max(m_BoxHigh, point.Position);
    }
}

float TrailRenderer::WidestHalf() const {
    if (m_WidestHalf < 0 || m_WidestMultiplier != WidthMultiplier || m_WidestOfEdition != WidthCurve.KeysEdition()) {
        m_WidestOfEdition = WidthCurve.KeysEdition();
        m_WidestMultiplier = WidthMultiplier;
        m_WidestHalf = LargestMagnitude(WidthCurve) * std::abs(WidthMultiplier) / 2;
    }
    return m_WidestHalf;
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
    const std::span<const Point> points = LivePoints();
    for (const Point& point : points) m_Strip.push_back(StripPointAt(point.Position, now - point.Birth));
    const Vector3 head = GetTransform()->Position();
    if (m_Emitting && (points.empty() || points.back().Position != head)) m_Strip.push_back(StripPointAt(head, 0));
    AddStrip(camera, m_Strip, quads);
}

bool TrailRenderer::AddSpheres(Bounds& bounds) const {
    if (m_First == m_Points.size()) return false;
    if (m_BoxStale) RebuildBox();
    // The box of the centres, and the head where the ribbon ends while it emits, widened by the widest the ribbon
    // can be: the widths change with every point's age, and a box of each would visit every point in every frame.
    Vector3 low = m_BoxLow;
    Vector3 high = m_BoxHigh;
    if (m_Emitting) {
        const Vector3 head = GetTransform()->Position();
        low = glm::min(low, head);
        high = glm::max(high, head);
    }
    const Vector3 reach(WidestHalf());
    bounds = Bounds::FromMinMax(low - reach, high + reach);
    return true;
}

} // namespace engine

QUOR_REGISTER(engine::TrailRenderer) {
    QUOR_FIELDS(Time, MinVertexDistance, WidthCurve, WidthMultiplier, ColorGradient, m_Emitting);
}
