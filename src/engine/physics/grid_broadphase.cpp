#include "engine/physics/grid_broadphase.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <LinearMath/btAabbUtil2.h>

#include <deque>

#include "engine/base/line_allocator.h"
#include "engine/base/prefetch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace engine {

class GridBroadphase::Grid final : public btBroadphaseInterface {
public:
    explicit Grid(float cellSize);
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    /// The proxies whose boxes, widened by the moving shape's box from `aabbMin` to `aabbMax` about its centre, the
    /// ray meets within the callback's reach, as Bullet's tree would test them.
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    /// The proxies whose boxes meet this one, borders included.
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    /// The same proxies added to a list, without a call for each, of those whose filter group shares a bit with
    /// `groups`, and not those marked unless `takeMarked`.
    void Gather(const btVector3& aabbMin, const btVector3& aabbMax, int groups, bool takeMarked,
                std::vector<Found>& found);
    static uint32_t NumberOf(const btBroadphaseProxy* proxy) { return static_cast<const Proxy&>(*proxy).Index; }
    void MoveBox(uint32_t number, const btVector3& low, const btVector3& high) {
        setAabb(m_ByIndex[number], low, high, nullptr);
    }
    void BoxOf(uint32_t number, btVector3& low, btVector3& high) const { getAabb(m_ByIndex[number], low, high); }
    void SetFilter(btBroadphaseProxy* proxy, int group, bool marked);
    void Keep(const btVector3& aabbMin, const btVector3& aabbMax, int groups, bool takeMarked,
              std::span<const uint32_t> passOver);
    void Forget() { m_Keeping = false; }
    void Fetch(float x, float z) const {
        const Head& head = m_Heads[BucketOf(CellOf(x), CellOf(z))];
        if (head.Count == 0) return;
        Prefetch(head.Entries);
        if (head.Count > 2) Prefetch(head.Entries + 2);
    }
    /// Nothing: no pair is ever made.
    void calculateOverlappingPairs(btDispatcher*) override {}
    btOverlappingPairCache* getOverlappingPairCache() override { return &m_Pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &m_Pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    /// Whether every box is listed in each of its cells once, with its numbers as they stand, and nothing else is; and
    /// whether each cell keeps the groups of its boxes.
    bool IsSound() const;

private:
    struct Cells {
        int32_t X0;
        int32_t Z0;
        int32_t X1;
        int32_t Z1;
    };
    /// How many of a proxy's cells keep where its entry lies in their lists.
    static constexpr int32_t SlotCells = 4;
    struct Proxy : btBroadphaseProxy {
        Cells Span{};
        /// Its place in `m_ByIndex` and `m_Seen`, for good.
        uint32_t Index = 0;
        bool Wide = false;
        bool Marked = false;
        /// Where its entry lies in the list of each of its first cells, row by row (a unit covers one to four), so
        /// that a box that moves within its cells changes its entries without a search through the lists.
        std::array<uint32_t, SlotCells> Slots{};
    };
    /// A box as a cell lists it, with its proxy's filter group, so that a query reads the boxes of a cell in a row and
    /// reaches the proxy only of a box that it hands over. Two to a line of memory, none across two: a cell's list is
    /// read whole by each query that crosses it.
    struct alignas(32) Entry {
        float Low[3];
        float High[3];
        int32_t Group;
        uint32_t Index : 31;
        uint32_t Marked : 1;
    };
    static_assert(sizeof(Entry) == 32);

    /// A cell's list of boxes. It starts a line of memory, so that no box of it lies across two.
    using List = std::vector<Entry, LineAllocator<Entry>>;
    /// What a gather reads of a cell before its boxes, kept side by side with the other cells' in an array of its own,
    /// four to a line of memory: the filter groups of all its boxes, for a gather to pass over a cell where none is on
    /// its groups without reading more of it, and where its list lies. The groups stay exact: a box that leaves or
    /// changes its group gives them afresh; the rest follows each change of the list.
    struct Head {
        const Entry* Entries = nullptr;
        uint32_t Count = 0;
        uint32_t Groups = 0;
    };
    static_assert(sizeof(Head) == 16);

    int32_t CellOf(double coordinate) const;
    Cells CellsOf(const btVector3& low, const btVector3& high) const;
    /// Within the cells that ever held a box; empty (`X0 > X1`) when they meet none.
    Cells Clip(Cells cells) const;
    uint32_t BucketOf(int32_t x, int32_t z) const;
    /// Its head, after a change of the list.
    void Follow(uint32_t bucket) {
        Head& head = m_Heads[bucket];
        head.Entries = m_Lists[bucket].data();
        head.Count = static_cast<uint32_t>(m_Lists[bucket].size());
    }
    /// Its head, after a box left the list or changed its group.
    void Regroup(uint32_t bucket) {
        uint32_t groups = 0;
        for (const Entry& entry : m_Lists[bucket]) groups |= static_cast<uint32_t>(entry.Group);
        m_Heads[bucket].Groups = groups;
        Follow(bucket);
    }
    void Insert(Proxy& proxy);
    void Take(Proxy& proxy);
    /// The cell of the span at `x`, `z` in the span's order, row by row.
    static int64_t OrdinalOf(const Cells& span, int32_t x, int32_t z) {
        return (int64_t{z} - span.Z0) * (int64_t{span.X1} - span.X0 + 1) + (int64_t{x} - span.X0);
    }
    /// The proxy's entry in the list of a bucket of its span, found through the slot that the cell of that ordinal
    /// keeps where it has one; null where the list does not hold it.
    static Entry* EntryIn(List& list, const Proxy& proxy, int64_t ordinal);
    /// After the entry at `slot` of a bucket's list has come there from another place in it: the slots that its
    /// proxy keeps for that bucket.
    void Moved(uint32_t bucket, uint32_t slot);
    /// A mark that no proxy carries yet, for a query to tell those it has handed over.
    uint32_t NextStamp();
    void NoteFilter(int group, bool marked) {
        m_Groups |= static_cast<uint32_t>(group);
        m_NoGroup |= group == 0;
        m_AnyMarked |= marked;
    }
    /// Whether every entry passes a gather with this filter.
    bool TakesAll(int groups, bool takeMarked) const {
        return !m_NoGroup && (m_Groups & ~static_cast<uint32_t>(groups)) == 0 && (takeMarked || !m_AnyMarked);
    }
    Proxy* OwnerOf(const Entry& entry) const { return m_ByIndex[entry.Index]; }
    /// Adds what a gather hands over of the entry, copied straight from the entry into the list: a record put
    /// together first on the stack was read back whole before its fields had landed there.
    static void AddFound(std::vector<Found>& found, const Entry& entry) {
        static_assert(offsetof(Entry, High) == offsetof(Found, High) &&
                      offsetof(Found, Number) == sizeof(Entry::Low) * 2);
        Found& added = found.emplace_back();
        std::memcpy(&added, &entry, offsetof(Found, Number));
        added.Number = entry.Index;
    }
    /// Whether a query with this stamp has handed the entry's proxy over already, and marks it.
    bool SeenBefore(const Entry& entry, uint32_t stamp) { return std::exchange(m_Seen[entry.Index], stamp) == stamp; }
    /// The entry of each proxy whose box meets this one and, if `Filtered`, whose group shares a bit with `groups`
    /// and which is not marked unless `takeMarked`.
    template <bool Filtered, class Take>
    void ForEachMeeting(const btVector3& aabbMin, const btVector3& aabbMax, int groups, bool takeMarked, Take&& take);
    /// Applies `change` to each entry of the proxy.
    template <class Change>
    void ForEachEntry(Proxy& proxy, Change&& change);

    float m_CellSize;
    double m_InverseCellSize;
    btNullPairCache m_Pairs;
    std::deque<Proxy> m_Proxies;
    std::vector<Proxy*> m_FreeProxies;
    /// By their indices: each proxy, and the stamp of the last query that handed it over or turned it away, kept
    /// apart so that the test reads no proxy.
    std::vector<Proxy*> m_ByIndex;
    std::vector<uint32_t> m_Seen;
    /// Every group that a proxy was ever given, whether one was given none and whether one was ever marked: a filter
    /// that takes them all needs no test.
    uint32_t m_Groups = 0;
    bool m_NoGroup = false;
    bool m_AnyMarked = false;
    /// Moves with every box that joins, leaves, moves or changes its group.
    uint64_t m_Version = 0;
    /// While `m_Keeping`: the entries whose boxes met the kept box, and were on its groups, at `m_KeptVersion`.
    std::vector<Entry> m_Kept;
    float m_KeptLow[3]{};
    float m_KeptHigh[3]{};
    int m_KeptGroups = 0;
    bool m_KeptMarked = false;
    uint64_t m_KeptVersion = 0;
    bool m_Keeping = false;
    /// Each bucket's list and its head, by the bucket's number.
    std::vector<List> m_Lists;
    std::vector<Head, LineAllocator<Head>> m_Heads;
    std::vector<Entry> m_Wide;
    /// The cells that ever held a box, so that a long ray walks only those.
    Cells m_Used{1, 1, 0, 0};
    uint32_t m_Stamp = 0;
    int m_NextId = 1;
};

namespace {

/// The cells about the origin, where a room stands, each have a list of their own, row by row, so that a query reads
/// the heads of neighbouring cells together; the side is a power of two.
constexpr uint32_t DenseSide = 64;
constexpr uint32_t DenseCells = DenseSide * DenseSide;
/// Cells beyond those share these lists by a hash: a power of two; cells that share a list only cost their neighbours
/// a box test.
constexpr uint32_t BucketCount = 4096;

/// The room that a cell's list is given when it first lists a box: a room's floor and bounds are listed in every cell
/// of it as the room is built, so that the units and shots that then come and go in a cell find their room made,
/// and a fight allocates only where more boxes than this crowd one cell.
constexpr size_t CellRoom = 16;

/// Cell numbers stay within this, so that boxes and rays of any size give sound numbers.
constexpr double CellLimit = 1 << 24;

/// Borders included, as Bullet's tests have it.
template <class Entry>
bool Meets(const Entry& entry, const float low[3], const float high[3]) {
    return entry.Low[0] <= high[0] && entry.High[0] >= low[0] && entry.Low[1] <= high[1] && entry.High[1] >= low[1] &&
           entry.Low[2] <= high[2] && entry.High[2] >= low[2];
}

template <class Entry>
void SetBox(Entry& entry, const btVector3& low, const btVector3& high) {
    for (int axis = 0; axis < 3; ++axis) {
        entry.Low[axis] = low[axis];
        entry.High[axis] = high[axis];
    }
}

} // namespace

GridBroadphase::Grid::Grid(float cellSize)
    : m_CellSize(cellSize),
      m_InverseCellSize(1.0 / static_cast<double>(cellSize)),
      m_Lists(DenseCells + BucketCount),
      m_Heads(DenseCells + BucketCount) {}

int32_t GridBroadphase::Grid::CellOf(double coordinate) const {
    double cell = coordinate * m_InverseCellSize;
    // Also takes a coordinate that is not a number to the low end.
    if (!(cell > -CellLimit)) cell = -CellLimit;
    if (!(cell < CellLimit)) cell = CellLimit;
    // The floor, without a call into the maths library.
    const auto whole = static_cast<int32_t>(cell);
    return static_cast<double>(whole) > cell ? whole - 1 : whole;
}

GridBroadphase::Grid::Cells GridBroadphase::Grid::CellsOf(const btVector3& low, const btVector3& high) const {
    return {CellOf(low.x()), CellOf(low.z()), CellOf(high.x()), CellOf(high.z())};
}

GridBroadphase::Grid::Cells GridBroadphase::Grid::Clip(Cells cells) const {
    return {std::max(cells.X0, m_Used.X0), std::max(cells.Z0, m_Used.Z0), std::min(cells.X1, m_Used.X1),
            std::min(cells.Z1, m_Used.Z1)};
}

uint32_t GridBroadphase::Grid::BucketOf(int32_t x, int32_t z) const {
    const uint32_t column = static_cast<uint32_t>(x) + DenseSide / 2;
    const uint32_t row = static_cast<uint32_t>(z) + DenseSide / 2;
    if (column < DenseSide && row < DenseSide) return row * DenseSide + column;
    const uint32_t hash = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    return DenseCells + (hash & (BucketCount - 1));
}

void GridBroadphase::Grid::Insert(Proxy& proxy) {
    const Cells span = CellsOf(proxy.m_aabbMin, proxy.m_aabbMax);
    proxy.Span = span;
    const int64_t count = (int64_t{span.X1} - span.X0 + 1) * (int64_t{span.Z1} - span.Z0 + 1);
    proxy.Wide = count > WideCells;
    NoteFilter(proxy.m_collisionFilterGroup, proxy.Marked);
    Entry entry{{}, {}, proxy.m_collisionFilterGroup, proxy.Index, proxy.Marked};
    SetBox(entry, proxy.m_aabbMin, proxy.m_aabbMax);
    if (proxy.Wide) {
        m_Wide.push_back(entry);
        return;
    }
    if (m_Used.X0 > m_Used.X1) {
        m_Used = span;
    } else {
        m_Used = {std::min(m_Used.X0, span.X0), std::min(m_Used.Z0, span.Z0), std::max(m_Used.X1, span.X1),
                  std::max(m_Used.Z1, span.Z1)};
    }
    for (int32_t z = span.Z0; z <= span.Z1; ++z) {
        for (int32_t x = span.X0; x <= span.X1; ++x) {
            // Two of its cells may share a bucket, which then lists it once.
            const uint32_t bucket = BucketOf(x, z);
            List& list = m_Lists[bucket];
            if (list.capacity() == 0) list.reserve(CellRoom);
            if (list.empty() || list.back().Index != proxy.Index) list.push_back(entry);
            if (const int64_t ordinal = OrdinalOf(span, x, z); ordinal < SlotCells)
                proxy.Slots[static_cast<size_t>(ordinal)] = static_cast<uint32_t>(list.size() - 1);
            m_Heads[bucket].Groups |= static_cast<uint32_t>(entry.Group);
            Follow(bucket);
        }
    }
}

void GridBroadphase::Grid::Take(Proxy& proxy) {
    const auto removeOne = [&](uint32_t bucket, int64_t ordinal) {
        List& list = m_Lists[bucket];
        Entry* const at = EntryIn(list, proxy, ordinal);
        // Gone already from a bucket that two of its cells share.
        if (!at) return;
        const bool last = at == &list.back();
        *at = list.back();
        list.pop_back();
        if (!last) Moved(bucket, static_cast<uint32_t>(at - list.data()));
        Regroup(bucket);
    };
    if (proxy.Wide) {
        // Few, and the order in which queries try them is kept.
        m_Wide.erase(
            std::find_if(m_Wide.begin(), m_Wide.end(), [&](const Entry& entry) { return entry.Index == proxy.Index; }));
        return;
    }
    const Cells span = proxy.Span;
    for (int32_t z = span.Z0; z <= span.Z1; ++z) {
        for (int32_t x = span.X0; x <= span.X1; ++x) removeOne(BucketOf(x, z), OrdinalOf(span, x, z));
    }
}

GridBroadphase::Grid::Entry* GridBroadphase::Grid::EntryIn(List& list, const Proxy& proxy, int64_t ordinal) {
    if (ordinal < SlotCells) {
        const uint32_t slot = proxy.Slots[static_cast<size_t>(ordinal)];
        if (slot < list.size() && list[slot].Index == proxy.Index) [[likely]]
            return &list[slot];
    }
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const Entry& entry) { return entry.Index == proxy.Index; });
    return at == list.end() ? nullptr : &*at;
}

