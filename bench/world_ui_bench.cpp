#include <vector>

#include <benchmark/benchmark.h>

#include "bench_units.h"

#include "combat/enemies/mob_data.h"
#include "combat/player/world_ui/health_bar_ui_object.h"
#include "combat/player/world_ui/hit_text.h"
#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hit_reaction_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_text_info.h"
#include "combat/units/hits/so_hit.h"
#include "engine/gfx/camera.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "support/allocations.h"
#include "support/content.h"

namespace {

constexpr int Units = 40;
constexpr float FrameSeconds = 1.0f / 60;

Vector3 PlaceOf(int unit) {
    return {static_cast<float>(unit % 8) * 2, 0, static_cast<float>(unit / 8) * 2};
}

/// A unit whose world UI makes it a bar of that template, as a mob's content gives it one.
Ref<CombatUnit> MakeUnit(int id, const Ref<HealthBarUIObject>& bar) {
    const Ref<CombatUnit> unit = bench::NewUnit<CombatUnit>("Unit", false);
    const Ref<UnitWorldUIBehaviour> ui = unit->GetSceneObject()->AddComponent<UnitWorldUIBehaviour>();
    test::SetField(*ui, "m_UIObjectPrefabs", std::vector<Ref<UnitBehaviourWorldUIObject>>{bar});
    bench::Register(*unit, id, Team::TeamB, 100);
    unit->GetTransform()->SetPosition(PlaceOf(id - 1));
    return unit;
}

/// A bar and a hit text over each of 40 units, placed on their units and turned to the camera in every frame. The
/// units stand still, so that the frame holds the world UI's work and not that of moving colliders.
void WorldUI(benchmark::State& state) {
    const auto camera = engine::SceneObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->GetTransform()->SetPosition({7, 14, -6});
    camera->GetTransform()->LookAt({7, 0, 4});
    const auto canvas = test::BuildObject(
        R"({ scale: 0.01, rect: { size: [100, 100] }, Canvas: { RenderMode: "WorldSpace" }, WorldUIManager: {} })");
    const Ref<WorldUIManager> manager = canvas->GetComponent<WorldUIManager>();
    const auto bar = test::BuildTemplate(R"({ template: "WorldUI_MobBar" })")->GetComponent<HealthBarUIObject>();
    // A text that stays for the whole run.
    const auto text = test::BuildTemplate(R"({ rect: { size: [220, 90] }, WorldUIBillboard: {}, CanvasGroup: {},
        HitTextDamage: { DamageText: "Number:Text", CloudSize: 0.4 },
        UIAlphaAnimationHandler: { Target: ".", Trigger: "OnEnable", Animation: { ContentDuration: 1000000, AlphaCurve: 1 } },
        /Number: { rect: "fill", Text: { FontSize: 64, Text: "0" } } })")
                          ->GetComponent<HitTextDamage>();
    const Ref<SOHit> hit = New<SOHit>();
    std::vector<Ref<CombatUnit>> units;
    for (int i = 0; i < Units; ++i) {
        const Ref<CombatUnit> unit = units.emplace_back(MakeUnit(i + 1, bar));
        Cast<HealthBarUIObject>(unit->GetWorldUI()->Elements().front())->UpdateHealth(0.5f, 0);
        HitInstance::Apply(HitContext(*unit), *unit, hit, HitLocation(*unit), [&](HitInstance& record) {
            manager->GetOrCreatePooled(text, unit->GetRootTransform())->Setup(record, unit, HitTextInfo{});
        });
    }
    for (int frame = 0; frame < 90; ++frame) engine::FrameLoop::Step(FrameSeconds);

    const AllocationCounter allocations;
    for (auto _ : state) engine::FrameLoop::Step(FrameSeconds);
    state.counters["allocations"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

/// The same on plain arrays: each element follows its unit's top, faces the camera and scales by its distance, and
/// each text fades.
struct PlainElement {
    int Unit = 0;
    Vector3 Offset{0};
    Vector3 Position{0};
    Quaternion Rotation{};
    float Scale = 1;
};

void WorldUIPeer(benchmark::State& state) {
    std::vector<Vector3> units(Units);
    for (int i = 0; i < Units; ++i) units[i] = PlaceOf(i);
    std::vector<PlainElement> elements;
    for (int i = 0; i < Units; ++i) {
        elements.push_back({i, {0, 0.35f, 0}});
        elements.push_back({i, {0.2f, 0.6f, 0.1f}});
    }
    std::vector<float> alphas(Units, 1);
    const Vector3 cameraPosition{7, 14, -6};
    const Vector3 cameraForward = engine::Normalized(Vector3{7, 0, 4} - cameraPosition);
    const float height = 1.4f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(units.data());
        const Quaternion facing = engine::LookRotation(cameraForward);
        for (PlainElement& element : elements) {
            element.Position = units[element.Unit] + element.Offset + Vector3{0, height, 0};
            element.Rotation = facing;
            const Vector3 flat = element.Position - cameraPosition;
            element.Scale = std::sqrt(flat.x * flat.x + flat.z * flat.z) / 10;
        }
        for (float& alpha : alphas) alpha = std::max(0.0f, alpha - FrameSeconds / 1000000);
        benchmark::DoNotOptimize(elements.data());
        benchmark::DoNotOptimize(alphas.data());
    }
}

} // namespace

// The peer's elements are structs in one array, placed by one sum and scaled by one square root. The game's side steps
// the engine's frame: each element is read through its transforms (the anchor's world pose refreshed by its stamps, the
// lift asked of the unit's collider state and offset component), its pooled instance is asked whether it still plays,
// each text and bar is tested against the camera's view, each compares its own pose stamp, its point and the camera
// with those it was left at (here all stand still, so none is turned, scaled or placed again), each text's fade runs
// its handler (its cues, the game's time scale, its curve, its canvas group), and the forty units run their own late
// updates: work the peer leaves out. Callgrind counts about 57 k instructions and 2.3 k first-level misses a frame for
// the game's 80 elements and their units, some 710 instructions an element. No hit lands here, so the bars' and texts'
// work at a hit (their fills, flashes and the texts' cap) is not in this pair.
BENCHMARK(WorldUI)->Name("WorldUI/quor");
BENCHMARK(WorldUIPeer)->Name("WorldUI/peer");
