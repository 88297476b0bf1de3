#include "data/values/so_value_ref_count.h"

void SOValueRefCount::Add(int handle, int priority) {
    m_References[handle] = priority;
    UpdatePriority();
}

void SOValueRefCount::Remove(int handle) {
    if (m_References.erase(handle) != 0) UpdatePriority();
}

void SOValueRefCount::UpdatePriority() {
    m_Priority = PRIORITY_NONE;
    for (const auto& [handle, priority] : m_References) m_Priority = std::max(m_Priority, priority);
}
