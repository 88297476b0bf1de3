#include "engine/base/heap_pages.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <malloc.h>

#include "engine/base/log.h"
#include "engine/base/strings.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <sys/mman.h>
#include <unistd.h>
#define QUOR_HEAP_ON_BREAK 1
#else
#define QUOR_HEAP_ON_BREAK 0
#endif

#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUOR_SANITIZER_HEAP 1
#else
#define QUOR_SANITIZER_HEAP 0
#endif

namespace engine {

namespace {

enum class HeapState { Unset, On, Off };

/// The heap of the main arena: the stretch from where the program's data ends to the program break.
struct BreakHeap {
    HeapState State = HeapState::Unset;
    uintptr_t Start = 0;
    /// The break as it stood when last seen: whatever lies below it has been advised.
    uintptr_t Break = 0;
    size_t PageBytes = 4096;
    size_t HugeBytes = size_t{2} << 20;
    /// One residency byte per small page of a huge one, kept so that a collapse allocates nothing.
    std::vector<unsigned char> Resident;
    /// What became of each huge-page block of the heap, from the first that starts in it: `OnHugePages`, or the number
    /// of times the kernel failed to collapse it. Its room is taken when the heap is set up: taken at a growth, it
    /// would lie at the heap's top and keep a trim from giving back what is freed below it.
    std::vector<unsigned char> Blocks;
    /// The block that the frame loop looks at next, and the frames until it does.
    size_t NextBlock = 0;
    int RevisitIn = 0;
    bool Collapses = true;
    bool CollapseFailureLogged = false;
};

BreakHeap& Heap() {
    static auto* heap = new BreakHeap;
    return *heap;
}

void StayOnSmallPages(std::string_view why) {
    Log::Info(std::string("The heap stays on small pages: ") + std::string(why));
}

std::string FirstLine(const std::string& path) {
    std::string line;
    std::ifstream file(path);
    std::getline(file, line);
    return line;
}

#if QUOR_HEAP_ON_BREAK

/// The C library's own pad, which a heap on small pages goes back to.
constexpr int SmallPagesPad = 128 << 10;

constexpr int CollapseAdvice =
#ifdef MADV_COLLAPSE
    MADV_COLLAPSE;
#else
    25; // The kernel's number for it; older C libraries do not name it.
#endif

uintptr_t ProgramBreak() {
    // Answered from the C library's own record of the break, without asking the kernel.
    return reinterpret_cast<uintptr_t>(sbrk(0));
}

uintptr_t AlignDown(uintptr_t address, size_t alignment) {
    return address / alignment * alignment;
}

uintptr_t AlignUp(uintptr_t address, size_t alignment) {
    return AlignDown(address + alignment - 1, alignment);
}

/// Where the kernel says the heap begins ("[heap]" in the process's map), or the break while it has none.
uintptr_t HeapStart() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (!line.ends_with("[heap]")) continue;
        uintptr_t start = 0;
        const std::from_chars_result read = std::from_chars(line.data(), line.data() + line.size(), start, 16);
        if (read.ec == std::errc() && *read.ptr == '-') return start;
    }
    return ProgramBreak();
}

size_t HugePageBytes() {
    uint64_t bytes = 0;
    if (TryParse(Trim(FirstLine("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size")), bytes) && bytes > 0)
        return static_cast<size_t>(bytes);
    return size_t{2} << 20;
}

/// A block's mark once the kernel has collapsed it.
constexpr unsigned char OnHugePages = 0xff;
/// The failures after which a block is left on small pages.
constexpr unsigned char MostFailures = 4;
/// The frames between two looks at a block that is not on huge pages yet.
constexpr int RevisitFrames = 4;
/// The heap that the blocks' marks cover: blocks beyond it are collapsed after a growth or a load, but not revisited.
constexpr size_t MarkedHeapBytes = size_t{16} << 30;

bool Advise(uintptr_t from, uintptr_t to, int advice) {
    return madvise(reinterpret_cast<void*>(from), to - from, advice) == 0;
}

