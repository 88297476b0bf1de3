/*
 * Checks that the pools hand back the item returned last, that a collection comes back empty, and
 * that an item given back twice waits only once. The tests request, return and request again, then
 * compare references to tell reuse from a fresh item. A handle copied before disposal stands for
 * misuse by a late holder. The closing test reads an ordered map through its key and value views.
 */
#include "core/build_config.h"
#include "core/pools/collection_pool.h"
#include "core/pools/object_pool.h"
#include "core/pools/struct_enumerable.h"
#include "engine/base/exception.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using PoolsTest = EngineTest;

struct Ticket : PooledObject<Ticket> {
    using PooledObject::Request;
    void OnDispose() override { ++Disposals; }

    int Disposals = 0;
};

TEST_F(PoolsTest, CollectionsComeBackEmptyAndLastFirst) {
    const auto a = ListPool<int>::Request();
    const auto b = ListPool<int>::Request();
    b->push_back(1);
    ListPool<int>::Return(a);
    ListPool<int>::Return(b);

    // Counting starts once both lists are back. b went back last, so each lease gets it, and the
    // room left by its earlier push_back is enough for one int.
    const AllocationCounter allocations;
    for (int i = 0; i < 3; ++i) {
        const ListPool<int>::Lease lease;
        EXPECT_TRUE(&*lease == b.get() && lease->empty());
        lease->push_back(i);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_THROW(ListPool<int>::Return(nullptr), engine::ArgumentNullException);
}

TEST_F(PoolsTest, UsingAReturnedCollectionIsADeveloperError) {
    using Pool = DictionaryPool<std::string, int>;
    const auto map = Pool::Request();
    Pool::Return(map);
    EXPECT_THROW(Pool::Return(map), engine::InvalidOperationException);

    // With IsRelease set, the second return is logged instead of thrown and must not queue the map
    // again: one Request yields it, the next yields another. The late entry is logged too and
    // cleared.
    Core::BuildConfig::Current().IsRelease = true;
    Pool::Return(map);
    (*map)["late"] = 1;
    EXPECT_EQ(Pool::Request(), map);
    EXPECT_TRUE(map->empty());
    EXPECT_NE(Pool::Request(), map);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("has already been returned"), HasSubstr("is not empty")));
}

TEST_F(PoolsTest, AnObjectWaitsOnlyOnce) {
    ObjectPool<Ticket> pool;
    const Ref<Ticket> ticket = pool.Request();
    pool.Return(ticket);
    pool.Return(ticket);
    EXPECT_EQ(pool.Request(), ticket);
    EXPECT_NE(pool.Request(), ticket);
}

TEST_F(PoolsTest, AStaleHandleLeavesTheRecordsNextUseAlone) {
    PooledHandle<Ticket> handle = Ticket::Request();
    PooledHandle<Ticket> stale = handle;
    EXPECT_EQ(handle->ToString(), "Ticket(1)");
    handle.Dispose();
    EXPECT_FALSE(stale.IsValid());
    EXPECT_THROW(handle.Instance(), engine::InvalidOperationException);

    handle = Ticket::Request();
    ASSERT_EQ(handle.Instance(), stale.Instance());
    // Both handles name the same record, but stale belongs to its first use, so this call has no
    // effect and Disposals stays at 1.
    stale.Dispose();
    EXPECT_TRUE(handle.IsValid());
    EXPECT_EQ(handle->Disposals, 1);
    EXPECT_THROW(handle = Ref<Ticket>(), engine::ArgumentNullException);
}

TEST_F(PoolsTest, ViewsWalkHalvesOfAMapInOrder) {
    const OrderedMap<std::string, int> map{{"b", 1}, {"a", 2}};
    std::string trace;
    for (const std::string& key : Core::StructEnumerable::DictionaryKeys<std::string, int>(map)) trace += key;
    for (const int value : Core::StructEnumerable::DictionaryValues<std::string, int>(map))
        trace += std::to_string(value);
    EXPECT_EQ(trace, "ba12");
}

} // namespace
