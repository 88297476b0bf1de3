/*
 * Works out the room's rectangle, its door points and its edge tests from a layout and a door.
 * `Initialize` sets all the state, and the other methods just read it. Two measures exist side by
 * side: the compass and door points use whole-unit sizes, while the containment, random-point and
 * collision tests use the exact rectangle.
 */
#include "rooms/bounds/room_bounds.h"

#include <algorithm>
#include <cmath>

#include "core/debug/debug_draw.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "rooms/encounters/room_layout_data.h"

namespace {

// Below this the ray counts as parallel, which avoids dividing by a value near zero.
constexpr float ParallelTolerance = 0.00001f;
// Rejects the 0 that `LinePlane` gives for a parallel ray, and edges that lie behind the start.
constexpr float MinimumHit = 0.00001f;

// Zero counts as positive. That does no harm in the collision test, where a zero component makes
// the ray parallel to that edge and gives no hit.
float SignOf(float value) {
    return value < 0 ? -1.0f : 1.0f;
}

/// Rooms are 1 to 100 units on a side; the builder reports a layout outside that.
float RoomSide(float side) {
    // A side of 0.4 becomes 1 and one of 130 becomes 100. NaN fails the comparison and also
    // becomes 1.
    return side >= 1 ? std::min(side, 100.0f) : 1.0f;
}

Rect Centred(float width, float height) {
    return {-width * 0.5f, -height * 0.5f, width, height};
}

} // namespace

Vector3 DoorDimensions::DoorCenterOffset() const {
    return m_DoorOffset + engine::Axis::Up * (m_DoorSize.y * 0.5f);
}

// With the default sizes and no offset, x is 1.5 + 1 = 2.5 and y is 3 + 2.5 = 5.5. The west anchor
// mirrors x.
Vector3 DoorDimensions::DoorEastAnchorOffset() const {
    return m_DoorOffset + engine::Axis::Right * (m_DoorSize.x * 0.5f) + engine::Axis::Up * (m_DoorSize.y * 0.5f) +
           engine::Axis::Right * m_LockAnchorOffset.x + engine::Axis::Up * m_LockAnchorOffset.y;
}

Vector3 DoorDimensions::DoorWestAnchorOffset() const {
    return m_DoorOffset + engine::Axis::Left * (m_DoorSize.x * 0.5f) + engine::Axis::Up * (m_DoorSize.y * 0.5f) +
           engine::Axis::Left * m_LockAnchorOffset.x + engine::Axis::Up * m_LockAnchorOffset.y;
}

void RoomBounds::Initialize(const RoomLayoutData& layout, const DoorDimensions& door) {
    const Vector2 size{RoomSide(layout.RoomDimensions().x), RoomSide(layout.RoomDimensions().y)};
    // A width of 12.4 is stored as 12, which puts `East` at 6, while the edge in `m_Bounds` stays
    // at 6.2.
    m_Width = engine::RoundToInt(size.x);
    m_Length = engine::RoundToInt(size.y);
    m_Bounds = Centred(size.x, size.y);
    m_Door = door;
    m_ProjectileBounds = m_Bounds;
    // Growing the height leaves the south edge in place: a length of 10 with a depth of 2 runs
    // from -5 to 7.
    m_ProjectileBounds.height += door.Depth();
}

Vector3 RoomBounds::North() const {
    return engine::Axis::Forward * HalfLength();
}

Vector3 RoomBounds::South() const {
    return engine::Axis::Back * HalfLength();
}

Vector3 RoomBounds::East() const {
    return engine::Axis::Right * HalfWidth();
}

Vector3 RoomBounds::West() const {
    return engine::Axis::Left * HalfWidth();
}

Vector3 RoomBounds::DoorPosition() const {
    return North() + m_Door.DoorRootOffset();
}

Vector3 RoomBounds::DoorCenter() const {
    return DoorPosition() + engine::Axis::Up * (m_Door.DoorSize().y * 0.5f);
}

Vector3 RoomBounds::DoorEastAnchor() const {
    return North() + m_Door.DoorEastAnchorOffset();
}

Vector3 RoomBounds::DoorWestAnchor() const {
    return North() + m_Door.DoorWestAnchorOffset();
}

// A radius above half of either side makes that limit negative, so no point passes.
bool RoomBounds::IsPointInRoom(Vector2 pos, float rad) const {
    return std::abs(pos.x) <= m_Bounds.width * 0.5f - rad && std::abs(pos.y) <= m_Bounds.height * 0.5f - rad;
}

Vector2 RoomBounds::GetPosInRoom(float rad) const {
    // Needs `rad` to be at most half the shorter side, or the limits swap and the point can miss
    // the room.
    const float halfWidth = m_Bounds.width * 0.5f - rad;
    const float x = engine::Random::Range(-halfWidth, halfWidth);
    const float halfHeight = m_Bounds.height * 0.5f - rad;
    return {x, engine::Random::Range(-halfHeight, halfHeight)};
}

float RoomBounds::LinePlane(Vector2 l0, Vector2 l, Vector2 p0, Vector2 n) {
    const float along = glm::dot(l, n);
    if (std::abs(along) < ParallelTolerance) return 0;
    // Solves dot(l0 + t l - p0, n) = 0 for t. The result is negative when the line lies behind the
    // ray's start.
    return glm::dot(p0 - l0, n) / along;
}

bool RoomBounds::CheckBoundsCollision(Vector2 normalizedDirection, float length, Vector2 position, float radius,
                                      float& hitDistance) const {
    hitDistance = -1;
    if (!IsPointInRoom(position, radius)) {
        hitDistance = 0;
        return true;
    }
    // Pulling the edges in by the radius lets the circle be treated as a point.
    const float halfWidth = m_Bounds.width * 0.5f - radius;
    const float halfHeight = m_Bounds.height * 0.5f - radius;
    const float sx = SignOf(normalizedDirection.x);
    const float sy = SignOf(normalizedDirection.y);

    bool hit = false;
    // Tests the one side the motion heads for. In a room 10 wide, with radius 1, x = 1 and
    // direction (1, 0), the limit is 4 and the distance is -3 / -1 = 3. A `length` of exactly 3 is
    // no hit.
    const float side = LinePlane(position, normalizedDirection, {sx * halfWidth, 0}, {-sx, 0});
    if (side < length && side > MinimumHit) {
        hitDistance = side;
        hit = true;
    }
    const float end = LinePlane(position, normalizedDirection, {0, sy * halfHeight}, {0, -sy});
    // Replaces the side's distance just when the end is nearer, so a move into a corner reports
    // the first edge reached.
    if (end < length && end > MinimumHit && (hitDistance < 0 || end < hitDistance)) {
        hitDistance = end;
        return true;
    }
    return hit;
}

void RoomBounds::DebugDraw(float duration) const {
    constexpr float Height = 0.1f;
    const auto draw = [&](const Rect& rect, const Color& color) {
        // The rectangle's y is the world's z.
        const Vector2 centre = rect.Center();
        Core::DebugUtil::DrawRect({centre.x, Height, centre.y}, rect.width * 0.5f, rect.height * 0.5f, color, duration);
    };
    draw(m_Bounds, Color{1, 1, 1, 1});
    if (QuorDebugOptions::DrawProjectiles.IsSet()) draw(m_ProjectileBounds, Color{1, 0, 1, 1});
}

QUOR_REGISTER(DoorDimensions) {
    QUOR_FIELDS(m_DoorOffset, m_DoorSize, m_LockAnchorOffset);
}

QUOR_REGISTER(RoomBounds) {}
