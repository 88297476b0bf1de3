// A frame of battle: the game's own units, trees, shots and world UI in a starter room, against the same work written
// plainly over arrays and the collision library.

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "combat/projectiles/projectile_trigger.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "engine/base/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/storage/profile.h"
#include "run_end.h"
#include "support/allocations.h"
#include "support/battle_room.h"
#include "support/temp_folder.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60;

/// How many mobs have taken a hit: a bar makes its flash at its first wound, which a steady fight has behind it.
int HurtMobs(const test::BattleRoom& room) {
    return static_cast<int>(std::ranges::count_if(room.Mobs(), [](const Ref<CombatUnit>& mob) {
        return mob->GetHealth()->GetCurrentHealth() < mob->GetHealth()->GetMaxHealth();
    }));
}

/// Six seconds of the fight, and then, where shots fly, until the wounds stop spreading: every mob has been hit, or
/// none has been hit for the first time in five seconds (a crowd's middle is out of every lane's reach), a minute at
/// most.
void WarmUp(test::BattleRoom& room, const test::BattleRoom::Setup& setup) {
    room.Play(6);
    if (setup.Shots == 0) return;
    constexpr int Quiet = 300;
    int hurt = HurtMobs(room);
    for (int frame = 0, since = 0; frame < 3600 && hurt < setup.Mobs && since < Quiet; ++frame, ++since) {
        room.Frame();
        if (const int now = HurtMobs(room); now > hurt) hurt = now, since = 0;
    }
}

/// The room of this process's benchmark, warmed up at its first run and played on by the next: the library runs a
/// benchmark again for each trial of its iteration count and for each repetition, and a warm-up takes far longer than
/// the frames measured. Each benchmark runs in a process of its own, so one room serves every run of one size.
struct WarmRoom {
    test::BattleRoom::Setup Setup;
    std::unique_ptr<TempFolder> Profile;
    std::unique_ptr<test::BattleRoom> Room;
};

WarmRoom& Warm() {
    static WarmRoom warm;
    return warm;
}

void ReleaseWarmRoom() {
    WarmRoom& warm = Warm();
    if (!warm.Room) return;
    warm.Room.reset();
    engine::Log::SetConsoleMinimumLevel(engine::LogLevel::Info);
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
    engine::FrameLoop::Step(FrameSeconds);
    engine::Profile::Close();
    warm.Profile.reset();
}

/// The warm room of that setup, made and warmed up when this process has none yet.
test::BattleRoom& WarmRoomFor(const test::BattleRoom::Setup& setup) {
    WarmRoom& warm = Warm();
    const auto same = [&](const test::BattleRoom::Setup& other) {
        return other.Mobs == setup.Mobs && other.Shots == setup.Shots && other.Passives == setup.Passives &&
               other.Layout == setup.Layout;
    };
    if (warm.Room && same(warm.Setup)) return *warm.Room;
    if (!warm.Room) bench::AtEnd(ReleaseWarmRoom);
    ReleaseWarmRoom();
    warm.Setup = setup;
    warm.Profile = std::make_unique<TempFolder>();
    engine::Profile::Open(warm.Profile->Path());
    // The fight warns as it goes (a unit refused a target this frame, a tree offered many params): the lines are
    // written as in the game, but not printed.
    engine::Log::SetConsoleMinimumLevel(engine::LogLevel::Error);
    warm.Room = std::make_unique<test::BattleRoom>(setup);
    WarmUp(*warm.Room, setup);
    return *warm.Room;
}

/// Runs the room's frames; the time of each iteration is one frame of game logic. Reports the frame as a share of a
/// 60 Hz frame, and the allocations per frame once warm.
void RunBattle(benchmark::State& state, const test::BattleRoom::Setup& setup) {
    test::BattleRoom& room = WarmRoomFor(setup);
    int shots = 0;
    const AllocationCounter allocations;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        room.Frame();
        shots += room.ShotsInFlight();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocations"] = static_cast<double>(allocations.Count()) / frames;
    state.counters["shots"] = shots / frames;
    state.counters["frame%"] = spent.count() / frames / FrameSeconds * 100;
}

