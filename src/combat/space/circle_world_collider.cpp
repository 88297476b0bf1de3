/*
 * Keeps the room's round obstacles as circles on the ground plane and answers overlap, sweep, line
 * and tile tests against them. A collider enters the table through Add when enabled and leaves
 * through Remove when disabled. Its position, radius and mask are copied on entry, so a collider
 * that moves while enabled leaves its circle behind. The distance tests scan the slots below
 * m_StructCount, while the tile test looks up a single slot through m_Tiles.
 */
#include "combat/space/circle_world_collider.h"

#include <cmath>

#include "core/debug/debug_draw.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

namespace {

// Height is dropped and world z becomes the y of the result, so circles are compared as seen from
// above.
Vector2 Flat(Vector3 point) {
    return {point.x, point.z};
}

bool Shares(MoveCollision a, MoveCollision b) {
    return HasAnyFlag(a, b);
}

} // namespace

void CircleWorldCollider::OnEnable() {
    m_CircleWorldColliderDirector = Director::GetOrCreate<CircleWorldColliderDirector>();
    m_CircleWorldColliderDirector->Add(*this, m_Radius, m_CollisionType);
}

void CircleWorldCollider::OnDisable() {
    if (m_CircleWorldColliderDirector) m_CircleWorldColliderDirector->Remove(*this);
}

void CircleWorldColliderDirector::Add(CircleWorldCollider& collider, float radius, MoveCollision collisionType) {
    // Takes the first free slot, or the one after the last when none is free. With slots 0 to 2
    // filled and 1 since removed, the next circle goes into 1 and the count stays 3.
    int slot = 0;
    while (slot < m_StructCount && m_Structs[static_cast<size_t>(slot)].Active) ++slot;
    if (slot >= Capacity) {
        return Core::DebugUtil::DevException(
            "CircleWorldCollider.OnEnable() {0} not enough capacity, needs to incease in size", Capacity);
    }
    const Vector2 position = Flat(collider.GetTransform()->Position());
    // Raised only past the capacity check, so a refused collider leaves the version as it was.
    ++m_Version;
    m_Structs[static_cast<size_t>(slot)] = {true, position, radius, collisionType};
    m_StructCount = std::max(m_StructCount, slot + 1);
    m_Colliders[&collider] = slot;
    const Tile tile = Tile::Of(position);
    // An existing entry is left alone by emplace, so the tile keeps pointing at the circle that
    // came first, and `taken` leads to that circle for the report.
    const auto [taken, added] = m_Tiles.emplace(tile, slot);
    if (added) return;
    const Vector2 other = m_Structs[static_cast<size_t>(taken->second)].Position;
    Core::DebugUtil::DevException("CircleWorldCollider {0} stands on the tile of the circle at ({1}, {2})",
                                  collider.GetSceneObject()->Name(), other.x, other.y);
}

void CircleWorldColliderDirector::Remove(CircleWorldCollider& collider) {
    const auto found = m_Colliders.find(&collider);
    // A collider that was refused for lack of a slot is not in the map and ends here.
    if (found == m_Colliders.end()) return;
    const int slot = found->second;
    m_Colliders.erase(found);
    ++m_Version;
    // The tile comes from the stored position, not from where the collider stands now, so it must
    // be read before the slot is cleared.
    m_Tiles.erase(Tile::Of(m_Structs[static_cast<size_t>(slot)].Position));
    // This frees the slot but does not lower m_StructCount, which is why the scans have to check
    // Active.
    m_Structs[static_cast<size_t>(slot)] = {};
}

bool CircleWorldColliderDirector::CheckCollisions(Vector2 position, const MoveSearch& search) const {
    if (!MoveCollisionExtensions::HasWorldCollider(search.Mask)) return false;
    for (int i = 0; i < m_StructCount; ++i) {
        const Circle& circle = m_Structs[static_cast<size_t>(i)];
        if (!circle.Active || !Shares(circle.Mask, search.Mask)) continue;
        // The 0.01 lets circles touch without colliding: radii 0.5 and 0.3 give a reach of 0.79,
        // so centres 0.795 apart are clear.
        const float reach = circle.Radius + search.Radius - 0.01f;
        if (engine::SqrMagnitude(circle.Position - position) < reach * reach) return true;
    }
    return false;
}

