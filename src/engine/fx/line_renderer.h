#pragma once

#include <vector>

#include "engine/base/curve.h"
#include "engine/fx/facing_renderer.h"

namespace engine {

/// A ribbon through a list of points, in world space or in its object's. Width and colour go along the line, from 0
/// at the first point to 1 at the last.
class LineRenderer : public FacingRenderer {
    QUOR_TYPE(LineRenderer);

public:
    int PositionCount() const { return static_cast<int>(m_Positions.size()); }
    /// New points are at the origin.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    const std::vector<Vector3>& GetPositions() const { return m_Positions; }
    void SetPositions(std::vector<Vector3> positions) { m_Positions = std::move(positions); }

    bool UseWorldSpace = true;
    /// Joins the last point to the first.
    bool Loop = false;
    Curve WidthCurve = Curve::Constant(0, 1, 1);
    float WidthMultiplier = 1;
    Gradient ColorGradient;

private:
    void BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) override;
    bool AddSpheres(Bounds& bounds) const override;

    std::vector<Vector3> m_Positions;
    std::vector<StripPoint> m_Strip;
};

} // namespace engine
