#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_units.h"

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/space/hit_box_shapes.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/hits/so_hit.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "rooms/traps/trap_effects.h"
#include "rooms/traps/trap_triggers.h"
#include "run/battle_message.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60;
constexpr int Units = 20;

/// A grid of traps, five rows of ten a unit apart, and the units walking among them: half on the traps' side.
Vector3 TrapSpot(int i) {
    return {static_cast<float>(i % 10), 0, static_cast<float>(i / 10)};
}
Vector3 UnitSpot(int i) {
    return {static_cast<float>(i % 10) + 0.3f, 0, static_cast<float>(i / 4) * 1.1f};
}

/// One frame of a room whose units stand among that many traps that are triggered all the time, each hitting with a
/// circle of radius 0.5 through its continuous hit box.
void Traps(benchmark::State& state) {
    const auto host = engine::SceneObject::Create("Registry");
    const Ref<CombatUnitManager> manager = host->AddComponent<CombatUnitManager>();
    for (int i = 0; i < Units; ++i) {
        const Ref<CombatUnit> unit = bench::MakeUnit<SimulatedUnit>(
            "Unit", UnitManager::GetNextUnitID(), i % 2 == 0 ? Team::TeamA : Team::TeamB, 1000000, false);
        unit->GetTransform()->SetPosition(UnitSpot(i));
        unit->MoveState()->ChangeMovementState(MovementStateBehaviour::MovementStates::Grounded);
        manager->AddUnit(unit);
    }
    const Ref<CircleHitBox> circle = New<CircleHitBox>();
    circle->SetRadius(0.5f);
    circle->AddAllowedState(MovementStateBehaviour::MovementStates::Grounded);
    const Ref<TrapEffectTouch> touch = New<TrapEffectTouch>();
    touch->SetHit(circle, New<SOHit>());
    const Ref<TrapTriggerTimed> always = New<TrapTriggerTimed>();
    for (int i = 0; i < state.range(0); ++i) {
        const auto object = engine::SceneObject::Create("Trap");
        object->SetActive(false);
        object->GetTransform()->SetPosition(TrapSpot(i));
        const Ref<Trap> trap = object->AddComponent<Trap>();
        trap->SetTemplates(always, touch);
        trap->SetTeam(Team::TeamB);
        object->SetActive(true);
        trap->Initialize();
    }
    BattleMessage::Route(BattleMessage::Type::RoomStateChanged,
                         BattleMessage::RoomStateChangedData{.State = RoomStates::Active});
    for (int frame = 0; frame < 30; ++frame) engine::FrameLoop::Step(FrameSeconds);
    for (auto _ : state) engine::FrameLoop::Step(FrameSeconds);
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

/// The same frame as a plain loop. Each unit thinks (a virtual call on its slice of frames) and keeps its hit box on
/// the ground and upright, as the game's units do in every frame, traps or none; then each trap, on every third frame,
/// finds the hostile units within its radius and keeps their last hit time in a history, as the continuous hit box
/// does.
struct PlainUnit {
    virtual ~PlainUnit() = default;
    virtual void Think() { Slice = Slice > 0 ? Slice - 1 : 10; }

    int Id = 0;
    int Team = 0;
    float X = 0, Z = 0;
    Vector3 HitBox{0};
    Quaternion Turn{};
    int Slice = 0;
};
struct PlainTrap {
    float X, Z;
    int Slice = 0;
    std::unordered_map<int, double> History;
};

void TrapsPeer(benchmark::State& state) {
    // Each unit on the heap, as the game's are.
    std::vector<std::unique_ptr<PlainUnit>> units;
    for (int i = 0; i < Units; ++i) {
        PlainUnit& unit = *units.emplace_back(std::make_unique<PlainUnit>());
        unit.Id = i + 1;
        unit.Team = i % 2;
        unit.X = UnitSpot(i).x;
        unit.Z = UnitSpot(i).z;
        unit.HitBox = UnitSpot(i);
    }
    std::vector<PlainTrap> traps;
    for (int i = 0; i < state.range(0); ++i) traps.push_back({TrapSpot(i).x, TrapSpot(i).z});
    double now = 0;
    for (auto _ : state) {
        now += FrameSeconds;
        for (const std::unique_ptr<PlainUnit>& unit : units) {
            unit->Think();
            if (unit->HitBox.y != 0 || unit->Turn.x != 0 || unit->Turn.z != 0) {
                unit->HitBox.y = 0;
                unit->Turn = Quaternion{};
            }
        }
        benchmark::DoNotOptimize(units.data());
        int hits = 0;
        for (PlainTrap& trap : traps) {
            if (trap.Slice > 0) {
                --trap.Slice;
                continue;
            }
            trap.Slice = ContinuousHitbox::DEFAULT_TIME_SLICING;
            for (const std::unique_ptr<PlainUnit>& unit : units) {
                if (unit->Team == 1) continue;
                const float dx = unit->X - trap.X;
                const float dz = unit->Z - trap.Z;
                if (dx * dx + dz * dz > 0.25f) continue;
                const auto found = trap.History.find(unit->Id);
                if (found != trap.History.end() && now - found->second < 0.5) continue;
                trap.History[unit->Id] = now;
                ++hits;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
}

} // namespace

// With no traps both sides step only the room's 20 units: `Traps/0` is the frame that the traps add to, and the
// difference from it to `Traps/50` is the traps' own share. The peer's unit is one virtual call and a few numbers;
// the game's frame (callgrind: 9.1 k instructions) runs each unit's behaviours (its think pass, its hit box kept
// upright, its health and processes) each under its own guard through the engine's phases, and the collision world's
// sync. Fifty traps add about 58 k instructions to the game's frame (66.8 k), some 1,150 a trap: each trap's own turn
// (its updater, its trigger, its effect) is about 130 a frame, and each evaluation of its
// hit box, one frame in three, about 3,000, of which the registry's query over the 20 units is 2,100: the registry
// keeps no map of where its units stand, so every trap tests every unit, about 100 instructions each. That query reads
// each unit's team through the unit, and for the other team's its extents and its root position through its transform
// (whose world pose is checked against its parents') before the range test, where the peer reads two numbers from the
// unit; the rest is the box's record for the evaluation (radius, chance and the trap's context, read from its stats),
// its history of hits and the list it keeps.
BENCHMARK(Traps)->Name("Traps/quor")->Arg(0)->Arg(50);
BENCHMARK(TrapsPeer)->Name("Traps/peer")->Arg(0)->Arg(50);
