/*
 * Builds a planned move from the unit's present position, allocates it from record memory and
 * renders it as text.
 */
#include "combat/units/unit_move.h"

#include "combat/units/combat_unit.h"
#include "core/pools/record_memory.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"

QUOR_ENUM(UnitMove::Flag, None, Dash, Flip, Knockback, Execute, Server, Fall, Last, Aggressive, Charge);

UnitMove::UnitMove(const CombatUnit& unit, float endX, float endY)
    : m_EndX(endX), m_EndY(endY), m_ID(++s_UniqueID), m_UnitID(unit.GetID()) {
    const Vector3 start = unit.GetPosition();
    m_StartX = start.x;
    // The ground plane is x and z, so the world's z becomes the move's Y and height is dropped:
    // (3, 1, 7) starts at (3, 7).
    m_StartY = start.z;
}

void* UnitMove::operator new(size_t size) {
    return RecordMemory().allocate(size);
}

void UnitMove::operator delete(void* memory, size_t size) {
    // The size handed back must be the one that was allocated, so both operators pass it on
    // unchanged.
    RecordMemory().deallocate(memory, size);
}

std::string UnitMove::FlagsToString() const {
    std::string text;
    // `None` has a bit of its own, bit 0, and is tested too. `Last` is 7, so a move with `Dash`
    // and `Charge` set lists only `Dash`.
    for (int flag = 0; flag < static_cast<int>(Flag::Last); ++flag) {
        if (IsFlagSet(static_cast<Flag>(flag))) text += engine::ToString(static_cast<Flag>(flag)) + ", ";
    }
    return text;
}

std::string UnitMove::ToString() const {
    return Concat("Move(", GameUtil::UnitIDToString(m_UnitID), ", ", engine::ToString(GetStartPos()), ", ",
                  engine::ToString(GetEndPos()), ", ", FlagsToString(), ")");
}
