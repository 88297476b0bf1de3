#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/destroyed_count.h"

namespace engine {

/// The objects that a pass over objects lying apart in memory met in its last run, in order, so that the next run can
/// fetch the lines of those that came after the one in hand before it reaches them: a pass such as the animators'
/// meets much the same objects in much the same order from one frame to the next. Each object
/// finds its place in the last run a few places on from where the one before it did, so that one that left the pass
/// or joined it puts the rest out of step with none. What it hands out is followed only while no object has been
/// destroyed since the last run began, so none of it is gone; it is a guess, good for fetching only.
template <class T>
class PassOrder {
public:
    /// Room for so many in a run: a run that meets more notes no more, rather than grow in a frame.
    explicit PassOrder(size_t room) {
        m_Last.reserve(room);
        m_Now.reserve(room);
    }

    /// Starts a run: what the last one met becomes what this one goes by.
    void Begin() {
        std::swap(m_Last, m_Now);
        m_LastFrom = m_NowFrom;
        m_Now.clear();
        m_NowFrom = DestroyedCount();
        m_Cursor = 0;
    }

    /// Notes `item` as the next that this run meets, and gives what followed it in the last run, one and two places
    /// on; null where there was none, or where it may be gone.
    void Meet(const T* item, const T*& next, const T*& further) {
        const T* ahead[2];
        Meet(item, ahead);
        next = ahead[0];
        further = ahead[1];
    }
    /// The same for as many places on as `ahead` holds: `ahead[k]` followed it k + 1 places on, for a pass whose
    /// fetches run through several steps, one link of a chain of objects in each.
    void Meet(const T* item, std::span<const T*> ahead) {
        std::ranges::fill(ahead, nullptr);
        if (m_Now.size() < m_Now.capacity()) m_Now.push_back(item);
        const size_t size = m_Last.size();
        size_t at = m_Cursor;
        const size_t until = std::min(size, at + Search);
        while (at < until && m_Last[at] != item) ++at;
        if (at == until) return;
        m_Cursor = at + 1;
        if (m_LastFrom != DestroyedCount()) return;
        for (size_t k = 0; k < ahead.size() && at + 1 + k < size; ++k) ahead[k] = m_Last[at + 1 + k];
    }

private:
    /// How far on from the cursor an object looks for itself: those that left the pass since lie in between.
    static constexpr size_t Search = 4;

    std::vector<const T*> m_Last;
    std::vector<const T*> m_Now;
    uint64_t m_LastFrom = 0;
    uint64_t m_NowFrom = 0;
    /// Where in the last run this one's next object is looked for.
    size_t m_Cursor = 0;
};

} // namespace engine