void GridBroadphase::Grid::Moved(uint32_t bucket, uint32_t slot) {
    Proxy& owner = *m_ByIndex[m_Lists[bucket][slot].Index];
    const Cells& span = owner.Span;
    // Its first cells, of which one or more (that share the bucket) lie in this list.
    int64_t ordinal = 0;
    for (int32_t z = span.Z0; z <= span.Z1 && ordinal < SlotCells; ++z) {
        for (int32_t x = span.X0; x <= span.X1 && ordinal < SlotCells; ++x, ++ordinal) {
            if (BucketOf(x, z) == bucket) owner.Slots[static_cast<size_t>(ordinal)] = slot;
        }
    }
}

uint32_t GridBroadphase::Grid::NextStamp() {
    if (++m_Stamp == 0) {
        std::fill(m_Seen.begin(), m_Seen.end(), 0);
        m_Stamp = 1;
    }
    return m_Stamp;
}

btBroadphaseProxy* GridBroadphase::Grid::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                                     void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                     btDispatcher*) {
    Proxy* proxy = nullptr;
    if (m_FreeProxies.empty()) {
        proxy = &m_Proxies.emplace_back();
        proxy->Index = static_cast<uint32_t>(m_ByIndex.size());
        m_ByIndex.push_back(proxy);
        m_Seen.push_back(0);
    } else {
        proxy = m_FreeProxies.back();
        m_FreeProxies.pop_back();
    }
    proxy->m_clientObject = userPtr;
    proxy->m_collisionFilterGroup = collisionFilterGroup;
    proxy->m_collisionFilterMask = collisionFilterMask;
    proxy->m_uniqueId = m_NextId++;
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->Marked = false;
    m_Seen[proxy->Index] = 0;
    ++m_Version;
    Insert(*proxy);
    return proxy;
}

