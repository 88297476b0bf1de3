#pragma once

#include <array>
#include <string>

/// A fixed number of unit ids, held inline so that copying a hit's context copies them all. Ids past the capacity are
/// dropped without a word.
class UnitIDBuffer {
public:
    static constexpr int BUFFER_SIZE = 30;

    int Count() const { return m_NextIndex; }
    /// Throws outside 0 to `Count() - 1`.
    int operator[](int index) const;
    int& operator[](int index);

    void Add(int id);
    bool Contains(int id) const;
    /// "[1, 2, ]": every id is followed by the separator.
    std::string ToString() const;

private:
    std::array<int, BUFFER_SIZE> m_Array{};
    int m_NextIndex = 0;
};