/// 30 mobs with two passives each, 150 straight shots, and the mobs' and hero's bars with the hit texts of the fight.
void ArenaFrame(benchmark::State& state) {
    RunBattle(state, {.Mobs = 30, .Shots = 150, .Passives = true});
}

/// The room of a run, and its stress case.
void BattleFrame(benchmark::State& state) {
    RunBattle(state, {.Mobs = static_cast<int>(state.range(0)), .Shots = static_cast<int>(state.range(1))});
}

/// What 30 mobs decide in a frame of an 11 x 21 room with the hero in it: targeting, their behaviour and animation
/// trees, move searches and walks, with no shots but their own.
void MobAI(benchmark::State& state) {
    RunBattle(state, {.Mobs = 30, .Shots = 0});
}

/// The same frame on plain structs: each mob looks for its nearest enemy every ten frames, steps a three-state machine
/// (rest, chase, strike) against the hero and ticks two timers that change a number, each shot moves and casts two
/// rays, and each bar is projected to the screen.
struct PlainMob {
    Vector3 Position;
    int State = 0;
    float Timer = 0;
    float Passive[2] = {0, 0};
    float Damage = 8;
    float Health = 1e6f;
    int Slice = 0;
    float Nearest = 0;
};

struct PlainShot {
    Vector3 Position;
    Vector3 Forward;
    Vector3 Right;
    float Travelled = 0;
};

void PlainBattle(benchmark::State& state, int mobs, int shots, int bars) {
    // The room's walls and the mobs' capsules in the collision world.
    const auto wall = [](Vector3 at, Vector3 size) {
        auto* object = new btCollisionObject();
        object->setCollisionShape(new btBoxShape(engine::ToBullet(size / 2.0f)));
        object->getWorldTransform().setOrigin(engine::ToBullet(at));
        return object;
    };
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    std::vector<btCollisionObject*> objects = {
        wall({0, 0.5f, 10.5f}, {11, 1, 0.5f}), wall({0, 0.5f, -10.5f}, {11, 1, 0.5f}),
        wall({5.5f, 0.5f, 0}, {0.5f, 1, 21}), wall({-5.5f, 0.5f, 0}, {0.5f, 1, 21})};
    std::vector<PlainMob> units(static_cast<size_t>(mobs));
    const std::vector<Vector3> places = test::BattleRoom::MobPlaces(mobs);
    for (int i = 0; i < mobs; ++i) {
        units[i].Position = places[static_cast<size_t>(i)];
        auto* capsule = new btCollisionObject();
        capsule->setCollisionShape(new btCapsuleShape(0.4f, 0.8f));
        objects.push_back(capsule);
    }
    for (btCollisionObject* object : objects) world.addCollisionObject(object);
    std::vector<PlainShot> flights(static_cast<size_t>(shots));
    for (int i = 0; i < shots; ++i) {
        const float a = 2 * engine::Pi * static_cast<float>(i % 97) / 97;
        flights[i] = {{0, 1, -7}, {std::sin(a), 0, std::cos(a)}, {std::cos(a), 0, -std::sin(a)}};
    }
    const Vector3 hero = test::BattleRoom::HeroPlace();
    const glm::mat4 viewProjection =
        glm::perspective(0.8f, 9.0f / 16, 0.3f, 100.0f) * glm::lookAt(glm::vec3{0, 14, -12}, {0, 0, 0}, {0, 1, 0});
    std::vector<Vector2> screen(static_cast<size_t>(bars));
    constexpr float Speed = 20;
    constexpr float Width = 0.2f;
    constexpr float Length = 0.8f;
    for (auto _ : state) {
        for (size_t i = 0; i < units.size(); ++i) {
            PlainMob& mob = units[i];
            mob.Timer += FrameSeconds;
            // Targeting: a full look over every unit once every ten frames.
            if (--mob.Slice <= 0) {
                mob.Slice = 10;
                mob.Nearest = engine::SqrMagnitude(hero - mob.Position);
                for (const PlainMob& other : units)
                    mob.Nearest = std::min(mob.Nearest, engine::SqrMagnitude(other.Position - mob.Position) + 1e6f);
            }
            const Vector3 to = hero - mob.Position;
            const float distance = engine::Magnitude(to);
            if (mob.State == 0 && mob.Timer > 0.2f) mob.State = 1, mob.Timer = 0;
            if (mob.State == 1) {
                mob.Position += to / std::max(distance, 1e-5f) * (3.5f * FrameSeconds);
                if (distance < 1.5f) mob.State = 2, mob.Timer = 0;
            }
            if (mob.State == 2 && mob.Timer > 0.6f) mob.State = 0, mob.Timer = 0;
            for (float& passive : mob.Passive) {
                passive += FrameSeconds;
                if (passive > 0.5f) passive = 0, mob.Health -= mob.Damage;
            }
            btTransform transform;
            transform.setIdentity();
            transform.setOrigin(engine::ToBullet(mob.Position + Vector3{0, 0.8f, 0}));
            objects[4 + i]->setWorldTransform(transform);
        }
        world.updateAabbs();
        for (PlainShot& shot : flights) {
            const float step = Speed * FrameSeconds;
            bool hit = false;
            for (int ray = 0; ray <= 1; ++ray) {
                const Vector3 from = shot.Position - shot.Forward * (Length / 2) +
                                     shot.Right * (Width * (static_cast<float>(ray) - 0.5f));
                const btVector3 a = engine::ToBullet(from);
                const btVector3 b = engine::ToBullet(from + shot.Forward * (Length + step));
                btCollisionWorld::ClosestRayResultCallback result(a, b);
                world.rayTest(a, b, result);
                hit |= result.hasHit();
            }
            shot.Position += shot.Forward * step;
            shot.Travelled += step;
            if (hit || shot.Travelled > 25) shot.Position = {0, 1, -7}, shot.Travelled = 0;
        }
        for (int i = 0; i < bars; ++i) {
            const Vector3 anchor = units[static_cast<size_t>(i) % units.size()].Position + Vector3{0, 2, 0};
            const glm::vec4 clip = viewProjection * glm::vec4(anchor, 1);
            screen[static_cast<size_t>(i)] = {clip.x / clip.w, clip.y / clip.w};
        }
        benchmark::DoNotOptimize(screen.data());
        benchmark::DoNotOptimize(units.data());
    }
    for (btCollisionObject* object : objects) {
        world.removeCollisionObject(object);
        delete object->getCollisionShape();
        delete object;
    }
}