void GridBroadphase::Grid::destroyProxy(btBroadphaseProxy* handle, btDispatcher*) {
    auto& proxy = static_cast<Proxy&>(*handle);
    ++m_Version;
    Take(proxy);
    proxy.m_clientObject = nullptr;
    m_FreeProxies.push_back(&proxy);
}

void GridBroadphase::Grid::setAabb(btBroadphaseProxy* handle, const btVector3& aabbMin, const btVector3& aabbMax,
                                   btDispatcher*) {
    auto& proxy = static_cast<Proxy&>(*handle);
    ++m_Version;
    const Cells span = CellsOf(aabbMin, aabbMax);
    const Cells& was = proxy.Span;
    if (span.X0 != was.X0 || span.Z0 != was.Z0 || span.X1 != was.X1 || span.Z1 != was.Z1) {
        Take(proxy);
        proxy.m_aabbMin = aabbMin;
        proxy.m_aabbMax = aabbMax;
        Insert(proxy);
        return;
    }
    proxy.m_aabbMin = aabbMin;
    proxy.m_aabbMax = aabbMax;
    // Within its cells: each cell's copy of the box changes.
    ForEachEntry(proxy, [&](Entry& entry) { SetBox(entry, aabbMin, aabbMax); });
}

void GridBroadphase::Grid::SetFilter(btBroadphaseProxy* handle, int group, bool marked) {
    auto& proxy = static_cast<Proxy&>(*handle);
    if (proxy.m_collisionFilterGroup == group && proxy.Marked == marked) return;
    proxy.m_collisionFilterGroup = group;
    proxy.Marked = marked;
    ++m_Version;
    NoteFilter(group, marked);
    ForEachEntry(proxy, [&](Entry& entry) {
        entry.Group = group;
        entry.Marked = marked;
    });
    if (!proxy.Wide) {
        for (int32_t z = proxy.Span.Z0; z <= proxy.Span.Z1; ++z) {
            for (int32_t x = proxy.Span.X0; x <= proxy.Span.X1; ++x) Regroup(BucketOf(x, z));
        }
    }
}

