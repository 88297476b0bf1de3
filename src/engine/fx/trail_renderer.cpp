#include "engine/fx/trail_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "engine/base/containers.h"
#include "engine/base/lanes.h"
#include "engine/base/prefetch.h"
#include "engine/reflect/register.h"
#include "engine/scene/frame_loop.h"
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

/// The trails that the late update visits, in the order they joined, with their objects' transforms; the last takes
/// the place of one that leaves.
struct Passing {
    TrailRenderer* Trail;
    const Transform* Place;
};

/// `Transform::LatestPoseStamp` at the last pass of the late updates: the head in a renderer's kept box stands while
/// it is the latest still.
uint64_t g_PassStamp = ~uint64_t{0};

/// What a renderer's kept box holds (`TrailRenderer::m_Reach`).
enum ReachFlags : uint8_t { ReachKept = 1, ReachHasHead = 2, ReachIsBox = 4 };

std::vector<Passing>& Pass() {
    static auto& pass = []() -> std::vector<Passing>& {
        auto& made = *new std::vector<Passing>;
        made.reserve(1024);
        return made;
    }();
    return pass;
}

} // namespace

TrailRenderer::TrailRenderer() {
    // The curve's edition and what follows it up to the switches: the one line that a frame reads of the renderer.
    static_assert(InlineLineStart() % 16 == 0);
    static_assert(offsetof(TrailRenderer, m_ReachAny) + 1 - InlineLineStart() <= 64);
    // What a late update reads of the points fills the next line.
    static_assert(offsetof(TrailRenderer, m_State) == InlineLineStart() + 64);
}

const void* TrailRenderer::FrameLine() const {
    return reinterpret_cast<const std::byte*>(this) + InlineLineStart();
}

TrailRenderer::~TrailRenderer() {
    LeavePass();
}

void TrailRenderer::Clear() {
    m_State.Clear(m_Front);
    LetReachGo();
}

int TrailRenderer::PositionCount() const {
    return static_cast<int>(m_State.Count);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    const State& state = m_State;
    if (index < 0 || static_cast<uint32_t>(index) >= state.Count) detail::ThrowIndexOutOfRange(index, state.Count);
    return state.PositionAt(state.PlaceOf(static_cast<uint32_t>(index)));
}

void TrailRenderer::SetEmitting(bool emitting) {
    // The kept box says whether it holds the head, so it needs no word of the switch.
    m_Emitting = emitting;
    if (!emitting) return;
    SetIdle(false);
    if (m_On) JoinPass();
}

void TrailRenderer::OnEnable() {
    m_On = true;
    FacingRenderer::OnEnable();
    // An idle trail, which stopped and ran out, waits for `SetEmitting` to join again.
    if (!ShowsNothing()) JoinPass();
}

void TrailRenderer::OnDisable() {
    LeavePass();
    FacingRenderer::OnDisable();
    m_On = false;
}

void TrailRenderer::JoinPass() {
    if (m_PassSlot >= 0) return;
    LetReachGo();
    std::vector<Passing>& pass = Pass();
    m_PassSlot = static_cast<int32_t>(pass.size());
    pass.push_back({this, &Place()});
}

void TrailRenderer::LeavePass() {
    const int32_t slot = std::exchange(m_PassSlot, -1);
    if (slot < 0) return;
    LetReachGo();
    std::vector<Passing>& pass = Pass();
    if (static_cast<size_t>(slot) + 1 < pass.size()) {
        pass[static_cast<size_t>(slot)] = pass.back();
        pass[static_cast<size_t>(slot)].Trail->m_PassSlot = slot;
    }
    pass.pop_back();
}

void TrailRenderer::LateUpdateAll() {
    std::vector<Passing>& pass = Pass();
    if (pass.empty()) return;
    const double now = engine::Time::Elapsed();
    // The pass moves no transform, so the latest stamp stands throughout.
    g_PassStamp = Transform::LatestPoseStamp();
    // Ahead of the pass: the renderers' two lines and the transforms; nearer, the points that the kept states name
    // and the transforms above, once those are in.
    constexpr size_t Ahead = 8;
    constexpr size_t Near = 4;
    for (size_t i = 0; i < pass.size();) {
        if (i + Ahead < pass.size()) {
            const Passing& ahead = pass[i + Ahead];
            Prefetch(ahead.Trail->FrameLine());
            Prefetch(&ahead.Trail->m_State);
            Prefetch(ahead.Place->ChainFields());
        }
        if (i + Near < pass.size()) {
            const Passing& near = pass[i + Near];
            near.Trail->m_State.PrefetchPoints();
            // A trail away from its parent's origin reads the parent's chain too (a shot's trail, its shot's).
            Prefetch(near.Place->AboveChainFields());
        }
        const Passing& at = pass[i];
        if (at.Trail->StepLate(*at.Place, now)) ++i;
    }
}