/// Whether more than half of the small pages of the huge-page block at `block` are resident.
bool MostlyInUse(BreakHeap& heap, uintptr_t block) {
    if (mincore(reinterpret_cast<void*>(block), heap.HugeBytes, heap.Resident.data()) != 0) return false;
    size_t resident = 0;
    for (const unsigned char page : heap.Resident) resident += page & 1;
    return resident * 2 > heap.Resident.size();
}

uintptr_t FirstBlock(const BreakHeap& heap) {
    return AlignUp(heap.Start, heap.HugeBytes);
}

/// How many of the heap's huge-page blocks lie whole below `end`.
size_t BlocksBelow(const BreakHeap& heap, uintptr_t end) {
    const uintptr_t first = FirstBlock(heap);
    const uintptr_t last = AlignDown(end, heap.HugeBytes);
    return last > first ? (last - first) / heap.HugeBytes : 0;
}

/// Collapses the heap's block `index`, and marks what became of it.
void Collapse(BreakHeap& heap, size_t index) {
    const uintptr_t block = FirstBlock(heap) + index * heap.HugeBytes;
    const bool collapsed = Advise(block, block + heap.HugeBytes, CollapseAdvice);
    if (index < heap.Blocks.size()) {
        unsigned char& mark = heap.Blocks[index];
        mark = collapsed ? OnHugePages : static_cast<unsigned char>(mark + 1);
    }
    if (collapsed) return;
    // A block that straddles two of the heap's mappings (where it stood when it was set up, and a growth) cannot be
    // one page: the kernel calls that invalid. Any other failure is the system's, such as no huge page free, and may
    // pass: the block is tried again later (`Revisit`).
    if (errno == EINVAL || std::exchange(heap.CollapseFailureLogged, true)) return;
    Log::Info(std::string("The kernel left part of the heap on small pages for now: ") + std::strerror(errno));
}

/// Collapses each huge-page block of the heap that is mostly in use, one by one, since the kernel gives up on a
/// stretch at the first block that it cannot collapse. Those on huge pages already cost the kernel a look each; a
/// block that is mostly free stays on small pages, rather than be filled out to a whole one. Every block's mark starts
/// again: a trim gives back free pages from the middle of the heap too, which breaks up the huge pages that held them.
void CollapseInUse(BreakHeap& heap) {
    if (!heap.Collapses) return;
    const uintptr_t first = FirstBlock(heap);
    const size_t blocks = BlocksBelow(heap, heap.Break);
    heap.Blocks.assign(std::min(blocks, heap.Blocks.capacity()), 0);
    heap.NextBlock = 0;
    heap.RevisitIn = RevisitFrames;
    for (size_t index = 0; index < blocks; ++index) {
        if (MostlyInUse(heap, first + index * heap.HugeBytes)) Collapse(heap, index);
    }
}

/// Every few frames, looks at the next block that is not on huge pages yet, and collapses it if it is mostly in use
/// by now: what a growth's collapse found mostly free, and blocks that the kernel could not collapse at the time (it
/// had no huge page free, as when a busy system has fragmented its memory), are tried again, at most one block a look
/// and `MostFailures` times each, so that the heap ends up on huge pages whatever the system had to spare at first.
void Revisit(BreakHeap& heap) {
    if (heap.Blocks.empty() || --heap.RevisitIn > 0) return;
    heap.RevisitIn = RevisitFrames;
    const uintptr_t first = FirstBlock(heap);
    for (size_t looked = 0; looked < heap.Blocks.size(); ++looked) {
        const size_t index = heap.NextBlock;
        heap.NextBlock = (index + 1) % heap.Blocks.size();
        if (heap.Blocks[index] == OnHugePages || heap.Blocks[index] >= MostFailures) continue;
        if (MostlyInUse(heap, first + index * heap.HugeBytes)) Collapse(heap, index);
        return;
    }
    // Every block is on huge pages or left as it is: nothing more to look at until the heap changes.
    heap.Blocks.clear();
}

/// Marks the heap up to the break as worth huge pages: a growth of the break maps a stretch of its own, which the
/// kernel does not join to the advised one below it until it is advised too.
bool AdviseToBreak(BreakHeap& heap) {
    heap.Break = ProgramBreak();
    return heap.Break <= heap.Start || Advise(heap.Start, heap.Break, MADV_HUGEPAGE);
}