template <class Change>
void GridBroadphase::Grid::ForEachEntry(Proxy& proxy, Change&& change) {
    // A list holds a box once.
    if (proxy.Wide) {
        for (Entry& entry : m_Wide) {
            if (entry.Index != proxy.Index) continue;
            change(entry);
            return;
        }
        return;
    }
    const Cells& span = proxy.Span;
    int64_t ordinal = 0;
    for (int32_t z = span.Z0; z <= span.Z1; ++z) {
        for (int32_t x = span.X0; x <= span.X1; ++x, ++ordinal) {
            if (Entry* const entry = EntryIn(m_Lists[BucketOf(x, z)], proxy, ordinal)) change(*entry);
        }
    }
}

void GridBroadphase::Grid::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

template <bool Filtered, class Take>
void GridBroadphase::Grid::ForEachMeeting(const btVector3& aabbMin, const btVector3& aabbMax, int groups,
                                          bool takeMarked, Take&& take) {
    const float low[3] = {aabbMin.x(), aabbMin.y(), aabbMin.z()};
    const float high[3] = {aabbMax.x(), aabbMax.y(), aabbMax.z()};
    // The mark last: few of the boxes that a query meets are marked.
    const auto passes = [&](const Entry& entry) {
        return (!Filtered || (entry.Group & groups) != 0) && Meets(entry, low, high) &&
               (!Filtered || takeMarked || !entry.Marked);
    };
    for (const Entry& entry : m_Wide) {
        if (passes(entry)) take(entry);
    }
    const Cells cells = Clip(CellsOf(aabbMin, aabbMax));
    // A cell that lists no box on the filter's groups is passed over with a look at its head alone.
    const auto holdsGroups = [&](const Head& head) {
        return !Filtered || (head.Groups & static_cast<uint32_t>(groups)) != 0;
    };
    if (cells.X0 == cells.X1 && cells.Z0 == cells.Z1) {
        // One cell (most queries): each box is listed there once.
        const Head& head = m_Heads[BucketOf(cells.X0, cells.Z0)];
        if (!holdsGroups(head)) return;
        for (const Entry *entry = head.Entries, *end = entry + head.Count; entry != end; ++entry) {
            if (passes(*entry)) take(*entry);
        }
        return;
    }
    const uint32_t stamp = NextStamp();
    for (int32_t z = cells.Z0; z <= cells.Z1; ++z) {
        for (int32_t x = cells.X0; x <= cells.X1; ++x) {
            const Head& head = m_Heads[BucketOf(x, z)];
            if (!holdsGroups(head)) continue;
            for (const Entry *entry = head.Entries, *end = entry + head.Count; entry != end; ++entry) {
                if (!passes(*entry) || SeenBefore(*entry, stamp)) continue;
                take(*entry);
            }
        }
    }
}

