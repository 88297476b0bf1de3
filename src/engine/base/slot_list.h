#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

/// A list of objects in the order they joined, from which one leaves in constant time. Each item keeps a ticket
/// (`slotOf` reaches it; -1 while it is out) that the list turns into its place through a table of its own, and a
/// leaving item leaves a hole. Holes are closed, keeping the order, when `Items` is read, when they are half the list,
/// and when a join finds the list's room full and a good part of it holes; closing them moves references and rewrites
/// the table, and touches none of the items themselves. Whoever walks `Items` while items may leave copies it first.
///
/// A join and a leave touch two lines of the list's memory: the item's entry, which holds its reference and its ticket
/// side by side, and the ticket's place in the table, where a free ticket holds the next free one instead.
template <class T>
class SlotList {
    struct Entry {
        Ref<T> Item;
        /// -1 for a hole.
        int32_t Ticket = -1;
    };

public:
    using SlotOf = int32_t& (*)(T&);

    /// The items in their order; a hole reads as an empty reference.
    class View {
    public:
        class Iterator {
        public:
            using iterator_category = std::random_access_iterator_tag;
            using iterator_concept = std::random_access_iterator_tag;
            using value_type = Ref<T>;
            using difference_type = std::ptrdiff_t;
            using pointer = const Ref<T>*;
            using reference = const Ref<T>&;

            Iterator() = default;
            explicit Iterator(const Entry* at) : m_At(at) {}

            reference operator*() const { return m_At->Item; }
            pointer operator->() const { return &m_At->Item; }
            reference operator[](difference_type n) const { return m_At[n].Item; }
            Iterator& operator++() { return ++m_At, *this; }
            Iterator operator++(int) { return Iterator(m_At++); }
            Iterator& operator--() { return --m_At, *this; }
            Iterator operator--(int) { return Iterator(m_At--); }
            Iterator& operator+=(difference_type n) { return m_At += n, *this; }
            Iterator& operator-=(difference_type n) { return m_At -= n, *this; }
            friend Iterator operator+(Iterator at, difference_type n) { return at += n; }
            friend Iterator operator+(difference_type n, Iterator at) { return at += n; }
            friend Iterator operator-(Iterator at, difference_type n) { return at -= n; }
            friend difference_type operator-(Iterator a, Iterator b) { return a.m_At - b.m_At; }
            friend auto operator<=>(Iterator a, Iterator b) = default;

        private:
            const Entry* m_At = nullptr;
        };

        View(const Entry* begin, size_t size) : m_Begin(begin), m_Size(size) {}

        Iterator begin() const { return Iterator(m_Begin); }
        Iterator end() const { return Iterator(m_Begin + m_Size); }
        size_t size() const { return m_Size; }
        bool empty() const { return m_Size == 0; }
        const Ref<T>& operator[](size_t index) const { return m_Begin[index].Item; }

    private:
        const Entry* m_Begin;
        size_t m_Size;
    };

    /// The room that a list has from the start: about what a crowded battle room enables at once, so that the list
    /// grows, if at all, while the game loads rather than in the middle of a fight.
    static constexpr size_t InitialRoom = 1024;

    explicit SlotList(SlotOf slotOf) : m_SlotOf(slotOf) {
        m_Entries.reserve(InitialRoom);
        m_PlaceOf.reserve(InitialRoom);
    }

    void Add(T& item) {
        if (m_Entries.size() == m_Entries.capacity()) MakeRoom();
        const int32_t place = static_cast<int32_t>(m_Entries.size());
        int32_t ticket = m_FreeTicket;
        if (ticket < 0) {
            ticket = static_cast<int32_t>(m_PlaceOf.size());
            m_PlaceOf.push_back(place);
        } else {
            int32_t& placeOf = m_PlaceOf[static_cast<size_t>(ticket)];
            m_FreeTicket = placeOf;
            placeOf = place;
        }
        m_SlotOf(item) = ticket;
        m_Entries.push_back({&item, ticket});
    }

    void Remove(T& item) {
        int32_t& ticket = m_SlotOf(item);
        if (ticket < 0) return;
        int32_t& placeOf = m_PlaceOf[static_cast<size_t>(ticket)];
        Entry& entry = m_Entries[static_cast<size_t>(placeOf)];
        entry.Item = nullptr;
        entry.Ticket = -1;
        placeOf = m_FreeTicket;
        m_FreeTicket = std::exchange(ticket, -1);
        if (++m_Holes * 2 > m_Entries.size()) Compact();
    }

    View Items() {
        Compact();
        return ItemsWithHoles();
    }

    /// Without closing the holes first: a walk that skips empty items pays for them, not for moving the rest.
    View ItemsWithHoles() const { return View(m_Entries.data(), m_Entries.size()); }

    bool Empty() const { return m_Entries.size() == m_Holes; }

private:
    /// The list's room is full. Rather than grow it past what the room holds at once (holes that a fight opens
    /// between two closings would otherwise take it there), the holes are closed first where they are an eighth of it,
    /// which bounds what a join costs on average; with fewer, it grows.
    void MakeRoom() {
        if (m_Holes * 8 >= m_Entries.size()) {
            Compact();
        } else {
            m_Entries.reserve(m_Entries.capacity() * 2);
        }
    }

    void Compact() {
        if (m_Holes == 0) return;
        // A hole is told by its entry's ticket, so that no item is visited to learn whether it is still there.
        size_t kept = 0;
        for (size_t i = 0; i < m_Entries.size(); ++i) {
            const int32_t ticket = m_Entries[i].Ticket;
            if (ticket < 0) continue;
            if (kept != i) {
                m_Entries[kept] = std::move(m_Entries[i]);
                m_PlaceOf[static_cast<size_t>(ticket)] = static_cast<int32_t>(kept);
            }
            ++kept;
        }
        m_Entries.resize(kept);
        m_Holes = 0;
    }

    SlotOf m_SlotOf;
    std::vector<Entry> m_Entries;
    /// The place of the entry that holds each ticket; for a free ticket, the next free one (-1 for none).
    std::vector<int32_t> m_PlaceOf;
    int32_t m_FreeTicket = -1;
    size_t m_Holes = 0;
};

} // namespace engine
