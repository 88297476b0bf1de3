#pragma once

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
    void Clear() { m_Points.clear(); }
    /// While false it keeps no new points, and the old ones run out. A trail that has stopped and run out costs a frame
    /// nothing: it leaves the late-update pass and the visibility test until it emits again.
    bool IsEmitting() const { return m_Emitting; }
    void SetEmitting(bool emitting);
    int PositionCount() const { return static_cast<int>(m_Points.size()); }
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

    std::vector<Point> m_Points;
    std::vector<StripPoint> m_Strip;
    bool m_Emitting = true;
};

} // namespace engine