void GridBroadphase::Grid::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                    btBroadphaseAabbCallback& callback) {
    ForEachMeeting<false>(aabbMin, aabbMax, 0, true, [&](const Entry& entry) { callback.process(OwnerOf(entry)); });
}

void GridBroadphase::Grid::Gather(const btVector3& aabbMin, const btVector3& aabbMax, int groups, bool takeMarked,
                                  std::vector<Found>& found) {
    if (m_Keeping && groups == m_KeptGroups && takeMarked == m_KeptMarked && m_Version == m_KeptVersion) {
        const float low[3] = {aabbMin.x(), aabbMin.y(), aabbMin.z()};
        const float high[3] = {aabbMax.x(), aabbMax.y(), aabbMax.z()};
        // Within the kept box, whatever meets this box is among the kept entries, each once.
        if (m_KeptLow[0] <= low[0] && m_KeptLow[1] <= low[1] && m_KeptLow[2] <= low[2] && high[0] <= m_KeptHigh[0] &&
            high[1] <= m_KeptHigh[1] && high[2] <= m_KeptHigh[2]) {
            for (const Entry& entry : m_Kept) {
                if (Meets(entry, low, high)) AddFound(found, entry);
            }
            return;
        }
    }
    const auto take = [&](const Entry& entry) { AddFound(found, entry); };
    if (TakesAll(groups, takeMarked)) return ForEachMeeting<false>(aabbMin, aabbMax, 0, true, take);
    ForEachMeeting<true>(aabbMin, aabbMax, groups, takeMarked, take);
}

