#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/base/ref.h"

class CombatUnit;

/// A move that a unit has planned from where it stands to a point of the ground. Move ids are never reused.
class UnitMove : public virtual Object {
public:
    enum class Flag { None, Dash, Flip, Knockback, Execute, Server, Fall, Last, Aggressive, Charge };

    UnitMove(const CombatUnit& unit, float endX, float endY);

    // Every search and request makes moves, so their memory is recycled.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);

    Vector2 GetStartPos() const { return {m_StartX, m_StartY}; }
    Vector2 GetEndPos() const { return {m_EndX, m_EndY}; }
    Vector3 GetStartPos3() const { return {m_StartX, 0, m_StartY}; }
    Vector3 GetEndPos3() const { return {m_EndX, 0, m_EndY}; }
    int GetID() const { return m_ID; }
    int GetUnitID() const { return m_UnitID; }

    bool IsFlagSet(Flag flag) const { return (m_Flags & Bit(flag)) != 0; }
    void AddFlag(Flag flag) { m_Flags |= Bit(flag); }
    void RemoveFlag(Flag flag) { m_Flags &= ~Bit(flag); }
    /// The flags below `Last` only.
    std::string FlagsToString() const;
    std::string ToString() const;

private:
    static int Bit(Flag flag) { return 1 << static_cast<int>(flag); }

    float m_StartX = 0;
    float m_StartY = 0;
    float m_EndX = 0;
    float m_EndY = 0;
    int m_ID = 0;
    int m_UnitID = 0;
    int m_Flags = 0;

    static inline int s_UniqueID = 0;
};
