#pragma once

#include <algorithm>
#include <iterator>

namespace engine {

/// Sorts a short list stably in place, taking no memory as `std::stable_sort` does: for lists of a few dozen items on
/// a frame's hot path, since it is quadratic.
template <class List, class Less>
void InsertionSort(List& list, Less less) {
    for (auto it = list.begin(); it != list.end(); ++it)
        std::rotate(std::upper_bound(list.begin(), it, *it, less), it, std::next(it));
}

} // namespace engine

using engine::InsertionSort;
