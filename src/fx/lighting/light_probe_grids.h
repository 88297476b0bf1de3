#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/scene/behaviour.h"

namespace engine {
class LightProbeGroup;
}

/// Generates the points of a probe group for the content tools; it does nothing while the game runs.
class LightProbeGrid : public engine::Behaviour {
    QUOR_TYPE(LightProbeGrid);

public:
    const Ref<engine::LightProbeGroup>& TargetProbeGroup() const { return m_TargetProbeGroup; }
    /// False, with an error, without a target group.
    bool Validate() const;
    /// Brings the authored values into range, as the editor does after each change.
    virtual void OnValidate() {}
    std::vector<Vector3> GetWorldProbePositions() const;
    virtual std::vector<Vector3> GetLocalProbePositions() = 0;

protected:
    Ref<engine::LightProbeGroup> m_TargetProbeGroup;
    float m_GizmoRadius = 0.2f;
    Color m_GizmoColor{1, 0.5f, 0, 1};
};

/// A box lattice from the origin to `m_Size`, corners included.
class LightProbeCuboidGrid : public LightProbeGrid {
    QUOR_TYPE(LightProbeCuboidGrid);

public:
    void OnValidate() override;
    /// y outermost, then x, then z.
    std::vector<Vector3> GetLocalProbePositions() override;

private:
    Vector3 m_Size{1};
    glm::ivec3 m_Slices{2};
};

/// Triangular lattices stacked in levels, as a filled disc, or as concentric circles when it has an inner radius.
class LightProbeTetrahedralGrid : public LightProbeGrid {
    QUOR_TYPE(LightProbeTetrahedralGrid);

public:
    static constexpr float MIN_SIDE = 0.05f;
    static constexpr float MIN_HEIGHT = 0.05f;
    static constexpr float MIN_INNER_RADIUS = 0.1f;
    static constexpr int MIN_ITERATIONS = 4;

    /// An equilateral triangle of side `Side`.
    struct TriangleProps {
        explicit TriangleProps(float side = 1);
        float Side;
        float HalfSide;
        float Height;
        float InscribedCircleRadius;
        float CircumscribedCircleRadius;
    };

    void OnValidate() override;
    std::vector<Vector3> GetLocalProbePositions() override;

private:
    /// Triangles per level of a disc of that radius.
    static int CalculateCylinderIterations(const TriangleProps& props, float radius);
    /// Keeps a point strictly inside the radius around the level's axis point.
    static void AttemptAdding(Vector3 point, Vector3 axis, float radius, std::vector<Vector3>& positions);
    void GenerateCylinder(const TriangleProps& props, float radius, float height, uint32_t levels,
                          std::vector<Vector3>& positions) const;
    void GenerateRing(const TriangleProps& props, float radius, float innerRadius, float height, uint32_t levels,
                      std::vector<Vector3>& positions) const;

    float m_Side = 1;
    float m_Radius = 5;
    float m_InnerRadius = 0.1f;
    float m_Height = 2;
    uint32_t m_Levels = 3;
    TriangleProps m_TriangleProps;
};
