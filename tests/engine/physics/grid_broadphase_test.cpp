#include "engine/physics/grid_broadphase.h"

#include <btBulletCollisionCommon.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "support/allocations.h"

namespace {

/// One room twice: in a world on Bullet's own tree and in one on the grid, the same shapes at the same poses.
class GridBroadphaseTest : public testing::Test {
protected:
    struct Twin {
        std::unique_ptr<btCollisionShape> Shape;
        btCollisionObject Tree;
        btCollisionObject Grid;
        bool Moves = false;
        bool In = false;
        /// In the grid, as the world marks its triggers.
        bool Marked = false;
    };

    struct World {
        explicit World(btBroadphaseInterface& broadphase) : Collisions(&Dispatcher, &broadphase, &Configuration) {}
        btDefaultCollisionConfiguration Configuration;
        btCollisionDispatcher Dispatcher{&Configuration};
        btCollisionWorld Collisions;
    };

    ~GridBroadphaseTest() override {
        for (auto& twin : Twins) Leave(*twin);
    }

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(Random); }

    void Add(std::unique_ptr<btCollisionShape> shape, const btTransform& pose, bool moves) {
        auto& twin = *Twins.emplace_back(std::make_unique<Twin>());
        twin.Shape = std::move(shape);
        twin.Moves = moves;
        for (btCollisionObject* object : {&twin.Tree, &twin.Grid}) {
            object->setCollisionShape(twin.Shape.get());
            object->setWorldTransform(pose);
        }
        Join(twin);
    }

    void Join(Twin& twin) {
        if (twin.In) return;
        // One of four filter groups, as the world gives each layer its bit.
        const int group = 1 << static_cast<int>(Uniform(0, 3.99f));
        TreeWorld.Collisions.addCollisionObject(&twin.Tree, group, -1);
        GridWorld.Collisions.addCollisionObject(&twin.Grid, group, -1);
        TreeWorld.Collisions.updateSingleAabb(&twin.Tree);
        GridWorld.Collisions.updateSingleAabb(&twin.Grid);
        twin.Marked = Uniform(0, 1) < 0.2f;
        if (twin.Marked) Grid.SetFilter(twin.Grid.getBroadphaseHandle(), group, true);
        twin.In = true;
    }

    void Leave(Twin& twin) {
        if (!twin.In) return;
        TreeWorld.Collisions.removeCollisionObject(&twin.Tree);
        GridWorld.Collisions.removeCollisionObject(&twin.Grid);
        twin.In = false;
    }

    void Move(Twin& twin, const btVector3& by) {
        for (auto [world, object] : {std::pair{&TreeWorld, &twin.Tree}, std::pair{&GridWorld, &twin.Grid}}) {
            object->getWorldTransform().setOrigin(object->getWorldTransform().getOrigin() + by);
            if (twin.In) world->Collisions.updateSingleAabb(object);
        }
    }

    /// Walls round a room of 30 by 40, a floor and a plane under it, props, and a crowd of units' boxes, capsules and
    /// spheres.
    void MakeRoom() {
        const auto box = [](btVector3 half) {
            auto shape = std::make_unique<btBoxShape>(half);
            shape->setMargin(0);
            return shape;
        };
        const btQuaternion upright = btQuaternion::getIdentity();
        Add(box({16, 0.5f, 21}), btTransform(upright, {0, -0.5f, 0}), false);
        // Under it, a plane too wide for the grid's cells.
        Add(box({200, 0.5f, 200}), btTransform(upright, {0, -2, 0}), false);
        Add(box({0.5f, 3, 21}), btTransform(upright, {-15.5f, 3, 0}), false);
        Add(box({0.5f, 3, 21}), btTransform(upright, {15.5f, 3, 0}), false);
        Add(box({16, 3, 0.5f}), btTransform(upright, {0, 3, -20.5f}), false);
        Add(box({16, 3, 0.5f}), btTransform(upright, {0, 3, 20.5f}), false);
        for (int i = 0; i < 30; ++i) {
            const btQuaternion turned(btVector3(0, 1, 0), Uniform(0, 6.28f));
            Add(box({Uniform(0.2f, 2), Uniform(0.2f, 1.5f), Uniform(0.2f, 2)}),
                btTransform(turned, {Uniform(-14, 14), 1, Uniform(-19, 19)}), false);
        }
        for (int i = 0; i < 240; ++i) {
            const btVector3 at(Uniform(-14, 14), Uniform(0.5f, 1.5f), Uniform(-19, 19));
            switch (i % 3) {
                case 0: Add(box({0.4f, 0.9f, 0.4f}), btTransform(upright, at), true); break;
                case 1:
                    Add(std::make_unique<btCapsuleShape>(Uniform(0.3f, 0.6f), 1.0f), btTransform(upright, at), true);
                    break;
                default:
                    Add(std::make_unique<btSphereShape>(Uniform(0.2f, 0.5f)), btTransform(upright, at), true);
                    break;
            }
        }
    }

