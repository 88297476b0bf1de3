/*
 * Keeps at most one claim for each handle and recomputes the stored highest priority after each
 * change, so that asking never walks the list.
 */
#include "data/values/so_value_ref_count.h"

#include <algorithm>

void SOValueRefCount::Add(int handle, int priority) {
    const auto claim = std::ranges::find(m_References, handle, &std::pair<int, int>::first);
    if (claim != m_References.end()) {
        claim->second = priority;
    } else {
        m_References.emplace_back(handle, priority);
    }
    UpdatePriority();
}

void SOValueRefCount::Remove(int handle) {
    const auto claim = std::ranges::find(m_References, handle, &std::pair<int, int>::first);
    if (claim == m_References.end()) return;
    m_References.erase(claim);
    UpdatePriority();
}

void SOValueRefCount::UpdatePriority() {
    // Starts afresh because the highest claim may have been removed or lowered: of claims 2 and 5,
    // removing 5 leaves 2.
    m_Priority = PRIORITY_NONE;
    for (const auto& [handle, priority] : m_References) m_Priority = std::max(m_Priority, priority);
}