bool TrailRenderer::StepLate(const Transform& transform, double now) {
    State& state = m_State;
    const bool dropped = state.DropExpired(now, Time, m_Front);
    if (!m_Emitting) {
        if (state.Count > 0) {
            KeepReach(state, dropped, false, Vector3(0.0f));
            return true;
        }
        LeavePass();
        SetIdle(true);
        return false;
    }
    // A shot's trail hangs behind a freshly moved shot: reading the kept world pose would bring the whole pose of
    // every transform above it up to date, where the position needs only the parent's points. Away from its parent's
    // origin the kept position is made of this very product, so the head is the same to the bit; a root's is its local
    // position either way.
    Vector3 head;
    if (transform.LocalPosition() != Vector3(0.0f)) {
        uint64_t stamp = 0;
        head = transform.PositionFromParents(stamp);
    } else {
        head = transform.Position();
    }
    const bool added = state.Count == 0 || Distance(state.Newest, head) >= MinVertexDistance;
    if (added) state.AddPoint(head, now, m_Front);
    KeepReach(state, dropped, added, head);
    return true;
}

void TrailRenderer::KeepReach(const State& state, bool dropped, bool added, Vector3 head) {
    const uint8_t was = m_Reach;
    const bool had = m_ReachAny;
    m_ReachAny = state.Count > 0;
    m_Reach = static_cast<uint8_t>(ReachKept | ReachIsBox | (m_Emitting ? ReachHasHead : 0));
    if (!m_ReachAny) return;
    // The box of the centres: while none ran out and the kept box was that box, it is that box and the new point,
    // without a visit to the points.
    Float4 low;
    Float4 high;
    if (!dropped && had && (was & (ReachKept | ReachIsBox)) == (ReachKept | ReachIsBox)) {
        low = Lanes(m_ReachLow);
        high = Lanes(m_ReachHigh);
        if (added) {
            low = Min(low, Lanes(head));
            high = Max(high, Lanes(head));
        }
    } else {
        state.Box(m_Front, low, high);
    }
    // A head that became the newest point is in the box already.
    if (m_Emitting && !added) {
        low = Min(low, Lanes(head));
        high = Max(high, Lanes(head));
        m_Reach = static_cast<uint8_t>(m_Reach & ~ReachIsBox);
    }
    m_ReachLow = ToVector3(low);
    m_ReachHigh = ToVector3(high);
}

bool TrailRenderer::ReachHeadStands() const {
    return (m_Reach & (ReachKept | ReachHasHead)) == (ReachKept | ReachHasHead) &&
           g_PassStamp == Transform::LatestPoseStamp();
}

Vector3 TrailRenderer::Head(const State& state) const {
    // While nothing has moved since the late update, a head that became the newest point is that point.
    if ((m_Reach & ReachIsBox) && state.Count > 0 && ReachHeadStands()) return state.Newest;
    return Place().Position();
}

void detail::TrailState::PrefetchPoints() const {
    if (!Ring) return;
    Prefetch(&Ring[((Oldest + 1) & Mask) / 2]);
    Prefetch(&Ring[((Oldest + Count) & Mask) / 2]);
}

void detail::TrailState::Box(uint32_t front, Float4& low, Float4& high) const {
    if (front == 0) {
        low = Lanes(BackLow);
        high = Lanes(BackHigh);
        return;
    }
    // The front run's box from the oldest point on: the second of a pair keeps it; the first adds its own centre to
    // the second's box while the second is in the front run too.
    const TrailPair& pair = Ring[Oldest / 2];
    if (Oldest % 2 == 1) {
        low = Lanes(pair.RunLow);
        high = Lanes(pair.RunHigh);
    } else if (front == 1) {
        low = high = Lanes(pair.Position[0]);
    } else {
        low = Min(Lanes(pair.RunLow), Lanes(pair.Position[0]));
        high = Max(Lanes(pair.RunHigh), Lanes(pair.Position[0]));
    }
    if (Count > front) {
        low = Min(low, Lanes(BackLow));
        high = Max(high, Lanes(BackHigh));
    }
}

void detail::TrailState::DropOldest(uint32_t& front) {
    if (front == 0) {
        // The front run is used up: the points live now become it, each boxed with those newer than it, and the
        // second of each pair keeps its box.
        uint32_t place = PlaceOf(Count - 1);
        Vector3 low = PositionAt(place);
        Vector3 high = low;
        for (uint32_t left = Count; left > 0; --left, place = (place - 1) & Mask) {
            TrailPair& pair = Ring[place / 2];
            const Vector3 position = pair.Position[place % 2];
            low = glm::min(low, position);
            high = glm::max(high, position);
            if (place % 2 == 1) {
                pair.RunLow = low;
                pair.RunHigh = high;
            }
        }
        front = Count;
    }
    Oldest = (Oldest + 1) & Mask;
    --Count;
    --front;
    if (Count > 0) OldestBirth = BirthAt(Oldest);
}