/// The mobs' half of the plain frame: each mob also picks the nearest enemy, as a full re-evaluation of targeting
/// does, once every ten frames.
void MobAIPeer(benchmark::State& state) {
    PlainBattle(state, 30, 0, 0);
}

void ArenaFramePeer(benchmark::State& state) {
    PlainBattle(state, 30, 150, 40);
}

void BattleFramePeer(benchmark::State& state) {
    PlainBattle(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(0)) + 10);
}

} // namespace

BENCHMARK(ArenaFrame)->Name("ArenaFrame/quor")->Unit(benchmark::kMillisecond);
BENCHMARK(ArenaFramePeer)->Name("ArenaFrame/peer")->Unit(benchmark::kMillisecond);
// The peer of MobAI is a three-state machine and a nearest-enemy look on plain structs. It leaves out all that a
// mob's frame is made of besides: its behaviour tree's act graphs and their conditions, its animation tree blending
// the skeleton's clips, the move searches and the navigation agent's path, each step's collide-and-slide through the
// collision world, its hit boxes, and the health bars over it. It is the floor of what thinking can cost, not a frame.
BENCHMARK(MobAI)->Name("MobAI/quor")->Unit(benchmark::kMillisecond);
BENCHMARK(MobAIPeer)->Name("MobAI/peer")->Unit(benchmark::kMillisecond);
/// The room of a run at each size, from a quiet room to the stress case of a late build.
void BattleSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({30, 150});
    for (const int mobs : {25, 50, 100, 200}) {
        for (const int shots : {150, 500, 1000, 2000}) benchmark->Args({mobs, shots});
    }
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BattleFrame)->Name("BattleFrame/quor")->Apply(BattleSizes);
BENCHMARK(BattleFramePeer)->Name("BattleFrame/peer")->Apply(BattleSizes);
