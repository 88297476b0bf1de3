#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/reflect/type.h"
#include "engine/reflect/type_table_state.h"
#include "engine/scene/transform.h"

// No fixture: the engine's would build the type table before the test.

namespace engine {
namespace {

constexpr int Threads = 6;

/// Runs `work(thread)` on several threads that start together, and joins them.
template <class Work>
void RunTogether(Work work) {
    std::latch start(Threads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < Threads; ++thread) {
        threads.emplace_back([&, thread] {
            start.arrive_and_wait();
            work(thread);
        });
    }
    for (std::thread& thread : threads) thread.join();
}

TEST(TypeTableThreadsTest, AThreadThatComesWhileAnotherBuildsTheTableWaitsForAllOfIt) {
    if (detail::TypeTableBuilt())
        GTEST_SKIP() << "The table was built before this test, which needs a process of its own";
    std::array<const Type*, Threads> found{};
    std::array<size_t, Threads> registered{};
    RunTogether([&](int thread) {
        found[thread] = TypeTable::Find("Transform");
        registered[thread] = TypeTable::All().size();
    });
    for (int thread = 0; thread < Threads; ++thread) {
        EXPECT_EQ(found[thread], &TypeOf<Transform>()) << "thread " << thread;
        EXPECT_EQ(registered[thread], TypeTable::All().size()) << "thread " << thread;
    }
    EXPECT_FALSE(TypeOf<Transform>().Fields().empty());
}

struct FreshBase {};

template <int N>
struct Fresh : FreshBase {};

template <int... N>
std::vector<const std::type_info*> FreshInfos(std::integer_sequence<int, N...>) {
    return {&typeid(Fresh<N>)...};
}

TEST(TypeTableThreadsTest, TypesFirstMetOnSeveralThreadsAtOnceAreEachAddedOnce) {
    // Enough new types that the table's arrays grow while other threads read them.
    const std::vector<const std::type_info*> infos = FreshInfos(std::make_integer_sequence<int, 3000>());
    std::array<std::vector<const Type*>, Threads> found;
    RunTogether([&](int thread) {
        // Each thread starts at another place, so that most of its types are new to it.
        std::vector<const Type*>& mine = found[thread];
        mine.resize(infos.size());
        const size_t start = infos.size() * static_cast<size_t>(thread) / Threads;
        for (size_t i = 0; i < infos.size(); ++i) {
            const size_t at = (start + i) % infos.size();
            mine[at] = &TypeTable::Of(*infos[at]);
            // Found whole, also when another thread is still adding it.
            ASSERT_EQ(mine[at]->Bases().size(), 1u);
            ASSERT_FALSE(mine[at]->FullName().empty());
            ASSERT_EQ(&TypeTable::Of(typeid(Transform)), &TypeOf<Transform>());
        }
    });
    for (size_t at = 0; at < infos.size(); ++at) {
        for (int thread = 1; thread < Threads; ++thread) ASSERT_EQ(found[thread][at], found[0][at]) << at;
        ASSERT_TRUE(found[0][at]->FullName().ends_with(".Fresh<" + std::to_string(at) + ">"))
            << found[0][at]->FullName();
    }
}

} // namespace
} // namespace engine
