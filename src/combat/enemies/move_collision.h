#pragma once

#include <compare>
#include <cstdint>

#include "engine/base/math.h"
#include "engine/reflect/enum.h"
#include "engine/scene/asset.h"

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
constexpr bool HasWorldCollider(MoveCollision mask) {
    return HasAnyFlag(mask, MoveCollision::Wall | MoveCollision::Water);
}
} // namespace MoveCollisionExtensions

/// Which of a unit's radii a search uses.
enum class UnitRadius { Move = 0, Model = 1, Pathfinding = 2 };

/// The one-unit cell of the ground grid that holds a point: its x and z rounded to the nearest integer, halves to the
/// even one, so cells are centred on whole coordinates.
struct Tile {
    int32_t m_X = 0;
    int32_t m_Y = 0;

    static Tile Of(Vector2 groundPoint);
    auto operator<=>(const Tile&) const = default;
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
