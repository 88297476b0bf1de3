/*
 * Turns lock kinds into comparable values and keeps the strongest one held. Each change to the
 * locks recomputes that maximum, so a check only has to compare two numbers.
 */
#include "combat/stats/lock_priority.h"

#include <algorithm>

#include "combat/stats/priority_ref_count.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"

QUOR_ENUM(LockPriority, None, BasicCombatAction, Hit, Death, Move, AutoBlock, ImportantCombatAction, BlockBreak,
          Execute, Server, UltimateCombatAction, ProcPassive, ProcActiveTeleport, ProcActiveStun, Transition, Menu);

// The order follows the enum's numbers, not strength: `Move` is 4 and `Hit` is 2, yet `Hit` (400)
// outranks `Move` (150).
const std::array<int, LockPriorityExtensions::COUNT> LockPriorityExtensions::PRIORITIES{
    0,    // None
    100,  // BasicCombatAction
    400,  // Hit
    9999, // Death
    150,  // Move
    25,   // AutoBlock
    200,  // ImportantCombatAction
    26,   // BlockBreak
    300,  // Execute
    9998, // Server
    500,  // UltimateCombatAction
    2000, // ProcPassive
    800,  // ProcActiveTeleport
    450,  // ProcActiveStun
    3000, // Transition
    3001, // Menu
};

int LockPriorityExtensions::ToInt(LockPriority kind) {
    const auto index = static_cast<size_t>(kind);
    if (index < PRIORITIES.size()) return PRIORITIES[index];
    Core::DebugUtil::Error("PriorityRefCount.GetPriority() Unknown priority for type ",
                           engine::ToString(static_cast<int>(kind)));
    // As a lock this value blocks nothing; as a request it passes only while nothing is held.
    return PRIORITY_NONE;
}

void PriorityRefCount::Add(int handle, LockPriority kind) {
    const auto held = std::ranges::find(m_References, handle, &Reference::first);
    if (held != m_References.end()) {
        // The new kind wins even when it is weaker: a handle that goes from `Hit` to `AutoBlock`
        // drops from 400 to 25.
        held->second = kind;
    } else {
        m_References.emplace_back(handle, kind);
    }
    Recompute();
}

void PriorityRefCount::Remove(int handle) {
    const auto held = std::ranges::find(m_References, handle, &Reference::first);
    if (held == m_References.end()) return;
    m_References.erase(held);
    Recompute();
}

void PriorityRefCount::Recompute() {
    // Starting from none lets the value fall again: with 400 and 150 held, removing the first
    // leaves 150, and removing both leaves no lock.
    m_Priority = PRIORITY_NONE;
    for (const auto& [handle, kind] : m_References) m_Priority = std::max(m_Priority, GetPriorityValue(kind));
}
