#include "engine/fx/trail_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/containers.h"
#include "engine/base/lanes.h"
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
    if (index < 0 || static_cast<uint32_t>(index) >= m_Count) detail::ThrowIndexOutOfRange(index, m_Count);
    return PointAt(static_cast<uint32_t>(index)).Position;
}

void TrailRenderer::SetEmitting(bool emitting) {
    m_Emitting = emitting;
    if (!emitting) return;
    SetLateUpdating(true);
    SetIdle(false);
}

void TrailRenderer::OnEnable() {
    m_Transform = GetTransform().Get();
    FacingRenderer::OnEnable();
}

void TrailRenderer::OnDisable() {
    FacingRenderer::OnDisable();
    m_Transform = nullptr;
}

void TrailRenderer::LateUpdate() {
    const double now = engine::Time::Elapsed();
    DropExpired(now);
    if (!m_Emitting) {
        if (m_Count > 0) return;
        SetLateUpdating(false);
        return SetIdle(true);
    }
    const Vector3 position = TakeHead();
    if (m_Count == 0 || Distance(m_Newest, position) >= MinVertexDistance) AddPoint(position, now);
}

Vector3 TrailRenderer::TakeHead() {
    // A shot's trail hangs behind a freshly moved shot: reading the kept world pose would bring the whole pose of
    // every transform above it up to date, where the position needs only the parent's points. Away from its parent's
    // origin the kept position is made of this very product, so the head is the same to the bit; a root's is its local
    // position either way.
    const Transform& transform = Place();
    if (transform.LocalPosition() != Vector3(0.0f)) {
        m_HeadAt = transform.PositionFromParents(m_HeadStamp);
    } else {
        m_HeadAt = transform.Position();
        m_HeadStamp = transform.PoseStamp();
    }
    m_HeadCheckedAt = Transform::LatestPoseStamp();
    return m_HeadAt;
}

Vector3 TrailRenderer::Head() const {
    if (Transform::LatestPoseStamp() == m_HeadCheckedAt) return m_HeadAt;
    const Transform& transform = Place();
    return transform.PoseStamp() == m_HeadStamp ? m_HeadAt : transform.Position();
}

void TrailRenderer::DropOldest() {
    if (m_Front == 0) {
        // The front run is used up: the points live now become it, each boxed with those newer than it.
        Vector3 low = PointAt(m_Count - 1).Position;
        Vector3 high = low;
        for (uint32_t i = m_Count; i-- > 0;) {
            Point& point = PointAt(i);
            low = glm::min(low, point.Position);
            high = glm::max(high, point.Position);
            point.RunLow = low;
            point.RunHigh = high;
        }
        m_Front = m_Count;
    }
    m_Head = (m_Head + 1) & m_Mask;
    --m_Count;
    --m_Front;
    if (m_Count == 0) return;
    const Point& oldest = PointAt(0);
    m_OldestBirth = oldest.Birth;
    if (m_Front == 0) {
        m_BoxLow = m_BackLow;
        m_BoxHigh = m_BackHigh;
    } else if (m_Count > m_Front) {
        m_BoxLow = glm::min(oldest.RunLow, m_BackLow);
        m_BoxHigh = glm::max(oldest.RunHigh, m_BackHigh);
    } else {
        m_BoxLow = oldest.RunLow;
        m_BoxHigh = oldest.RunHigh;
    }
}

void TrailRenderer::AddPoint(Vector3 position, double now) {
    if (!m_Ring || m_Count > m_Mask) Grow();
    Point& point = PointAt(m_Count);
    point.Position = position;
    point.Birth = now;
    m_Newest = position;
    if (m_Count == 0) m_OldestBirth = now;
    if (m_Count == m_Front) {
        m_BackLow = m_BackHigh = position;
    } else {
        m_BackLow = glm::min(m_BackLow, position);
        m_BackHigh = glm::max(m_BackHigh, position);
    }
    if (m_Count == 0) {
        m_BoxLow = m_BoxHigh = position;
    } else {
        m_BoxLow = glm::min(m_BoxLow, position);
        m_BoxHigh = glm::max(m_BoxHigh, position);
    }
    ++m_Count;
}

void TrailRenderer::Grow() {
    const uint32_t size = m_Ring ? (m_Mask + 1) * 2 : 8;
    auto grown = std::make_unique<Point[]>(size);
    for (uint32_t i = 0; i < m_Count; ++i) grown[i] = PointAt(i);
    m_Ring = std::move(grown);
    m_Mask = size - 1;
    m_Head = 0;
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
    for (uint32_t i = 0; i < m_Count; ++i) {
        const Point& point = PointAt(i);
        m_Strip.push_back(StripPointAt(point.Position, now - point.Birth));
    }
    const Vector3 head = Head();
    if (m_Emitting && (m_Count == 0 || m_Newest != head)) m_Strip.push_back(StripPointAt(head, 0));
    AddStrip(camera, m_Strip, quads);
}

bool TrailRenderer::TryGetBounds(Bounds& bounds) const {
    bounds = {};
    return TrailBounds(bounds);
}

Renderer::WalkBounds TrailRenderer::BoundsForWalk() const {
    return {[](const Renderer& renderer, const Transform&, Bounds& bounds) {
                bounds = {};
                return static_cast<const TrailRenderer&>(renderer).TrailBounds(bounds);
            },
            &m_Count};
}

bool TrailRenderer::AddSpheres(Bounds& bounds) const {
    return TrailBounds(bounds);
}

bool TrailRenderer::TrailBounds(Bounds& bounds) const {
    if (m_Count == 0) return false;
    // The box of the centres, and the head where the ribbon ends while it emits, widened by the widest the ribbon
    // can be: the widths change with every point's age, and a box of each would visit every point in every frame.
    // The three axes go side by side, each with glm's steps.
    Float4 low = Lanes(m_BoxLow);
    Float4 high = Lanes(m_BoxHigh);
    if (m_Emitting) {
        const Float4 head = Lanes(Head());
        low = Min(low, head);
        high = Max(high, head);
    }
    const Float4 reach = Splat(WidestHalf());
    const Float4 min = low - reach;
    const Float4 max = high + reach;
    const Float4 sum = min + max;
    const Float4 size = max - min;
    bounds.Center = ToVector3(sum * Splat(0.5f));
    bounds.Extents = ToVector3(size * Splat(0.5f));
    return true;
}

} // namespace engine

QUOR_REGISTER(engine::TrailRenderer) {
    QUOR_FIELDS(Time, MinVertexDistance, WidthCurve, WidthMultiplier, ColorGradient, m_Emitting);
}
