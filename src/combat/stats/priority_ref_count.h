#pragma once

#include <utility>
#include <vector>

#include "combat/stats/lock_priority.h"

/// The locks held on one unit's intention, by handle, and the value of the strongest.
class PriorityRefCount {
public:
    static constexpr int PRIORITY_NONE = LockPriorityExtensions::PRIORITY_NONE;

    int GetPriority() const { return m_Priority; }
    bool Allowed(LockPriority kind) const { return Allowed(GetPriorityValue(kind), m_Priority); }
    static bool Allowed(int tryPriority, int currentPriority) {
        return LockPriorityExtensions::Allowed(tryPriority, currentPriority);
    }
    static int GetPriorityValue(LockPriority kind) { return LockPriorityExtensions::ToInt(kind); }

    PriorityRefCount() { m_References.reserve(ReservedLocks); }

    /// A second lock under the same handle replaces the first.
    void Add(int handle, LockPriority kind);
    /// An unknown handle is ignored.
    void Remove(int handle);
    int Count() const { return static_cast<int>(m_References.size()); }

private:
    void Recompute();

    using Reference = std::pair<int, LockPriority>;
    /// A few at a time; a list keeps its room, so that locking a unit in every attack allocates nothing once warm.
    /// It starts with room for eight, so that a unit's first attacks, which a long fight may bring late, do not
    /// grow it.
    static constexpr size_t ReservedLocks = 8;
    std::vector<Reference> m_References;
    int m_Priority = PRIORITY_NONE;
};
