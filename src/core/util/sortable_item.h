/*
 * Pairs a value with a separate key and orders by that key alone, so sorting algorithms that use
 * `operator<` can arrange values that have no order themselves.
 */
#pragma once

#include <utility>

#include "core/util/math_util.h"

/// A value that sorts by a key of its own.
template <class TComparable, class TValue>
class SortableItem {
public:
    SortableItem() = default;
    SortableItem(TComparable comparable, TValue value)
        : m_Comparable(std::move(comparable)), m_Value(std::move(value)) {}

    const TComparable& GetComparable() const { return m_Comparable; }
    const TValue& GetValue() const { return m_Value; }

    // Items with equal keys give 0, even if their values differ.
    int CompareTo(const SortableItem& other) const { return MathUtil::Compare(m_Comparable, other.m_Comparable); }
    bool operator<(const SortableItem& other) const { return CompareTo(other) < 0; }

private:
    TComparable m_Comparable{};
    TValue m_Value{};
};