    /// A step of the crowd: most move a little, a few jump far, a few leave and a few come back, and a few change
    /// their group and mark.
    void Step() {
        for (auto& twin : Twins) {
            if (!twin->Moves) continue;
            const float roll = Uniform(0, 1);
            if (roll < 0.02f && twin->In) {
                const int group = 1 << static_cast<int>(Uniform(0, 3.99f));
                twin->Tree.getBroadphaseHandle()->m_collisionFilterGroup = group;
                twin->Marked = Uniform(0, 1) < 0.2f;
                Grid.SetFilter(twin->Grid.getBroadphaseHandle(), group, twin->Marked);
            } else if (roll < 0.05f) {
                Leave(*twin);
            } else if (roll < 0.08f) {
                Join(*twin);
            } else if (roll < 0.10f) {
                Move(*twin, {Uniform(-8, 8), 0, Uniform(-8, 8)});
            } else {
                Move(*twin, {Uniform(-0.3f, 0.3f), 0, Uniform(-0.3f, 0.3f)});
            }
        }
        ASSERT_TRUE(Grid.IsSound());
    }

    /// The index of the twin whose object this is, in either world.
    int IndexOf(const btCollisionObject* object) const {
        for (size_t i = 0; i < Twins.size(); ++i) {
            if (&Twins[i]->Tree == object || &Twins[i]->Grid == object) return static_cast<int>(i);
        }
        return -1;
    }

    /// The proxies of the grid that a ray test hands over, and those whose boxes pass Bullet's test of a ray against
    /// a box, tried one by one; both in order of address.
    std::pair<std::vector<const btBroadphaseProxy*>, std::vector<const btBroadphaseProxy*>> RayProxies(
        const btVector3& from, const btVector3& to, const btVector3& low, const btVector3& high) {
        struct Collect : btBroadphaseRayCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                Found.push_back(proxy);
                return true;
            }
            std::vector<const btBroadphaseProxy*> Found;
        };
        Collect collect;
        const btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            collect.m_rayDirectionInverse[axis] = direction[axis] == 0 ? BT_LARGE_FLOAT : 1 / direction[axis];
            collect.m_signs[axis] = collect.m_rayDirectionInverse[axis] < 0;
        }
        collect.m_lambda_max = direction.dot(to - from);
        GridBroadphase.rayTest(from, to, collect, low, high);
        std::vector<const btBroadphaseProxy*> expected;
        for (const auto& twin : Twins) {
            const btBroadphaseProxy* proxy = twin->Grid.getBroadphaseHandle();
            if (!proxy) continue;
            const btVector3 bounds[2] = {proxy->m_aabbMin - high, proxy->m_aabbMax - low};
            btScalar enter = 0;
            if (btRayAabb2(from, collect.m_rayDirectionInverse, collect.m_signs, bounds, enter, 0,
                           collect.m_lambda_max))
                expected.push_back(proxy);
        }
        std::sort(collect.Found.begin(), collect.Found.end());
        std::sort(expected.begin(), expected.end());
        return {collect.Found, expected};
    }

    /// The proxies that a gather hands over, in order of address, each found by its number and handed over with its
    /// own box.
    std::vector<btBroadphaseProxy*> Gathered(const btVector3& low, const btVector3& high, int groups, bool marked) {
        std::vector<engine::GridBroadphase::Found> found;
        Grid.Gather(low, high, groups, marked, found);
        std::vector<btBroadphaseProxy*> proxies;
        for (const auto& each : found) {
            btBroadphaseProxy* proxy = nullptr;
            for (const auto& twin : Twins) {
                btBroadphaseProxy* own = twin->Grid.getBroadphaseHandle();
                if (own && engine::GridBroadphase::NumberOf(own) == each.Number) proxy = own;
            }
            EXPECT_NE(proxy, nullptr) << each.Number;
            if (!proxy) continue;
            // The box handed over is the proxy's own.
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(each.Low[axis], proxy->m_aabbMin[axis]);
                EXPECT_EQ(each.High[axis], proxy->m_aabbMax[axis]);
            }
            proxies.push_back(proxy);
        }
        std::sort(proxies.begin(), proxies.end());
        return proxies;
    }

    std::set<int> Touching(World& world, btCollisionShape& shape, const btVector3& at) {
        struct Collect : btCollisionWorld::ContactResultCallback {
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                                     const btCollisionObjectWrapper* b, int, int) override {
                // As the world's callbacks count them: those that touch or cut in, not those merely near.
                if (point.getDistance() > 0) return 0;
                Found.insert(a->getCollisionObject());
                Found.insert(b->getCollisionObject());
                return 0;
            }
            std::set<const btCollisionObject*> Found;
        };
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        Collect collect;
        world.Collisions.contactTest(&probe, collect);
        std::set<int> found;
        for (const btCollisionObject* object : collect.Found) {
            if (object != &probe) found.insert(IndexOf(object));
        }
        return found;
    }

    std::mt19937 Random{17};
    btDbvtBroadphase TreeBroadphase;
    engine::GridBroadphase Grid{2};
    btBroadphaseInterface& GridBroadphase = Grid.Interface();
    World TreeWorld{TreeBroadphase};
    World GridWorld{GridBroadphase};
    std::vector<std::unique_ptr<Twin>> Twins;
};

