#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/exception.h"
#include "engine/base/log.h"

/// A ring that keeps the newest entries.
template <class T>
class CircularList {
public:
    explicit CircularList(int capacity) {
        if (capacity < 1) throw engine::OutOfRangeException("A circular list needs room for one entry");
        m_Array.resize(capacity);
    }

    int Count() const { return static_cast<int>(std::min<uint64_t>(m_StopIndex, m_Array.size())); }

    /// Counts from the oldest entry. A bad index is logged and gives the default value.
    T operator[](int index) const {
        if (index >= 0 && index < Count()) return m_Array[(m_StopIndex - Count() + index) % m_Array.size()];
        engine::Log::Error("Index out of range");
        return T();
    }

    void Add(T item) { m_Array[m_StopIndex++ % m_Array.size()] = std::move(item); }

private:
    std::vector<T> m_Array;
    uint64_t m_StopIndex = 0;
};
