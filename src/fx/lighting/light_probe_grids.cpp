/*
 * Computes probe positions in the grid's local space, either as a box lattice or as stacked
 * triangular levels, and maps them to world space through the transform. The generators count on
 * values that `OnValidate` has brought into range, since they divide by slice counts and radii.
 * For the levelled grid the inner radius picks the shape: below `MIN_INNER_RADIUS` a filled disc,
 * otherwise concentric circles.
 */
#include "fx/lighting/light_probe_grids.h"

#include <cmath>
#include <numbers>

#include "core/logging/debug_util.h"
#include "engine/gfx/reflection_probe.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(LightProbeGrid) {
    type.Abstract();
    QUOR_FIELDS(m_TargetProbeGroup, m_GizmoRadius, m_GizmoColor);
}
QUOR_REGISTER(LightProbeCuboidGrid) {
    QUOR_FIELDS(m_Size, m_Slices);
}
QUOR_REGISTER(LightProbeTetrahedralGrid) {
    QUOR_FIELDS(m_Side, m_Radius, m_InnerRadius, m_Height, m_Levels);
}

namespace {

constexpr float Sqrt3 = 1.7320508f;

// Spreads the levels evenly from 0 to `height`, both ends included: 3 levels over a height of 2
// lie at 0, 1 and 2. A single level lies at 0, which also avoids a division by zero.
float LevelHeight(uint32_t level, uint32_t levels, float height) {
    return levels > 1 ? static_cast<float>(level) / static_cast<float>(levels - 1) * height : 0.0f;
}

} // namespace

bool LightProbeGrid::Validate() const {
    if (m_TargetProbeGroup) return true;
    Core::DebugUtil::Error(Format("{0} does not have a Target Probe Group assigned", GetSceneObject()->Name()));
    return false;
}

std::vector<Vector3> LightProbeGrid::GetWorldProbePositions() const {
    // The cast is needed because generating is not const: the tetrahedral grid refreshes its
    // `m_TriangleProps` on the way, so this const method can still change the object.
    std::vector<Vector3> positions = const_cast<LightProbeGrid*>(this)->GetLocalProbePositions();
    for (Vector3& position : positions) position = GetTransform()->TransformPoint(position);
    return positions;
}

void LightProbeCuboidGrid::OnValidate() {
    for (int axis = 0; axis < 3; ++axis) {
        m_Size[axis] = std::max(m_Size[axis], 0.0f);
        // Two slices are the least that `GetLocalProbePositions` can take, as it divides by the
        // slice count less one.
        if (m_Slices[axis] <= 1) m_Slices[axis] = 2;
    }
}

std::vector<Vector3> LightProbeCuboidGrid::GetLocalProbePositions() {
    std::vector<Vector3> positions;
    const auto at = [this](int axis, int index) {
        return m_Size[axis] * static_cast<float>(index) / static_cast<float>(m_Slices[axis] - 1);
    };
    for (int y = 0; y < m_Slices.y; ++y) {
        for (int x = 0; x < m_Slices.x; ++x) {
            for (int z = 0; z < m_Slices.z; ++z) positions.emplace_back(at(0, x), at(1, y), at(2, z));
        }
    }
    return positions;
}

LightProbeTetrahedralGrid::TriangleProps::TriangleProps(float side)
    : Side(side),
      HalfSide(side / 2),
      Height(side * Sqrt3 / 2),
      InscribedCircleRadius(side * Sqrt3 / 6),
      CircumscribedCircleRadius(side * Sqrt3 / 2 * 2 / 3) {}

void LightProbeTetrahedralGrid::OnValidate() {
    m_Side = std::max(MIN_SIDE, m_Side);
    m_Height = std::max(MIN_HEIGHT, m_Height);
    if (m_InnerRadius < MIN_INNER_RADIUS) {
        // The first triangle of an even level has its corners exactly at the circumscribed radius,
        // and `AttemptAdding` wants them strictly inside, so the disc must be slightly larger than
        // that.
        m_Radius = std::max(TriangleProps(m_Side).CircumscribedCircleRadius + 0.01f, m_Radius);
    } else {
        m_Radius = std::max(MIN_INNER_RADIUS, m_Radius);
        m_InnerRadius = std::min(m_Radius, m_InnerRadius);
    }
}

std::vector<Vector3> LightProbeTetrahedralGrid::GetLocalProbePositions() {
    std::vector<Vector3> positions;
    m_TriangleProps = TriangleProps(m_Side);
    if (m_InnerRadius < MIN_INNER_RADIUS) {
        GenerateCylinder(m_TriangleProps, m_Radius, m_Height, m_Levels, positions);
    } else {
        GenerateRing(m_TriangleProps, m_Radius, m_InnerRadius, m_Height, m_Levels, positions);
    }
    return positions;
}