// Bullet's tree keeps boxes widened, so its world hands the narrow phase more candidates; where Bullet's general ray
// and sweep tests then report a grazing hit a little outside a box's corner, the two worlds differ, which is why those
// tests are not compared here (the world's queries meet primitives exactly).
TEST_F(GridBroadphaseTest, RaysAndSweptBoxesFindEachBoxTheyMeetOnce) {
    MakeRoom();
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        Step();
        for (int i = 0; i < 40; ++i) {
            const btVector3 from(Uniform(-17, 17), Uniform(-1, 3), Uniform(-22, 22));
            const float angle = Uniform(0, 6.28f);
            const btVector3 direction(std::cos(angle), Uniform(-0.1f, 0.1f), std::sin(angle));
            // Short flights, room-wide rays, endless ones, and some straight down or along an axis.
            const float reach = i % 4 == 0 ? 40.0f : i % 4 == 1 ? 1.0e6f : Uniform(0.1f, 2);
            btVector3 to = from + direction * reach;
            if (i % 10 == 9) to = from - btVector3(0, 5, 0);
            if (i % 10 == 8) to = from + btVector3(0, 0, reach);
            const btVector3 shape = i % 3 == 0 ? btVector3(0, 0, 0) : btVector3(0.4f, 1, 0.4f);
            const auto [found, expected] = RayProxies(from, to, -shape, shape);
            EXPECT_EQ(found, expected) << i;
        }
    }
}

TEST_F(GridBroadphaseTest, ContactsAreThoseFoundOnBulletsTree) {
    MakeRoom();
    btSphereShape ball(0.8f);
    btCapsuleShape capsule(0.4f, 1.2f);
    int touching = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        Step();
        for (int i = 0; i < 40; ++i) {
            const btVector3 at(Uniform(-16, 16), Uniform(-0.5f, 2), Uniform(-21, 21));
            btCollisionShape& shape = i % 2 ? static_cast<btCollisionShape&>(ball) : capsule;
            const auto found = Touching(GridWorld, shape, at);
            EXPECT_EQ(found, Touching(TreeWorld, shape, at)) << i;
            touching += found.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(touching, 300) << "the room is full enough to test";
}

TEST_F(GridBroadphaseTest, ABoxQueryFindsEachBoxThatMeetsItOnce) {
    MakeRoom();
    struct Collect : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            Found.push_back(proxy);
            return true;
        }
        std::vector<const btBroadphaseProxy*> Found;
    };
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        Step();
        for (int i = 0; i < 40; ++i) {
            const btVector3 center(Uniform(-16, 16), Uniform(-1, 3), Uniform(-21, 21));
            const btVector3 half =
                i % 8 == 0 ? btVector3(20, 5, 25) : btVector3(Uniform(0, 2), Uniform(0, 1), Uniform(0, 2));
            Collect collect;
            GridBroadphase.aabbTest(center - half, center + half, collect);
            std::vector<const btBroadphaseProxy*> expected;
            for (const auto& twin : Twins) {
                const btBroadphaseProxy* proxy = twin->Grid.getBroadphaseHandle();
                if (proxy && TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, center - half, center + half))
                    expected.push_back(proxy);
            }
            std::sort(collect.Found.begin(), collect.Found.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(collect.Found, expected) << i;

            // The same, gathered, of those whose groups share a bit with a mask, with or without the marked ones: some
            // from a list kept round a wider box with the same filter, which passes over two of what meets the box, a
            // few of those after a box in the room moved (then the kept list serves no more, and nothing is passed
            // over).
            const int groups = static_cast<int>(Uniform(0, 15.99f));
            const bool marked = Uniform(0, 1) < 0.5f;
            std::vector<uint32_t> passOver;
            if (i % 3 != 0) {
                const btVector3 wider(Uniform(0, 1), Uniform(0, 1), Uniform(0, 1));
                if (i % 3 == 1) {
                    for (size_t k = 0; k < collect.Found.size() && k < 2; ++k)
                        passOver.push_back(engine::GridBroadphase::NumberOf(collect.Found[k]));
                    Grid.Keep(center - half - wider, center + half + wider, groups, marked, passOver);
                } else {
                    Grid.Keep(center - half - wider, center + half + wider, groups ^ 1, !marked);
                }
                // One that met the box moves out of it: a kept list must not hand it over.
                if (i % 5 == 0 && !collect.Found.empty()) {
                    const int moved = IndexOf(static_cast<const btCollisionObject*>(collect.Found[0]->m_clientObject));
                    if (Twins[moved]->Moves) {
                        Move(*Twins[moved], {0, 50, 0});
                        passOver.clear();
                    }
                }
            }
            const std::vector<btBroadphaseProxy*> gathered = Gathered(center - half, center + half, groups, marked);
            Grid.Forget();
            expected.clear();
            for (const auto& twin : Twins) {
                const btBroadphaseProxy* proxy = twin->Grid.getBroadphaseHandle();
                if (proxy && (proxy->m_collisionFilterGroup & groups) != 0 && (marked || !twin->Marked) &&
                    TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, center - half, center + half) &&
                    std::ranges::find(passOver, engine::GridBroadphase::NumberOf(proxy)) == passOver.end())
                    expected.push_back(proxy);
            }
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(std::vector<const btBroadphaseProxy*>(gathered.begin(), gathered.end()), expected) << i;
        }
    }
}

