#pragma once

#include <unordered_map>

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

    std::unordered_map<int, int> m_References;
    int m_Priority = PRIORITY_NONE;
};
