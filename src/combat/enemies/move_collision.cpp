#include "combat/enemies/move_collision.h"

#include "engine/base/numeric.h"
#include "engine/reflect/register.h"

Tile Tile::Of(Vector2 groundPoint) {
    return {engine::RoundToInt(groundPoint.x), engine::RoundToInt(groundPoint.y)};
}

QUOR_FLAG_ENUM(MoveCollision, None, Unit, NOTUSED, UnitMove, Wall, Water, Bounds);
QUOR_ENUM(UnitRadius, Move, Model, Pathfinding);

QUOR_REGISTER(SOMoveCollision) {
    QUOR_FIELDS(m_Collision);
}
