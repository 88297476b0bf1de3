#pragma once

#include <span>
#include <vector>

#include "engine/base/curve.h"
#include "engine/fx/facing_renderer.h"

namespace engine {

/// Leaves a ribbon behind its object as it moves. A point is kept each time the object has moved `MinVertexDistance`
/// from the last one, and dropped `Time` seconds later; the ribbon ends at the object itself while it emits. Width and
/// colour go along the age of the points, from 0 at the object to 1 at `Time` seconds.
class TrailRenderer : public FacingRenderer {
    QUOR_TYPE(TrailRenderer);

public:
    /// Drops every point, as after a jump to another place.
    void Clear() {
        m_Points.clear();
        m_First = 0;
    }
    /// While false it keeps no new points, and the old ones run out. A trail that has stopped and run out costs a frame
    /// nothing: it leaves the late-update pass and the visibility test until it emits again.
    bool IsEmitting() const { return m_Emitting; }
    void SetEmitting(bool emitting);
    int PositionCount() const { return static_cast<int>(m_Points.size() - m_First); }
    Vector3 GetPosition(int index) const;

    /// Seconds that a point lasts.
    float Time = 5;
    float MinVertexDistance = 0.1f;
    Curve WidthCurve = Curve::Constant(0, 1, 1);
    float WidthMultiplier = 1;
    Gradient ColorGradient;

private:
    struct Point {
        Vector3 Position;
        double Birth = 0;
    };

    void LateUpdate() override;
    void BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) override;
    bool AddSpheres(Bounds& bounds) const override;
    StripPoint StripPointAt(Vector3 position, double age) const;
    float WidthAt(double age) const;
    /// Half the widest that the ribbon can be at any age, worked out again only when the width changes.
    float WidestHalf() const;
    std::span<const Point> LivePoints() const { return std::span(m_Points).subspan(m_First); }
    void DropExpired(double now);
    void KeepInBox(Vector3 position);
    void RebuildBox() const;

    /// The points from `m_First` on are live; those before it have run out, and are removed in one go once they are
    /// half the list, so that dropping the oldest point moves no other.
    std::vector<Point> m_Points;
    size_t m_First = 0;
    std::vector<StripPoint> m_Strip;
    /// The box of the live points' centres, widened as points are added. Dropping a point on its edge marks it stale,
    /// and bounds then build it again from the points, as they are asked at most once a frame.
    mutable Vector3 m_BoxLow{0};
    mutable Vector3 m_BoxHigh{0};
    mutable bool m_BoxStale = false;
    /// The width curve's edition and the multiplier that `m_WidestHalf` was worked out for.
    mutable uint64_t m_WidestOfEdition = 0;
    mutable float m_WidestMultiplier = 0;
    mutable float m_WidestHalf = -1;
    bool m_Emitting = true;
};

} // namespace engine