TEST_F(GridBroadphaseTest, BoxesFarOutInCellsThatShareListsAreFoundOnce) {
    // Beyond the cells about the origin the lists are shared by a hash: a box over hundreds of cells is bound to meet
    // some of its own cells in one list, and boxes of every group share them with each other.
    const btQuaternion upright = btQuaternion::getIdentity();
    for (int i = 0; i < 60; ++i) {
        const btVector3 half(Uniform(0.5f, 30), Uniform(0.5f, 2), Uniform(0.5f, 30));
        auto shape = std::make_unique<btBoxShape>(half);
        shape->setMargin(0);
        Add(std::move(shape), btTransform(upright, {Uniform(300, 500), 0, Uniform(-500, -300)}), true);
    }
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        Step();
        for (int i = 0; i < 40; ++i) {
            const btVector3 center(Uniform(300, 500), Uniform(-1, 1), Uniform(-500, -300));
            const btVector3 half(Uniform(0, 20), 1, Uniform(0, 20));
            const int groups = static_cast<int>(Uniform(1, 15.99f));
            const std::vector<btBroadphaseProxy*> gathered = Gathered(center - half, center + half, groups, true);
            std::vector<btBroadphaseProxy*> expected;
            for (const auto& twin : Twins) {
                btBroadphaseProxy* proxy = twin->Grid.getBroadphaseHandle();
                if (proxy && (proxy->m_collisionFilterGroup & groups) != 0 &&
                    TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, center - half, center + half))
                    expected.push_back(proxy);
            }
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(gathered, expected) << i;
        }
    }
}

TEST_F(GridBroadphaseTest, UnitsWanderingOverABuiltRoomAllocateNothing) {
    const auto box = [](btVector3 half) { return std::make_unique<btBoxShape>(half); };
    const btQuaternion upright = btQuaternion::getIdentity();
    // A room's floor, which lists itself in every cell of the room as it is built, and a dozen units on it.
    Add(box({16, 0.5f, 21}), btTransform(upright, {0, -0.5f, 0}), false);
    for (int i = 0; i < 12; ++i) Add(box({0.4f, 0.9f, 0.4f}), btTransform(upright, {-14.0f + i, 1, -19}), true);
    // They walk up and down the room side by side, so that every cell meets the crowd for the first time in the walk;
    // only the grid's world moves them, as Bullet's tree has allocations of its own.
    const auto walk = [&](const btVector3& by) {
        for (auto& twin : Twins) {
            if (!twin->Moves) continue;
            twin->Grid.getWorldTransform().setOrigin(twin->Grid.getWorldTransform().getOrigin() + by);
            GridWorld.Collisions.updateSingleAabb(&twin->Grid);
        }
    };
    const AllocationCounter allocations;
    for (int row = 0; row < 4; ++row) {
        for (int step = 0; step < 76; ++step) walk({0, 0, row % 2 == 0 ? 0.5f : -0.5f});
        walk({4.5f, 0, 0});
    }
    EXPECT_EQ(allocations.Count(), 0U);
    EXPECT_TRUE(Grid.IsSound());
}

} // namespace