void GridBroadphase::Grid::Keep(const btVector3& aabbMin, const btVector3& aabbMax, int groups, bool takeMarked,
                                std::span<const uint32_t> passOver) {
    m_Keeping = false;
    m_Kept.clear();
    for (int axis = 0; axis < 3; ++axis) {
        m_KeptLow[axis] = aabbMin[axis];
        m_KeptHigh[axis] = aabbMax[axis];
    }
    // A controller passes over a few, which each entry is compared with at once: most are none of them.
    std::array<uint32_t, 4> few;
    few.fill(UINT32_MAX);
    const bool isFew = passOver.size() <= few.size();
    if (isFew) std::ranges::copy(passOver, few.begin());
    const auto take = [&](const Entry& entry) {
        const uint32_t index = entry.Index;
        const bool passed = isFew ? index == few[0] || index == few[1] || index == few[2] || index == few[3]
                                  : std::ranges::find(passOver, index) != passOver.end();
        if (!passed) m_Kept.push_back(entry);
    };
    if (TakesAll(groups, takeMarked)) {
        ForEachMeeting<false>(aabbMin, aabbMax, 0, true, take);
    } else {
        ForEachMeeting<true>(aabbMin, aabbMax, groups, takeMarked, take);
    }
    m_KeptGroups = groups;
    m_KeptMarked = takeMarked;
    m_KeptVersion = m_Version;
    m_Keeping = true;
}

