#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/curve.h"
#include "engine/base/lanes.h"
#include "engine/fx/facing_renderer.h"

namespace engine {
namespace detail {

/// Two neighbouring places of the ring of points, in one line of memory: their centres and births, and while the
/// second is in the front run (see `TrailState`), the box of its centre and those of every newer point of that run.
/// Adding a point, or reading the oldest, touches one line; the box of the front run from the first place on is that
/// of its centre and the second's box, so half the lines keep the boxes of the front run.
struct alignas(64) TrailPair {
    Vector3 Position[2];
    double Birth[2] = {0, 0};
    Vector3 RunLow;
    Vector3 RunHigh;
};
static_assert(sizeof(TrailPair) == 64);

/// What a trail keeps of its points, in 64 bytes: what a late update reads to add and drop points. It fills the line
/// of memory right after the one that a frame reads of the renderer. The points themselves are read only when the
/// oldest runs out, when the box of the centres is not the one that the renderer kept, or when a picture is drawn.
///
/// The box of the centres is had without visiting the points: the oldest points (the front run, as many as the
/// renderer's `m_Front` says) have the box of the run from each of them on in their pair, and the newer ones are
/// boxed together in `BackLow`/`BackHigh`. Dropping the oldest point leaves the next one's box for the front run;
/// once the front run is used up, the points then live become the front run, each visited once.
struct TrailState {
    /// The live points, oldest first, in a ring of `Mask` + 1 places (a power of two, or none), two to a pair: the
    /// oldest is at `Oldest`. Adding a point and dropping the oldest move no other.
    TrailPair* Ring = nullptr;
    /// The oldest point's birth, as the points hold it.
    double OldestBirth = 0;
    uint32_t Count = 0;
    /// The oldest point's place in the ring.
    uint32_t Oldest = 0;
    uint32_t Mask = 0;
    /// The newest point's place, as the points hold it.
    Vector3 Newest{0};
    Vector3 BackLow{0};
    Vector3 BackHigh{0};

    TrailState() = default;
    TrailState(const TrailState&) = delete;
    TrailState& operator=(const TrailState&) = delete;
    ~TrailState() { delete[] Ring; }

    /// The points that a late update is likely to touch: the one after the oldest, which takes its place as it runs
    /// out, and the one that the next point takes.
    void PrefetchPoints() const;
    /// The place in the ring of the live point of that age rank, the oldest first.
    uint32_t PlaceOf(uint32_t index) const { return (Oldest + index) & Mask; }
    Vector3& PositionAt(uint32_t place) const { return Ring[place / 2].Position[place % 2]; }
    double& BirthAt(uint32_t place) const { return Ring[place / 2].Birth[place % 2]; }
    /// The box of the live points' centres, while there is one; it reads the oldest point's pair while there is a
    /// front run.
    void Box(uint32_t front, Float4& low, Float4& high) const;
    void Clear(uint32_t& front) {
        Oldest = 0;
        Count = 0;
        front = 0;
    }
    /// Whether any point ran out.
    bool DropExpired(double now, float time, uint32_t& front) {
        bool dropped = false;
        while (Count > 0 && !(now - OldestBirth < time)) {
            DropOldest(front);
            dropped = true;
        }
        return dropped;
    }
    void AddPoint(Vector3 position, double now, uint32_t& front);
    void DropOldest(uint32_t& front);
    void Grow(uint32_t& front);
};
static_assert(sizeof(TrailState) == 64);

} // namespace detail

/// Leaves a ribbon behind its object as it moves. A point is kept each time the object has moved `MinVertexDistance`
/// from the last one, and dropped `Time` seconds later; the ribbon ends at the object itself while it emits. Width and
/// colour go along the age of the points, from 0 at the object to 1 at `Time` seconds.
///
/// What a trail keeps of its points (their ring, their count, the newest) fills the line of memory after the one that
/// a frame reads of the renderer, its settings and the box of the ribbon's centres and head that the late update leaves
/// there for the bounds: the visibility test reads the first line alone, a late update the two of them.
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

    /// The late update of every enabled trail that emits or still has points, in one pass over a list of them. The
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
    /// How many of the oldest points are the front run (see `detail::TrailState`), kept here rather than with the
    /// points so that those are one line of memory.
    uint32_t m_Front = 0;
    bool m_Emitting = true;
    /// What `m_ReachLow`/`m_ReachHigh` hold, as `ReachFlags`: whether anything is kept, whether the head is in it
    /// (the trail emitted), and whether it is the box of the centres alone (no head, or the head was the newest
    /// point). A kept head stands only while no transform has moved since that late update; clearing the points or
    /// leaving the pass lets the whole go.
    uint8_t m_Reach = 0;
    /// The trail had points at that late update.
    bool m_ReachAny = false;

    /// What it keeps of its points, in the line after the one above.
    detail::TrailState m_State;

    /// True from `OnEnable` to `OnDisable`: a trail that starts to emit then joins the pass.
    bool m_On = false;

public:
    Gradient ColorGradient;

private:
    using State = detail::TrailState;

    void OnEnable() override;
    void OnDisable() override;
    WalkBounds BoundsForWalk() const override;
    void OnVisibilityChanged(bool) final {}
    void BuildQuads(const Camera& camera, std::vector<DrawVertex>& quads) override;
    bool AddSpheres(Bounds& bounds) const override;
    /// Where the line that a frame reads begins: the width curve's edition.
    const void* FrameLine() const;
    /// One trail's late update; false when it has left the pass, and another trail has taken its place there.
    bool StepLate(const Transform& place, double now);
    void JoinPass();
    void LeavePass();
    /// The box of the ribbon; false while it has no point.
    bool TrailBounds(BoxLanes& box) const;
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