void detail::TrailState::AddPoint(Vector3 position, double now, uint32_t& front) {
    if (!Ring || Count > Mask) Grow(front);
    const uint32_t place = PlaceOf(Count);
    PositionAt(place) = position;
    BirthAt(place) = now;
    Newest = position;
    if (Count == 0) OldestBirth = now;
    if (Count == front) {
        BackLow = BackHigh = position;
    } else {
        BackLow = glm::min(BackLow, position);
        BackHigh = glm::max(BackHigh, position);
    }
    ++Count;
}

void detail::TrailState::Grow(uint32_t& front) {
    const uint32_t size = Ring ? (Mask + 1) * 2 : 8;
    auto* grown = new TrailPair[size / 2];
    for (uint32_t i = 0; i < Count; ++i) {
        const uint32_t place = PlaceOf(i);
        const Vector3 position = PositionAt(place);
        grown[i / 2].Position[i % 2] = position;
        grown[i / 2].Birth[i % 2] = BirthAt(place);
        // The points moved to other places, so the boxes of their pairs are those of others: they all become the
        // newer points, boxed together, and the next point to run out makes them the front run again.
        BackLow = i == 0 ? position : glm::min(BackLow, position);
        BackHigh = i == 0 ? position : glm::max(BackHigh, position);
    }
    delete[] std::exchange(Ring, grown);
    Mask = size - 1;
    Oldest = 0;
    front = 0;
}

float TrailRenderer::WidestHalf() const {
    if (m_WidestOfEdition != WidthCurve.KeysEdition()) {
        m_WidestOfEdition = WidthCurve.KeysEdition();
        m_WidestOfCurve = LargestMagnitude(WidthCurve);
    }
    return m_WidestOfCurve * std::abs(WidthMultiplier) / 2;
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
    const State& state = m_State;
    m_Strip.clear();
    for (uint32_t i = 0; i < state.Count; ++i) {
        const uint32_t place = state.PlaceOf(i);
        m_Strip.push_back(StripPointAt(state.PositionAt(place), now - state.BirthAt(place)));
    }
    const Vector3 head = Head(state);
    if (m_Emitting && (state.Count == 0 || state.Newest != head)) m_Strip.push_back(StripPointAt(head, 0));
    AddStrip(camera, m_Strip, quads);
}

bool TrailRenderer::TryGetBounds(Bounds& bounds) const {
    bounds = {};
    return AddSpheres(bounds);
}

Renderer::WalkBounds TrailRenderer::BoundsForWalk() const {
    return {.Get = [](const Renderer& renderer, const Transform&,
                      BoxLanes& box) { return static_cast<const TrailRenderer&>(renderer).TrailBounds(box); },
            .First = FrameLine(),
            .ReadsPlace = false,
            .HearsVisibility = false};
}

bool TrailRenderer::AddSpheres(Bounds& bounds) const {
    BoxLanes box;
    if (!TrailBounds(box)) return false;
    bounds = box.ToBounds();
    return true;
}

bool TrailRenderer::TrailBounds(BoxLanes& box) const {
    // The box of the centres, and the head where the ribbon ends while it emits, widened by the widest the ribbon
    // can be: the widths change with every point's age, and a box of each would visit every point in every frame.
    // The three axes go side by side, each with glm's steps. What the late update kept is that box while it stands:
    // the head in it only while nothing has moved since.
    Float4 low;
    Float4 high;
    const bool keptHead = (m_Reach & ReachHasHead) != 0;
    if ((m_Reach & ReachKept) && keptHead == m_Emitting && (!keptHead || ReachHeadStands())) {
        if (!m_ReachAny) return false;
        low = Lanes(m_ReachLow);
        high = Lanes(m_ReachHigh);
    } else {
        const State& state = m_State;
        if (state.Count == 0) return false;
        state.Box(m_Front, low, high);
        if (m_Emitting) {
            const Float4 head = Lanes(Place().Position());
            low = Min(low, head);
            high = Max(high, head);
        }
    }
    const Float4 reach = Splat(WidestHalf());
    const Float4 min = low - reach;
    const Float4 max = high + reach;
    box = BoxLanes::FromMinMax(min, max);
    return true;
}

} // namespace engine

QUOR_FRAME_HOOK(Late, engine::TrailRenderer::LateUpdateAll);

QUOR_REGISTER(engine::TrailRenderer) {
    QUOR_FIELDS(Time, MinVertexDistance, WidthCurve, WidthMultiplier, ColorGradient, m_Emitting);
}
