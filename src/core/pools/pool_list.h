#pragma once

#include <vector>

#include "engine/base/containers.h"
#include "engine/base/ref.h"

/// A list whose items keep their indices: removal leaves an empty slot, which a later item fills.
template <class T>
class PoolList {
public:
    explicit PoolList(int capacity) { m_List.reserve(capacity); }

    /// The number of slots, empty ones included.
    int Count() const { return CountOf(m_List); }
    Ref<T>& operator[](int index) { return At(m_List, index); }
    /// Empty for an index outside the slots.
    Ref<T> GetAt(int index) const { return HasSlot(index) ? m_List[index] : nullptr; }
    /// The same without a reference of its own, for a look that calls nothing; null for an empty slot or an index
    /// outside the slots.
    const T* PeekAt(int index) const { return HasSlot(index) ? m_List[index].Get() : nullptr; }

    /// Gives the item's index.
    int Add(const Ref<T>& item) {
        const int free = IndexOf(m_List, Ref<T>());
        if (free < 0) {
            m_List.push_back(item);
            return Count() - 1;
        }
        m_List[free] = item;
        return free;
    }
    void RemoveAt(int index) {
        if (HasSlot(index)) m_List[index] = nullptr;
    }
    void Clear() { m_List.clear(); }

    auto begin() const { return m_List.begin(); }
    auto end() const { return m_List.end(); }

private:
    bool HasSlot(int index) const { return index >= 0 && index < Count(); }

    std::vector<Ref<T>> m_List;
};