void PutOnHugePages(BreakHeap& heap) {
    heap.PageBytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    heap.HugeBytes = HugePageBytes();
    heap.Resident.assign(heap.HugeBytes / heap.PageBytes, 0);
    heap.Start = AlignUp(HeapStart(), heap.PageBytes);
    // Advised before it is padded, so that a kernel that refuses costs no memory.
    if (!AdviseToBreak(heap)) {
        StayOnSmallPages(std::string("the kernel refuses to advise it (") + std::strerror(errno) + ")");
        return;
    }
    if (mallopt(M_TOP_PAD, static_cast<int>(HeapPages::TopPad)) == 0) {
        StayOnSmallPages("the C library takes no pad for it");
        return;
    }
    heap.State = HeapState::On;
    heap.Blocks.reserve(MarkedHeapBytes / heap.HugeBytes);
    // A kernel that knows the advice takes it over no bytes at all.
    heap.Collapses = Advise(heap.Start, heap.Start, CollapseAdvice);
    if (!heap.Collapses)
        Log::Info(
            "The kernel does not collapse pages on request: the heap gathers onto huge pages only as the "
            "system gets to it");
    CollapseInUse(heap);
}

#endif

} // namespace

bool HeapPages::Offered(std::string_view setting) {
    return Contains(setting, "[always]") || Contains(setting, "[madvise]");
}

void HeapPages::Start(std::string_view setting) {
    BreakHeap& heap = Heap();
    if (heap.State != HeapState::Unset) return;
    heap.State = HeapState::Off;
    const std::string text = Trim(FirstLine(std::string(setting)));
    if (!Offered(text)) {
        StayOnSmallPages(text.empty() ? "the system offers no huge pages"
                                      : "the system offers no huge pages to programs that ask (" + text + ")");
        return;
    }
    // Asked after the setting, so that a refusing system is heard of in every build. A sanitizer's allocator keeps
    // its memory apart from this heap, which then holds next to nothing: there it is left as it is, and nothing
    // said, since every test would hear it.
    if (QUOR_SANITIZER_HEAP) return;
#if QUOR_HEAP_ON_BREAK
    PutOnHugePages(heap);
#else
    StayOnSmallPages("this C library's heap cannot be kept on them");
#endif
}

void HeapPages::AfterFrame() {
    BreakHeap& heap = Heap();
    if (heap.State == HeapState::Unset) Start();
#if QUOR_HEAP_ON_BREAK
    if (heap.State != HeapState::On) return;
    const uintptr_t seen = heap.Break;
    const uintptr_t now = ProgramBreak();
    if (now == seen) {
        Revisit(heap);
        return;
    }
    if (now < seen) {
        // Trimmed: what is left below stays advised, and the blocks above the break are gone.
        heap.Break = now;
        heap.Blocks.resize(std::min(heap.Blocks.size(), BlocksBelow(heap, now)));
        if (heap.NextBlock >= heap.Blocks.size()) heap.NextBlock = 0;
        return;
    }
    if (!AdviseToBreak(heap)) {
        heap.State = HeapState::Off;
        mallopt(M_TOP_PAD, SmallPagesPad);
        StayOnSmallPages(std::string("the kernel refuses to advise its growth (") + std::strerror(errno) + ")");
        return;
    }
    CollapseInUse(heap);
#endif
}

void HeapPages::AfterLoad() {
    BreakHeap& heap = Heap();
    if (heap.State == HeapState::Unset) Start();
    // What a load read (a scene's document, larger than the objects built from it) is gone by now: the heap gives
    // the pages that it held back to the system rather than keep them for allocations that may never come. While it
    // is on huge pages it keeps its pad, or the next allocations would grow it again at once.
    malloc_trim(heap.State == HeapState::On ? TopPad : 0);
#if QUOR_HEAP_ON_BREAK
    if (heap.State != HeapState::On) return;
    heap.Break = ProgramBreak();
    CollapseInUse(heap);
#endif
}

bool HeapPages::IsOn() {
    return Heap().State == HeapState::On;
}

} // namespace engine
