#pragma once

#include <compare>
#include <cstdint>

#include "combat/units/team.h"
#include "engine/base/math.h"
#include "engine/reflect/enum.h"
#include "engine/scene/asset.h"

class CombatUnit;

/// What the move search counts as an obstacle. `None` is 1, not 0.
enum class MoveCollision : int32_t {
    None = 1,
    Unit = 2,
    NOTUSED = 4,
    UnitMove = 8,
    Wall = 16,
    Water = 32,
    Bounds = 64
};
QUOR_FLAG_OPERATORS(MoveCollision);

namespace MoveCollisionExtensions {
/// The mask tests registered world obstacles: it holds `Wall` or `Water`.
inline constexpr MoveCollision WaterOrWall = MoveCollision::Wall | MoveCollision::Water;
inline constexpr MoveCollision UnitOrMove = MoveCollision::Unit | MoveCollision::UnitMove;
constexpr bool HasWorldCollider(MoveCollision mask) {
    return HasAnyFlag(mask, WaterOrWall);
}
/// The mask tests other units: it holds `Unit` or `UnitMove`.
constexpr bool HasUnitCollider(MoveCollision mask) {
    return HasAnyFlag(mask, UnitOrMove);
}
} // namespace MoveCollisionExtensions

/// Which of a unit's radii a search uses.
enum class UnitRadius { Move = 0, Model = 1, Pathfinding = 2 };

/// The one-unit cell of the ground grid that holds a point: its x and z rounded to the nearest integer, halves to the
/// even one, so cells are centred on whole coordinates. No grid is stored.
struct Tile {
    int32_t m_X = 0;
    int32_t m_Y = 0;

    constexpr Tile() = default;
    constexpr Tile(int32_t x, int32_t y) : m_X(x), m_Y(y) {}
    Tile(float x, float y);
    /// Its x and z.
    explicit Tile(Vector3 position);

    static Tile Of(Vector2 groundPoint) { return {groundPoint.x, groundPoint.y}; }
    int32_t X() const { return m_X; }
    int32_t Y() const { return m_Y; }
    Vector2 TileToVector2() const { return {static_cast<float>(m_X), static_cast<float>(m_Y)}; }
    /// `m_Y + m_X * 100000000`, wrapping in 32 bits.
    uint32_t Hash() const;

    Tile operator+(Tile other) const;
    Tile operator*(int32_t factor) const;
    auto operator<=>(const Tile&) const = default;
};

/// The searching circle of one question to the move search, and what counts as an obstacle to it. Units of every team
/// are obstacles; the team is carried for the callers.
struct MoveSearch {
    Vector2 Position{0};
    float Radius = 0;
    int32_t IgnoreID = 0;
    ::Team Team = ::Team::None;
    MoveCollision Mask = MoveCollision::None;
    UnitRadius CompareToUnit = UnitRadius::Move;

    /// From the unit's ground position and its radius of `ownRadius`, ignoring the unit itself.
    static MoveSearch Of(CombatUnit& unit, MoveCollision mask, UnitRadius ownRadius = UnitRadius::Pathfinding,
                         UnitRadius otherRadius = UnitRadius::Move);
    bool HasFlag(MoveCollision flag) const { return HasAnyFlag(Mask, flag); }
};

/// A named obstacle mask, through which tracks and settings give theirs.
class SOMoveCollision : public engine::DataAsset {
    QUOR_TYPE(SOMoveCollision);

public:
    MoveCollision Mask() const { return m_Collision; }
    /// The flag and the mask share a bit.
    bool HasFlag(MoveCollision flag) const { return HasAnyFlag(m_Collision, flag); }
    void SetMask(MoveCollision mask) { m_Collision = mask; }

private:
    MoveCollision m_Collision = MoveCollision::Unit | MoveCollision::UnitMove | MoveCollision::Wall |
                                MoveCollision::Water | MoveCollision::Bounds;
};
