#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/curve.h"
#include "engine/fx/facing_renderer.h"

namespace engine {
namespace detail {
struct TrailState;
}

/// Leaves a ribbon behind its object as it moves. A point is kept each time the object has moved `MinVertexDistance`
/// from the last one, and dropped `Time` seconds later; the ribbon ends at the object itself while it emits. Width and
/// colour go along the age of the points, from 0 at the object to 1 at `Time` seconds.
///
/// What a trail keeps of its points (their ring, their count, the newest) lies in a record of its own in one table of
/// all trails, apart from the renderer: a frame reads one line of the renderer, its settings and the box of the
/// ribbon's centres and head that the late update leaves there for the bounds.
class TrailRenderer : public FacingRenderer {
    QUOR_TYPE(TrailRenderer);

public:
    TrailRenderer();
    ~TrailRenderer() override;
    TrailRenderer(const TrailRenderer&) = delete;
    TrailRenderer& operator=(const TrailRenderer&) = delete;

    /// Drops every point, as after a jump to another place.
    void Clear();
    /// While false it keeps no new points, and the old ones run out. A trail that has stopped and run out costs a frame
    /// nothing: it leaves the trails' late update and the visibility test until it emits again.
    bool IsEmitting() const { return m_Emitting; }
    void SetEmitting(bool emitting);
    int PositionCount() const;
    Vector3 GetPosition(int index) const;
    /// Its own bounds without a second virtual call; the visibility test, which asks them of every trail in every
    /// frame, calls no virtual function for them at all.
    bool TryGetBounds(Bounds& bounds) const final;

    /// The late update of every enabled trail that emits or still has points, in one pass over their records. The
    /// frame runs it after the behaviours' own late updates, so a trail's head is where its object was left.
    static void LateUpdateAll();

    /// What each late update and the bounds read of the renderer starts a line of memory in its block: the width
    /// curve's edition, which is the last thing in it, then the settings and what the bounds keep.
    static constexpr size_t InlineLineStart();

    // The line that a frame reads of each trail, in this order: the curve's edition, the three settings, the width
    // curve's largest magnitude for that edition, the box that the last late update left for the bounds, the length
    // of the front run of points and the switches. The visibility test reads this line and nothing else of a trail.

    /// The width along the age of the points.
    alignas(16) Curve WidthCurve = Curve::Constant(0, 1, 1);
    float WidthMultiplier = 1;
    /// Seconds that a point lasts.
    float Time = 5;
    float MinVertexDistance = 0.1f;

private:
    /// The largest magnitude of the width curve, for the curve's keys of that edition (`Curve::KeysEdition`).
    mutable float m_WidestOfCurve = 0;
    mutable uint64_t m_WidestOfEdition = ~uint64_t{0};
    /// The box of the points' centres and the head, as the last late update left them (`m_Reach`).
    Vector3 m_ReachLow{0};
    Vector3 m_ReachHigh{0};
    /// How many of the oldest points are the front run (see `detail::TrailState`), kept here rather than in the record
    /// so that the record is one line of memory.
    uint32_t m_Front = 0;
    bool m_Emitting = true;
    /// What `m_ReachLow`/`m_ReachHigh` hold, as `ReachFlags`: whether anything is kept, whether the head is in it
    /// (the trail emitted), and whether it is the box of the centres alone (no head, or the head was the newest
    /// point). A kept head stands only while no transform has moved since that late update; clearing the points or
    /// leaving the pass lets the whole go.
    uint8_t m_Reach = 0;
    /// The trail had points at that late update.
    bool m_ReachAny = false;

    /// Its record in the table of trails, which lives as long as the renderer.
    uint32_t m_Slot = 0;
    /// True from `OnEnable` to `OnDisable`: a trail that starts to emit then joins the pass.
    bool m_On = false;

public:
    Gradient ColorGradient;

private:
    using State = detail::TrailState;

    void OnEnable() override;
    void OnDisable() override;
    WalkBounds BoundsForWalk() const override;
    void BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) override;
    bool AddSpheres(Bounds& bounds) const override;
    State& Kept() const;
    /// Where the line that a frame reads begins: the width curve's edition.
    const void* FrameLine() const;
    /// One trail's late update; false when it has left the pass, and another trail has taken its place there.
    bool StepLate(State& state, const Transform& place, double now);
    void JoinPass();
    void LeavePass();
    /// The box of the ribbon; false while it has no point.
    bool TrailBounds(Bounds& bounds) const;
    /// Keeps the box of the centres, with the head while it emits, for the bounds until something moves; `dropped`
    /// says that points ran out in this late update, `added` that the head became the newest point.
    void KeepReach(const State& state, bool dropped, bool added, Vector3 head);
    void LetReachGo() { m_Reach = 0; }
    /// The kept box holds the head of the last late update, and it stands.
    bool ReachHeadStands() const;
    /// The object's world position.
    Vector3 Head(const State& state) const;
    StripPoint StripPointAt(Vector3 position, double age) const;
    float WidthAt(double age) const;
    /// Half the widest that the ribbon can be at any age; the width curve's part of it is worked out again only when
    /// the curve changes.
    float WidestHalf() const;

    /// Its place in the pass of the late updates, -1 while it is out of it.
    int32_t m_PassSlot = -1;
    std::vector<StripPoint> m_Strip;
};

constexpr size_t TrailRenderer::InlineLineStart() {
    return offsetof(TrailRenderer, WidthCurve) + sizeof(Curve) - sizeof(uint64_t);
}

} // namespace engine
