#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

/// A list of objects in the order they joined, from which one leaves in constant time: each item keeps its own place
/// in the list (`slotOf` reaches it; -1 while it is out), and a leaving item leaves a hole. Holes are closed, keeping
/// the order, when `Items` is read or when they are half the list. Whoever walks `Items` while items may leave copies
/// it first.
template <class T>
class SlotList {
public:
    using SlotOf = int32_t& (*)(T&);

    /// The room that a list has from the start: about what a crowded battle room enables at once, so that the list
    /// grows, if at all, while the game loads rather than in the middle of a fight.
    static constexpr size_t InitialRoom = 1024;

    explicit SlotList(SlotOf slotOf) : m_SlotOf(slotOf) { m_Items.reserve(InitialRoom); }

    void Add(T& item) {
        m_SlotOf(item) = static_cast<int32_t>(m_Items.size());
        m_Items.emplace_back(&item);
    }

    void Remove(T& item) {
        int32_t& slot = m_SlotOf(item);
        if (slot < 0) return;
        m_Items[static_cast<size_t>(slot)] = nullptr;
        slot = -1;
        if (++m_Holes * 2 > m_Items.size()) Compact();
    }

    const std::vector<Ref<T>>& Items() {
        Compact();
        return m_Items;
    }

    /// Without closing the holes first: a walk that skips empty items pays for them, not for moving the rest.
    const std::vector<Ref<T>>& ItemsWithHoles() const { return m_Items; }

    bool Empty() const { return m_Items.size() == m_Holes; }

private:
    void Compact() {
        if (m_Holes == 0) return;
        size_t kept = 0;
        for (Ref<T>& item : m_Items) {
            if (!item.Get()) continue;
            m_SlotOf(*item.Get()) = static_cast<int32_t>(kept);
            if (&m_Items[kept] != &item) m_Items[kept] = std::move(item);
            ++kept;
        }
        m_Items.resize(kept);
        m_Holes = 0;
    }

    SlotOf m_SlotOf;
    std::vector<Ref<T>> m_Items;
    size_t m_Holes = 0;
};

} // namespace engine