int LightProbeTetrahedralGrid::CalculateCylinderIterations(const TriangleProps& props, float radius) {
    // The sides of successive triangles lie one triangle height further out, starting at the
    // inscribed radius on even levels and at the axis on odd ones. This count goes far enough for
    // both: side 1 and radius 5 give ceil(6.44) = 7.
    return std::max(0,
                    static_cast<int>(std::ceil((props.Height + radius - props.InscribedCircleRadius) / props.Height)));
}

void LightProbeTetrahedralGrid::AttemptAdding(Vector3 point, Vector3 axis, float radius,
                                              std::vector<Vector3>& positions) {
    if (engine::SqrMagnitude(point - axis) < radius * radius) positions.push_back(point);
}

void LightProbeTetrahedralGrid::GenerateCylinder(const TriangleProps& props, float radius, float height,
                                                 uint32_t levels, std::vector<Vector3>& positions) const {
    const int count = CalculateCylinderIterations(props, radius);
    for (uint32_t level = 0; level < levels; ++level) {
        const float y = LevelHeight(level, levels, height);
        const bool even = level % 2 == 0;
        const Vector3 axis{0, y, 0};
        const auto attemptAdding = [&](Vector3 point) { AttemptAdding(point, axis, radius, positions); };
        for (int j = 0; j < count; ++j) {
            // Each step draws the outline of a larger triangle around the axis, `f` sides long: 1,
            // 4, 7 on even levels and 0, 3, 6 on odd ones. Odd levels thus have a point on the
            // axis, above the middle of the first even triangle, which staggers neighbouring
            // levels.
            const float f = static_cast<float>(even ? 1 + 3 * j : 3 * j);
            const int segments = even ? 3 * j + 1 : 3 * j;
            const Vector3 v1{props.CircumscribedCircleRadius * f, y, 0};
            const Vector3 v2{-props.InscribedCircleRadius * f, y, -props.HalfSide * f};
            const Vector3 v3{-props.InscribedCircleRadius * f, y, props.HalfSide * f};
            attemptAdding(v1);
            attemptAdding(v2);
            attemptAdding(v3);
            // Starts at 1 because the corners were added above; the edges are divided into pieces
            // one `Side` long.
            for (int k = 1; k < segments; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(segments);
                attemptAdding(v2 + (v1 - v2) * t);
                attemptAdding(v1 + (v3 - v1) * t);
                attemptAdding(v3 + (v2 - v3) * t);
            }
        }
    }
}

void LightProbeTetrahedralGrid::GenerateRing(const TriangleProps& props, float radius, float innerRadius, float height,
                                             uint32_t levels, std::vector<Vector3>& positions) const {
    constexpr float Tau = 2 * std::numbers::pi_v<float>;
    // The angle between two points one side apart on the outer circle, which bounds how many fit
    // there: side 1 and radius 5 give about 0.2 radians, so `most` is 31.
    const float step = std::clamp(2 * std::asin(props.Side / (2 * radius)), 0.01f, Tau);
    const auto most = static_cast<float>(std::floor(Tau / step));
    const int circles = std::max(static_cast<int>(std::ceil((radius - innerRadius) / props.Height)), 0);
    for (uint32_t level = 0; level < levels; ++level) {
        const float y = LevelHeight(level, levels, height);
        for (int j = 0; j < circles; ++j) {
            const float t = circles == 1 ? 1.0f : static_cast<float>(j) / static_cast<float>(circles - 1);
            const float d = innerRadius + (radius - innerRadius) * t;
            // The number of points grows linearly from 4 at a distance of 0.1 to `most` at the
            // outer radius. With radius 5 and `most` 31, a circle at 2.06 has a share of 0.4 and
            // gets ceil(14.8) = 15.
            const float share = std::clamp((d - 0.1f) / (radius - 0.1f), 0.0f, 1.0f);
            const int n = static_cast<int>(std::ceil(4 + (most - 4) * share));
            // Odd levels and odd circles are each turned by half a step against their neighbours.
            // Where both apply, the whole step lands on the same angles as no turn.
            const float turn = (level % 2 == 1 ? 0.5f : 0.0f) + (j % 2 == 1 ? 0.5f : 0.0f);
            for (int k = 0; k < n; ++k) {
                const float angle = (turn + static_cast<float>(k)) * Tau / static_cast<float>(n);
                positions.emplace_back(d * std::cos(angle), y, -d * std::sin(angle));
            }
        }
    }
}
