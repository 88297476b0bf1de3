#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "combat/enemies/targeting_behaviour.h"
#include "combat/projectiles/projectile2.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/storage/profile.h"
#include "support/allocations.h"
#include "support/battle_room.h"
#include "support/engine_test.h"
#include "support/temp_folder.h"

namespace {

class BattleRoomTest : public EngineTest {};

/// The clones of the pools that a fight draws from: shots, effects and hit texts.
int PooledClones() {
    int clones = 0;
    for (const auto& [type, count] : engine::CountLiveObjects()) {
        if (type == "Projectile2" || type == "FXInstance" || type.starts_with("HitText")) clones += count;
    }
    return clones;
}

/// Once the fight is warm, the pools have every clone they need and a frame reuses them: mobs think, move and strike,
/// passives tick, shots fly and end and are fired again, bars flash and hit texts follow. Five seconds of it allocate
/// nothing: each shot copies its giver's stats into the record it kept from its last flight, and the units' records,
/// bars, queries and intention locks are reused. The warm-up is long enough for every list to have seen its largest
/// fill: when that comes follows the course of the fight (with the crowd's moves met exactly it came after 10 s, and
/// nothing was allocated over the 20 s after a warm-up of 20).
TEST_F(BattleRoomTest, AWarmBattleReusesItsPoolsAndAllocatesNothing) {
    test::BattleRoom room({.Mobs = 30, .Shots = 150, .Passives = true});
    room.Play(20);
    const float heroBefore = room.Hero()->GetHealth()->GetCurrentHealth();
    const float mobBefore = room.Mobs().front()->GetHealth()->GetCurrentHealth();
    const int clonesBefore = PooledClones();
    int fewestShots = 150;
    constexpr int Frames = 300;
    const AllocationCounter allocations;
    for (int frame = 0; frame < Frames; ++frame) {
        room.Frame();
        fewestShots = std::min(fewestShots, room.ShotsInFlight());
    }
    EXPECT_EQ(allocations.Count(), 0U) << "over 5 s of 31 units and 150 shots";
    EXPECT_EQ(PooledClones(), clonesBefore);
    // It is a real fight: the hero is bitten and spat at, the mobs are shot and stung, and the shots keep flying.
    EXPECT_LT(room.Hero()->GetHealth()->GetCurrentHealth(), heroBefore);
    EXPECT_LT(room.Mobs().front()->GetHealth()->GetCurrentHealth(), mobBefore);
    EXPECT_GT(fewestShots, 100);
}

/// A caller that unloads every scene and releases their objects (as a benchmark of another kind does between its runs)
/// takes the room's units, walls and stage with it: the room then knows that it no longer stands, and tearing it
/// down lets go of what it loaded without touching a released object.
TEST_F(BattleRoomTest, ARoomWhoseScenesWereUnloadedUnderItTearsDownCleanly) {
    auto room = std::make_unique<test::BattleRoom>(test::BattleRoom::Setup{.Mobs = 4, .Shots = 10});
    room->Play(0.5f);
    EXPECT_TRUE(room->Stands());
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
    EXPECT_FALSE(room->Stands());
    EXPECT_NO_THROW(room.reset());
    EXPECT_NO_THROW(Step(2));
}

/// The room hears of each of its flights as it ends and fires that slot again: at every frame the flights that its
/// parts watch are the ones still in the air, one to a slot, as many as it counts in flight, and it fires as many as
/// ended in the frame before.
TEST_F(BattleRoomTest, TheRoomRefiresExactlyTheFlightsThatEnded) {
    constexpr int Shots = 40;
    test::BattleRoom room({.Mobs = 4, .Shots = Shots});
    int64_t ended = 0;
    for (int frame = 0; frame < 240; ++frame) {
        const int before = room.ShotsInFlight();
        const int64_t fired = room.ShotsFired();
        room.Frame();
        EXPECT_EQ(room.ShotsFired() - fired, Shots - before) << "frame " << frame;
        ended += Shots - room.ShotsInFlight();
        std::vector<int> slots;
        for (const Ref<test::FlightEnd>& part : engine::FindObjectsOfType<test::FlightEnd>()) {
            if (part->Slot() < 0) continue;
            EXPECT_FALSE(part->GetComponent<Projectile2>()->IsDestroyed()) << "frame " << frame;
            slots.push_back(part->Slot());
        }
        std::ranges::sort(slots);
        EXPECT_EQ(std::ranges::adjacent_find(slots), slots.end()) << "frame " << frame;
        ASSERT_EQ(CountOf(slots), room.ShotsInFlight()) << "frame " << frame;
    }
    EXPECT_GT(ended, 100) << "the shots end at mobs and walls";
}

/// Every size of the benchmarks stands inside the room's walls (11 by 21, centred), each mob clear of the others and
/// of the hero, so that no crowd starts past a wall.
TEST(BattleRoomPlaces, EverySizeStandsInsideTheRoomAndApart) {
    for (const int count : {25, 30, 50, 100, 104, 105, 150, 200}) {
        const std::vector<Vector3> places = test::BattleRoom::MobPlaces(count);
        ASSERT_EQ(CountOf(places), count);
        for (size_t i = 0; i < places.size(); ++i) {
            // A Gnasher's radius is 0.55; the walls' inner faces stand 5.25 and 10.25 from the centre.
            EXPECT_LE(std::abs(places[i].x), 5.25f - 0.55f) << count << " mobs, mob " << i;
            EXPECT_LE(std::abs(places[i].z), 10.25f - 0.55f) << count << " mobs, mob " << i;
            EXPECT_GE(engine::Distance(places[i], test::BattleRoom::HeroPlace()), 1.0f) << count << " mobs, mob " << i;
            for (size_t j = 0; j < i; ++j) EXPECT_GE(engine::Distance(places[i], places[j]), 0.9f - 1e-4f);
        }
    }
    EXPECT_THROW(test::BattleRoom::MobPlaces(400), engine::Exception);
}

/// A crowd of 100 refuses units a target frame after frame, and says so once a second: over ten seconds, ten
/// windows of that warning, a warm fight still allocates nothing. No test fixture listens to the log here, as none
/// does in the game's battles; the listener below only counts.
TEST(CrowdedBattleRoom, WarnsOfRefusedTargetsWithoutAllocatingOverTenSeconds) {
    const TempFolder profile;
    engine::Profile::Open(profile.Path());
    engine::Log::SetConsoleMinimumLevel(engine::LogLevel::Error);
    int refusals = 0;
    const engine::Log::ListenerId listener =
        engine::Log::AddListener([&refusals](engine::LogLevel, std::string_view message) {
            refusals += message.find("Too many units updating targeting") != std::string_view::npos;
        });
    {
        test::BattleRoom room({.Mobs = 100, .Shots = 150});
        room.Play(10);
        const int refusalsBefore = refusals;
        const AllocationCounter allocations;
        for (int frame = 0; frame < 600; ++frame) room.Frame();
        EXPECT_EQ(allocations.Count(), 0U);
        EXPECT_GE(refusals - refusalsBefore, 8) << "the crowd was refused, and said so";
    }
    engine::Log::RemoveListener(listener);
    engine::Log::SetConsoleMinimumLevel(engine::LogLevel::Info);
    engine::Profile::Close();
}

/// The targeting budget holds with 30 mobs: never more than nine full re-evaluations in one update of the registry.
TEST_F(BattleRoomTest, ThirtyMobsReEvaluateAtMostNineTimesAnUpdate) {
    test::BattleRoom room({.Mobs = 30, .Shots = 0});
    int most = 0;
    int total = 0;
    for (int frame = 0; frame < 600; ++frame) {
        room.Frame();
        const int used = BaseTargetingBehaviour::TOKENS - BaseTargetingBehaviour::Tokens();
        most = std::max(most, used);
        total += used;
    }
    EXPECT_LE(most, 9);
    // 31 units, each due every ten frames: about three a frame.
    EXPECT_GT(total, 600);
}

} // namespace
