#include "engine/base/heap_pages.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>

#include <gmock/gmock.h>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "support/temp_folder.h"

using engine::HeapPages;

namespace {

/// What the process's map says of the heap's stretches.
struct HeapMapping {
    size_t Stretches = 0;
    size_t Advised = 0;
    size_t HugeKilobytes = 0;
};

HeapMapping ReadHeapMapping() {
    HeapMapping heap;
    std::ifstream smaps("/proc/self/smaps");
    bool inHeap = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.find(':') == line.npos || line.find('-') < line.find(':')) {
            // The first line of a stretch: its range, rights and name.
            inHeap = line.ends_with("[heap]");
            heap.Stretches += inHeap;
        } else if (inHeap && line.starts_with("AnonHugePages:")) {
            heap.HugeKilobytes += static_cast<size_t>(std::stoull(line.substr(line.find(':') + 1)));
        } else if (inHeap && line.starts_with("VmFlags:")) {
            heap.Advised += engine::Contains(line + " ", " hg ");
        }
    }
    return heap;
}

std::vector<std::string> InfosOf(const std::function<void()>& calls) {
    std::vector<std::string> infos;
    const auto listener = engine::Log::AddListener([&infos](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Info) infos.emplace_back(message);
    });
    calls();
    engine::Log::RemoveListener(listener);
    return infos;
}

} // namespace

TEST(HeapPagesTest, TheSystemOffersHugePagesWhereItsSettingChoosesAlwaysOrMadvise) {
    const std::pair<std::string_view, bool> cases[] = {
        {"[always] madvise never", true},
        {"always [madvise] never", true},
        {"always madvise [never]", false},
        {"always madvise never", false},
        {"", false},
    };
    for (const auto& [setting, offered] : cases) EXPECT_EQ(HeapPages::Offered(setting), offered) << setting;
}

TEST(HeapPagesTest, WhereTheSystemRefusesTheHeapStaysOnSmallPagesAndSaysSoOnce) {
    const TempFolder folder;
    std::ofstream(folder / "enabled") << "always madvise [never]\n";
    const std::vector<std::string> infos = InfosOf([&folder] {
        HeapPages::Start((folder / "enabled").string());
        HeapPages::Start();
        // A growth of the heap, which the frame loop would advise.
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 2048; ++i) blocks.push_back(std::make_unique<char[]>(4000));
        HeapPages::AfterFrame();
        HeapPages::AfterLoad();
    });
    EXPECT_THAT(infos,
                testing::ElementsAre(
                    "The heap stays on small pages: the system offers no huge pages to programs that ask (always "
                    "madvise [never])"));
    EXPECT_FALSE(HeapPages::IsOn());
    EXPECT_EQ(ReadHeapMapping().Advised, 0u);
}

TEST(HeapPagesTest, AGrownHeapIsAdvisedAndHeldOnHugePagesAndATrimKeepsItsPad) {
    HeapPages::Start();
    if (!HeapPages::IsOn()) GTEST_SKIP() << "this system or build keeps the heap on small pages";
    // The log's state and the room of its line are made before the blocks, as they are in the game by the time a heap
    // grows: made by the line of a collapse that fails, they would lie above the blocks and hold the heap's top down.
    engine::Log::Info(
        "The heap is about to grow by 48 MB, which the frame loop advises and collapses onto huge pages.");
    // 48 MB in small blocks, as a room's objects come: the break moves well past what was advised.
    constexpr int Blocks = 48 * 256;
    std::vector<std::unique_ptr<char[]>> blocks;
    // Its own room lies below the blocks, so that once they are freed the heap's top is free from them up.
    blocks.reserve(Blocks);
    for (int i = 0; i < Blocks; ++i) {
        blocks.push_back(std::make_unique<char[]>(4000));
        std::memset(blocks.back().get(), 1, 4000);
    }
    HeapPages::AfterFrame();
    // Freed, they go back to the heap's top, which a trim shortens to the pad. (What is read of the map is read
    // after: its lines, freed, would be kept aside above the blocks and hold the top down.)
    blocks.clear();
    ASSERT_GT(mallinfo2().keepcost, HeapPages::TopPad) << "the blocks went back to the heap's top";
    HeapPages::AfterLoad();
    EXPECT_GE(mallinfo2().keepcost, HeapPages::TopPad) << "the trim leaves the pad";

    const HeapMapping heap = ReadHeapMapping();
    EXPECT_EQ(heap.Advised, heap.Stretches) << "every stretch of the heap is advised";
    EXPECT_GE(heap.HugeKilobytes, 40u << 10) << "and what the blocks held is on huge pages";
}

TEST(HeapPagesTest, BlocksFilledAfterTheGrowthsCollapseAreCollapsedOverTheNextFrames) {
    HeapPages::Start();
    if (!HeapPages::IsOn()) GTEST_SKIP() << "this system or build keeps the heap on small pages";
    // 48 MB in blocks of 64 KB: their headers put one small page in sixteen in use before the growth is advised, so
    // its collapse finds every huge-page block mostly free and leaves it, and what fills them later stays on small
    // pages until a block is collapsed again.
    constexpr size_t Block = size_t{64} << 10;
    constexpr int Blocks = 48 * 16;
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(Blocks);
    for (int i = 0; i < Blocks; ++i) blocks.push_back(std::make_unique_for_overwrite<char[]>(Block));
    HeapPages::AfterFrame();
    for (const auto& block : blocks) std::memset(block.get(), 1, Block);
    const size_t before = ReadHeapMapping().HugeKilobytes;
    // Each huge-page block is looked at once in a few frames.
    for (int frame = 0; frame < 2000; ++frame) HeapPages::AfterFrame();
    EXPECT_GE(ReadHeapMapping().HugeKilobytes, before + (40u << 10)) << "the filled blocks went onto huge pages";
}
