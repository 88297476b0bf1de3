/*
 * Turns points into whole grid cells and a unit into the circle that a move search starts from.
 * Cell arithmetic wraps on overflow instead of being undefined.
 */
#include "combat/enemies/move_collision.h"

#include "combat/space/collider_state_behaviour.h"
#include "combat/units/combat_unit.h"
#include "core/util/vector_util.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"

Tile::Tile(float x, float y) : m_X(engine::RoundToInt(x)), m_Y(engine::RoundToInt(y)) {}

Tile::Tile(Vector3 position) : Tile(position.x, position.z) {}

// Cell (1, 2) gives 100000002. From x = 43 the product wraps, so (43, 0) gives 5032704, the same
// as (0, 5032704): equal hashes do not prove equal cells.
uint32_t Tile::Hash() const {
    return engine::WrapAdd(static_cast<uint32_t>(m_Y), engine::WrapMul(static_cast<uint32_t>(m_X), 100000000u));
}

Tile Tile::operator+(Tile other) const {
    return {engine::WrapAdd(m_X, other.m_X), engine::WrapAdd(m_Y, other.m_Y)};
}

Tile Tile::operator*(int32_t factor) const {
    return {engine::WrapMul(m_X, factor), engine::WrapMul(m_Y, factor)};
}

// `ownRadius` sizes the searching circle, while `otherRadius` is only stored as the radius to read
// from the units it meets.
MoveSearch MoveSearch::Of(CombatUnit& unit, MoveCollision mask, UnitRadius ownRadius, UnitRadius otherRadius) {
    return {.Position = Core::Util::Vector3To2(unit.GetPosition()),
            .Radius = UnitRadiusExtensions::GetRadius(ownRadius, unit),
            .IgnoreID = unit.GetID(),
            .Team = unit.GetTeam(),
            .Mask = mask,
            .CompareToUnit = otherRadius};
}

QUOR_FLAG_ENUM(MoveCollision, None, Unit, NOTUSED, UnitMove, Wall, Water, Bounds);
QUOR_ENUM(UnitRadius, Move, Model, Pathfinding);

QUOR_REGISTER(SOMoveCollision) {
    QUOR_FIELDS(m_Collision);
}