void GridBroadphase::Grid::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                                   const btVector3& aabbMin, const btVector3& aabbMax) {
    const uint32_t stamp = NextStamp();
    // Bullet's own test of a box against the ray, the box widened by the moving shape's.
    const auto meets = [&](const Entry& entry) {
        const btVector3 bounds[2] = {btVector3(entry.Low[0], entry.Low[1], entry.Low[2]) - aabbMax,
                                     btVector3(entry.High[0], entry.High[1], entry.High[2]) - aabbMin};
        btScalar enter = 0;
        return btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, enter, 0,
                          callback.m_lambda_max);
    };
    for (const Entry& entry : m_Wide) {
        if (meets(entry)) callback.process(OwnerOf(entry));
    }
    // Column by column of cells along x, the cells in z that the moving box crosses while it is over that column; in
    // doubles, so that an endless ray's columns are found as well as a short one's. A hair more is taken on each side:
    // a box that it brings in only costs its test.
    const double slack = 1e-4;
    const double fromX = rayFrom.x();
    const double fromZ = rayFrom.z();
    const double dx = static_cast<double>(rayTo.x()) - fromX;
    const double dz = static_cast<double>(rayTo.z()) - fromZ;
    const double lowX = aabbMin.x();
    const double highX = aabbMax.x();
    const double lowZ = aabbMin.z();
    const double highZ = aabbMax.z();
    const int32_t firstColumn = std::max(CellOf(std::min(fromX, fromX + dx) + lowX - slack), m_Used.X0);
    const int32_t lastColumn = std::min(CellOf(std::max(fromX, fromX + dx) + highX + slack), m_Used.X1);
    for (int32_t x = firstColumn; x <= lastColumn; ++x) {
        double enter = 0;
        double exit = 1;
        if (dx != 0) {
            const double left = static_cast<double>(x) * m_CellSize - slack;
            const double right = static_cast<double>(x + 1) * m_CellSize + slack;
            double a = (left - highX - fromX) / dx;
            double b = (right - lowX - fromX) / dx;
            if (a > b) std::swap(a, b);
            enter = std::max(enter, a);
            exit = std::min(exit, b);
            if (enter > exit) continue;
        }
        const double zEnter = fromZ + enter * dz;
        const double zExit = fromZ + exit * dz;
        const int32_t firstRow = std::max(CellOf(std::min(zEnter, zExit) + lowZ - slack), m_Used.Z0);
        const int32_t lastRow = std::min(CellOf(std::max(zEnter, zExit) + highZ + slack), m_Used.Z1);
        for (int32_t z = firstRow; z <= lastRow; ++z) {
            for (const Entry& entry : m_Lists[BucketOf(x, z)]) {
                if (!meets(entry) || SeenBefore(entry, stamp)) continue;
                callback.process(OwnerOf(entry));
            }
        }
    }
}