bool CircleWorldColliderDirector::CheckCapsuleCollisions(Vector2 direction, float length, const MoveSearch& search,
                                                         float& hitDistance) const {
    // Set before any return, so a sweep that hits nothing reports its full length.
    hitDistance = length;
    if (!MoveCollisionExtensions::HasWorldCollider(search.Mask) || m_StructCount == 0) return false;
    bool hit = false;
    for (int i = 0; i < m_StructCount; ++i) {
        const Circle& circle = m_Structs[static_cast<size_t>(i)];
        if (!circle.Active || !Shares(circle.Mask, search.Mask)) continue;
        const float reach = circle.Radius + search.Radius - 0.01f;
        // The distance along the sweep at which the circle is nearest; `direction` must have unit
        // length for this to hold.
        const float t = engine::Dot(direction, circle.Position - search.Position);
        if (t < -reach || t > length + reach) continue;
        const float distance2 = engine::SqrMagnitude(circle.Position - (search.Position + direction * t));
        if (distance2 > reach * reach) continue;
        // Steps back from the nearest point to where the reach is first met. With a reach of 0.79
        // and a circle 3 straight ahead, the entry is at 2.21.
        const float entry = t - std::sqrt(reach * reach - distance2);
        // A circle the search already overlaps at the start has its entry behind it, so it does
        // not stop the sweep.
        if (entry > -1e-5f && entry < hitDistance) {
            hitDistance = entry;
            hit = true;
        }
    }
    return hit;
}

bool CircleWorldColliderDirector::CheckLineCollisions(Vector3 p1, Vector3 p2, MoveCollision mask) const {
    const Vector2 start = Flat(p1);
    const Vector2 along = Flat(p2 - p1);
    const float length = std::max(engine::Magnitude(along), 1e-5f);
    // A segment with hardly any length is not divided by it; `t` then stays near zero and the test
    // becomes one of the start point against the circle.
    const Vector2 direction = engine::Magnitude(along) < 1e-5f ? along : along / length;
    for (int i = 0; i < m_StructCount; ++i) {
        const Circle& circle = m_Structs[static_cast<size_t>(i)];
        if (!circle.Active || !Shares(circle.Mask, mask)) continue;
        const float t = engine::Dot(circle.Position - start, direction);
        // A circle centred beyond an end can still reach back over it, hence the margin of one
        // radius.
        if (t < -circle.Radius || t > length + circle.Radius) continue;
        if (engine::SqrMagnitude(start + direction * t - circle.Position) <= circle.Radius * circle.Radius) return true;
    }
    return false;
}

bool CircleWorldColliderDirector::DoesTileExist(Tile tile, MoveCollision colliderSearchTypeMask) const {
    const auto found = m_Tiles.find(tile);
    if (found == m_Tiles.end()) return false;
    const Circle& circle = m_Structs[static_cast<size_t>(found->second)];
    return circle.Active && Shares(circle.Mask, colliderSearchTypeMask);
}

void CircleWorldColliderDirector::DebugDraw(float duration) const {
    if (!QuorDebugOptions::DrawPathfinding.IsSet()) return;
    for (int i = 0; i < m_StructCount; ++i) {
        const Circle& circle = m_Structs[static_cast<size_t>(i)];
        if (circle.Active)
            Core::DebugUtil::DrawCircle({circle.Position.x, 1, circle.Position.y}, circle.Radius, Color::Magenta,
                                        duration);
    }
}

QUOR_REGISTER(CircleWorldCollider) {
    QUOR_FIELDS(m_CollisionType, m_Radius);
}

QUOR_REGISTER(CircleWorldColliderDirector) {}
