#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

/// Keeps the C library's heap on huge pages where the system lets a program ask for them. A frame reads objects from
/// all over a heap of some tens of megabytes; on small pages nearly every one of them costs an address translation
/// that the processor has to look up, while the translations of a heap on huge pages fit in its buffer.
///
/// Once it is on, the heap keeps a pad of `TopPad` free above what it uses, so that it grows seldom and in large
/// steps; each growth is advised for huge pages as soon as the frame loop sees the program break move; and the heap's
/// huge-page blocks that are mostly in use are collapsed onto huge pages after a growth and after a scene is loaded.
/// The blocks that were not (mostly free then, or the kernel had no huge page to spare) are looked at again, one every
/// few frames, and collapsed once they are mostly in use, so that what the heap gets does not depend on how much
/// memory the system happened to have free at the time.
/// Where the system offers no huge pages, or the kernel refuses them, it says so once in the log (as information: the
/// game runs as before, on small pages). A sanitizer's allocator does not use this heap, so it is left alone.
///
/// Nothing of it runs before `main`: the first frame or scene load starts it. Main thread only.
class HeapPages {
public:
    /// Where Linux says whether a program may ask for transparent huge pages.
    static constexpr std::string_view SystemSetting = "/sys/kernel/mm/transparent_hugepage/enabled";
    /// Free room that the heap keeps above what it uses.
    static constexpr size_t TopPad = size_t{64} << 20;

    /// Decides once, from the setting in that file, whether the heap goes on huge pages, and sets it up if so.
    /// Later calls do nothing. The frame loop and the scene loader start it with the system's own setting.
    static void Start(std::string_view setting = SystemSetting);
    /// At the end of each frame: advises a heap that has grown since, and collapses what it holds in use; or else,
    /// every few frames, looks at one block that is not on huge pages yet.
    static void AfterFrame();
    /// Once a scene is built: gives the heap's free pages back to the system, all but the pad while the heap is on huge
    /// pages, and collapses what it holds in use.
    static void AfterLoad();

    static bool IsOn();
    /// Whether the text of the setting chooses "always" or "madvise", in which a program that asks gets huge pages.
    static bool Offered(std::string_view setting);
};

} // namespace engine
