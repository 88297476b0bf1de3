#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

/// A list of objects in the order they joined, from which one leaves in constant time. Each item keeps a ticket
/// (`slotOf` reaches it; -1 while it is out) that the list turns into its place through a table of its own, and a
/// leaving item leaves a hole. Holes are closed, keeping the order, when `Items` is read or when they are half the
/// list; closing them moves references and rewrites the table, and touches none of the items themselves. Whoever walks
/// `Items` while items may leave copies it first.
template <class T>
class SlotList {
public:
    using SlotOf = int32_t& (*)(T&);

    /// The room that a list has from the start: about what a crowded battle room enables at once, so that the list
    /// grows, if at all, while the game loads rather than in the middle of a fight.
    static constexpr size_t InitialRoom = 1024;

    explicit SlotList(SlotOf slotOf) : m_SlotOf(slotOf) {
        m_Items.reserve(InitialRoom);
        m_TicketAt.reserve(InitialRoom);
        m_PlaceOf.reserve(InitialRoom);
        m_FreeTickets.reserve(InitialRoom);
    }

    void Add(T& item) {
        int32_t ticket;
        if (m_FreeTickets.empty()) {
            ticket = static_cast<int32_t>(m_PlaceOf.size());
            m_PlaceOf.push_back(0);
        } else {
            ticket = m_FreeTickets.back();
            m_FreeTickets.pop_back();
        }
        m_SlotOf(item) = ticket;
        m_PlaceOf[static_cast<size_t>(ticket)] = static_cast<int32_t>(m_Items.size());
        m_TicketAt.push_back(ticket);
        m_Items.emplace_back(&item);
    }

    void Remove(T& item) {
        int32_t& ticket = m_SlotOf(item);
        if (ticket < 0) return;
        const size_t place = static_cast<size_t>(m_PlaceOf[static_cast<size_t>(ticket)]);
        m_Items[place] = nullptr;
        m_TicketAt[place] = -1;
        m_FreeTickets.push_back(ticket);
        ticket = -1;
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
        // A hole is told by its ticket, so that no item is visited to learn whether it is still there.
        size_t kept = 0;
        for (size_t i = 0; i < m_Items.size(); ++i) {
            const int32_t ticket = m_TicketAt[i];
            if (ticket < 0) continue;
            if (kept != i) {
                m_Items[kept] = std::move(m_Items[i]);
                m_TicketAt[kept] = ticket;
                m_PlaceOf[static_cast<size_t>(ticket)] = static_cast<int32_t>(kept);
            }
            ++kept;
        }
        m_Items.resize(kept);
        m_TicketAt.resize(kept);
        m_Holes = 0;
    }

    SlotOf m_SlotOf;
    std::vector<Ref<T>> m_Items;
    /// The ticket of the item at each place, -1 for a hole.
    std::vector<int32_t> m_TicketAt;
    /// The place of the item that holds each ticket.
    std::vector<int32_t> m_PlaceOf;
    std::vector<int32_t> m_FreeTickets;
    size_t m_Holes = 0;
};

} // namespace engine
