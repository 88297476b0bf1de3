#pragma once

#include <utility>
#include <vector>

/// Claims with priorities, each under its holder's handle. Only what is at least as high as every claim is allowed.
class SOValueRefCount {
public:
    static constexpr int PRIORITY_NONE = 0;

    /// Replaces the handle's earlier claim.
    void Add(int handle, int priority);
    void Remove(int handle);

    int GetPriority() const { return m_Priority; }
    bool Allowed(int priority) const { return Allowed(priority, m_Priority); }
    static bool Allowed(int tryPriority, int currentPriority) { return tryPriority >= currentPriority; }

private:
    void UpdatePriority();

    // The priority first: an ask reads it alone, and a holder that keeps two counts side by side (a unit's hit
    // reaction) finds both priorities in one line.
    int m_Priority = PRIORITY_NONE;
    /// Handle and priority of each claim; a unit holds a few at a time, and the list keeps its room.
    std::vector<std::pair<int, int>> m_References;
};
