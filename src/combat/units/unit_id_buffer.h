#pragma once

#include <algorithm>
#include <array>
#include <string>

/// A fixed number of unit ids, held inline, so that a hit's context copies without allocating. Ids past the capacity
/// are dropped without a word.
class UnitIDBuffer {
public:
    static constexpr int BUFFER_SIZE = 30;

    UnitIDBuffer() = default;
    // A copy takes the ids held and no more: most contexts are copied before their first hit, and then their count
    // is all there is to read.
    UnitIDBuffer(const UnitIDBuffer& other) { *this = other; }
    UnitIDBuffer& operator=(const UnitIDBuffer& other) {
        m_NextIndex = other.m_NextIndex;
        std::copy_n(other.m_Array.begin(), m_NextIndex, m_Array.begin());
        return *this;
    }

    int Count() const { return m_NextIndex; }
    /// Throws outside 0 to `Count() - 1`.
    int operator[](int index) const;
    int& operator[](int index);

    void Add(int id);
    bool Contains(int id) const;
    /// "[1, 2, ]": every id is followed by the separator.
    std::string ToString() const;

private:
    int m_NextIndex = 0;
    /// Only the first `m_NextIndex` are ids; the rest may be left from before.
    std::array<int, BUFFER_SIZE> m_Array{};
};
