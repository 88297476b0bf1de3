/*
 * Gives checked access to the ids in a fixed inline array, and adds, searches and prints them.
 * `m_NextIndex` bounds every loop and check, so stale entries beyond it are never read.
 */
#include "combat/units/unit_id_buffer.h"

#include <stdexcept>

#include "core/logging/str.h"

namespace {

void CheckIndex(int index, int count) {
    if (index < 0 || index >= count) throw std::out_of_range("UnitIDBuffer: index out of range");
}

} // namespace

int UnitIDBuffer::operator[](int index) const {
    // The limit is the count held, not the capacity: with 2 ids, index 2 throws.
    CheckIndex(index, m_NextIndex);
    return m_Array[static_cast<size_t>(index)];
}

int& UnitIDBuffer::operator[](int index) {
    CheckIndex(index, m_NextIndex);
    return m_Array[static_cast<size_t>(index)];
}

void UnitIDBuffer::Add(int id) {
    // Duplicates are stored again; once 30 ids are held, a further one changes nothing.
    if (m_NextIndex < BUFFER_SIZE) m_Array[static_cast<size_t>(m_NextIndex++)] = id;
}

bool UnitIDBuffer::Contains(int id) const {
    for (int i = 0; i < m_NextIndex; ++i) {
        if (m_Array[static_cast<size_t>(i)] == id) return true;
    }
    return false;
}

std::string UnitIDBuffer::ToString() const {
    Core::Str::Add("[");
    for (int i = 0; i < m_NextIndex; ++i) Core::Str::Add(std::to_string(m_Array[static_cast<size_t>(i)]), ", ");
    Core::Str::Add("]");
    return Core::Str::Finish();
}