bool GridBroadphase::Grid::IsSound() const {
    const auto sameBox = [](const Entry& entry, const Proxy& proxy) {
        for (int axis = 0; axis < 3; ++axis) {
            if (entry.Low[axis] != proxy.m_aabbMin[axis] || entry.High[axis] != proxy.m_aabbMax[axis]) return false;
        }
        return entry.Group == proxy.m_collisionFilterGroup && (entry.Marked != 0) == proxy.Marked;
    };
    const auto listedOnce = [&](const auto& list, const Proxy& proxy) {
        int count = 0;
        for (const Entry& entry : list) {
            if (entry.Index != proxy.Index) continue;
            if (!sameBox(entry, proxy)) return false;
            ++count;
        }
        return count == 1;
    };
    size_t expected = 0;
    for (const Proxy& proxy : m_Proxies) {
        if (!proxy.m_clientObject) continue;
        if (proxy.Wide) {
            if (!listedOnce(m_Wide, proxy)) return false;
            continue;
        }
        std::vector<uint32_t> buckets;
        for (int32_t z = proxy.Span.Z0; z <= proxy.Span.Z1; ++z) {
            for (int32_t x = proxy.Span.X0; x <= proxy.Span.X1; ++x) buckets.push_back(BucketOf(x, z));
        }
        // Each of its first cells keeps where its entry lies.
        for (size_t ordinal = 0; ordinal < buckets.size() && ordinal < SlotCells; ++ordinal) {
            const List& list = m_Lists[buckets[ordinal]];
            const uint32_t slot = proxy.Slots[ordinal];
            if (slot >= list.size() || list[slot].Index != proxy.Index) return false;
        }
        std::sort(buckets.begin(), buckets.end());
        buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
        for (const uint32_t bucket : buckets) {
            if (!listedOnce(m_Lists[bucket], proxy)) return false;
        }
        expected += buckets.size();
    }
    size_t listed = 0;
    for (size_t bucket = 0; bucket < m_Lists.size(); ++bucket) {
        const List& list = m_Lists[bucket];
        const Head& head = m_Heads[bucket];
        listed += list.size();
        uint32_t groups = 0;
        for (const Entry& entry : list) groups |= static_cast<uint32_t>(entry.Group);
        if (groups != head.Groups || head.Entries != list.data() || head.Count != list.size()) return false;
    }
    return listed == expected;
}

void GridBroadphase::Grid::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    aabbMax.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (const Proxy& proxy : m_Proxies) {
        if (!proxy.m_clientObject) continue;
        aabbMin.setMin(proxy.m_aabbMin);
        aabbMax.setMax(proxy.m_aabbMax);
    }
}

GridBroadphase::GridBroadphase(float cellSize) : m_Grid(std::make_unique<Grid>(cellSize)) {}

GridBroadphase::~GridBroadphase() = default;

btBroadphaseInterface& GridBroadphase::Interface() {
    return *m_Grid;
}

void GridBroadphase::Gather(const btVector3& low, const btVector3& high, int groups, bool takeMarked,
                            std::vector<Found>& found) {
    m_Grid->Gather(low, high, groups, takeMarked, found);
}

uint32_t GridBroadphase::NumberOf(const btBroadphaseProxy* proxy) {
    return Grid::NumberOf(proxy);
}

void GridBroadphase::SetFilter(btBroadphaseProxy* proxy, int group, bool marked) {
    m_Grid->SetFilter(proxy, group, marked);
}

void GridBroadphase::MoveBox(uint32_t number, const btVector3& low, const btVector3& high) {
    m_Grid->MoveBox(number, low, high);
}

void GridBroadphase::BoxOf(uint32_t number, btVector3& low, btVector3& high) const {
    m_Grid->BoxOf(number, low, high);
}

void GridBroadphase::Keep(const btVector3& low, const btVector3& high, int groups, bool takeMarked,
                          std::span<const uint32_t> passOver) {
    m_Grid->Keep(low, high, groups, takeMarked, passOver);
}

void GridBroadphase::Forget() {
    m_Grid->Forget();
}

void GridBroadphase::Fetch(float x, float z) const {
    m_Grid->Fetch(x, z);
}

bool GridBroadphase::IsSound() const {
    return m_Grid->IsSound();
}

} // namespace engine
