#pragma once

#include <array>
#include <cstddef>

#include "engine/base/prefetch.h"

namespace engine {

/// What a kind of object's updates read first, turn by turn in the order of the last frame's updates. Each update
/// takes its turn, which fetches the lines that the next turn read in the last frame, and notes its own: objects
/// that the update lists call one after the other, in an order that stays from frame to frame, then wait on their
/// own lines no longer than it takes the one before to run. Only hints: what a turn notes may be gone by the next
/// frame, and fetching it changes nothing but timing. Turns past `Room` fetch and note nothing. Unlike `PassOrder`,
/// it needs no walk that begins each run, and it keeps lines rather than objects, so nothing noted is ever read.
template <size_t Lines, size_t Room = 512>
class FetchOrder {
public:
    using Turn = std::array<const void*, Lines>;

    /// This update's turn in `frame`, after fetching the lines of the next one.
    size_t Take(int frame) {
        if (frame != m_Frame) {
            m_Frame = frame;
            m_Next = 0;
        }
        const size_t turn = m_Next++;
        if (turn + 1 < Room) {
            for (const void* line : m_Turns[turn + 1]) Prefetch(line);
        }
        return turn;
    }

    void Note(size_t turn, const Turn& lines) {
        if (turn < Room) m_Turns[turn] = lines;
    }

private:
    std::array<Turn, Room> m_Turns{};
    int m_Frame = -1;
    size_t m_Next = 0;
};

} // namespace engine
