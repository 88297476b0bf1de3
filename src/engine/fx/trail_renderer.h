#pragma once

#include <cstdint>
#include <memory>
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
        m_Head = 0;
        m_Count = 0;
        m_Front = 0;
    }
    /// While false it keeps no new points, and the old ones run out. A trail that has stopped and run out costs a frame
    /// nothing: it leaves the late-update pass and the visibility test until it emits again.
    bool IsEmitting() const { return m_Emitting; }
    void SetEmitting(bool emitting);
    int PositionCount() const { return static_cast<int>(m_Count); }
    Vector3 GetPosition(int index) const;
    /// Its own bounds without a second virtual call; the visibility test, which asks them of every trail in every
    /// frame, calls no virtual function for them at all.
    bool TryGetBounds(Bounds& bounds) const final;

    /// The width along the age of the points. Its edition is read by the bounds, so it leads their fields.
    Curve WidthCurve = Curve::Constant(0, 1, 1);

private:
    /// A point, and while it is in the front run (see `m_Front`) the box of its centre and those of every newer point
    /// of that run.
    struct Point {
        Vector3 Position;
        double Birth = 0;
        Vector3 RunLow;
        Vector3 RunHigh;
    };

    // What the bounds read comes first, then what each late update reads, then what adding and dropping a point
    // reads, all side by side, so that a frame of a thousand trails touches few lines of memory: the points themselves
    // are read only when the oldest runs out or a picture is drawn.

    uint32_t m_Count = 0;
    bool m_Emitting = true;
    mutable float m_WidestHalf = -1;
    /// The multiplier and the width curve's edition that `m_WidestHalf` was worked out for.
    mutable float m_WidestMultiplier = 0;

public:
    float WidthMultiplier = 1;

private:
    mutable uint64_t m_WidestOfEdition = 0;
    /// `Transform::LatestPoseStamp` when the head was taken: while no transform at all has moved since, as between the
    /// late updates and the visibility test, the head stands without a walk up the parents.
    uint64_t m_HeadCheckedAt = ~uint64_t{0};
    /// Where the object stood at the last late update, and its transform's `PoseStamp` then (`m_HeadStamp`): the
    /// bounds and the picture take the head from here while the object has not moved since.
    Vector3 m_HeadAt{0};
    /// The box of the live points' centres, kept exactly as points come and go (see `m_Front`), so that the bounds
    /// read no point.
    Vector3 m_BoxLow{0};
    Vector3 m_BoxHigh{0};

    /// Its object's transform, kept while it is enabled, so that a late update reaches it without a visit to the
    /// renderer's own fields or the scene object.
    const Transform* m_Transform = nullptr;
    uint64_t m_HeadStamp = ~uint64_t{0};
    /// The oldest point's birth and the newest one's place, as the points hold them.
    double m_OldestBirth = 0;

public:
    /// Seconds that a point lasts.
    float Time = 5;
    float MinVertexDistance = 0.1f;

private:
    Vector3 m_Newest{0};
    /// The box of the centres is kept without visiting them all: the oldest `m_Front` points (the front run) each keep
    /// the box of the run from them on, and the newer ones are boxed together in `m_BackLow`/`m_BackHigh`. Dropping the
    /// oldest point leaves the next one's box for the front run; once the front run is used up, the points then live
    /// become the front run, each visited once.
    uint32_t m_Front = 0;
    /// The live points, oldest first, in a ring of `m_Mask` + 1 (a power of two, or none): the oldest is at `m_Head`.
    /// Adding a point and dropping the oldest move no other.
    uint32_t m_Mask = 0;
    uint32_t m_Head = 0;
    Vector3 m_BackLow{0};
    Vector3 m_BackHigh{0};
    std::unique_ptr<Point[]> m_Ring;

public:
    Gradient ColorGradient;

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    WalkBounds BoundsForWalk() const override;
    void BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) override;
    bool AddSpheres(Bounds& bounds) const override;
    /// The box of the ribbon; false while it has no point.
    bool TrailBounds(Bounds& bounds) const;
    /// The object's world position, kept as the head, worked out through the parent's points alone.
    Vector3 TakeHead();
    /// The object's world position.
    Vector3 Head() const;
    const Transform& Place() const { return m_Transform ? *m_Transform : FacingRenderer::Place(); }
    StripPoint StripPointAt(Vector3 position, double age) const;
    float WidthAt(double age) const;
    /// Half the widest that the ribbon can be at any age, worked out again only when the width changes.
    float WidestHalf() const;
    /// The live point of that age rank, the oldest first.
    const Point& PointAt(uint32_t index) const { return m_Ring[(m_Head + index) & m_Mask]; }
    Point& PointAt(uint32_t index) { return m_Ring[(m_Head + index) & m_Mask]; }
    void DropExpired(double now) {
        while (m_Count > 0 && !(now - m_OldestBirth < Time)) DropOldest();
    }
    void AddPoint(Vector3 position, double now);
    void DropOldest();
    void Grow();

    std::vector<StripPoint> m_Strip;
};

} // namespace engine
