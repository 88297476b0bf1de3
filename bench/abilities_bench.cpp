// What a hero's picked abilities cost the road of a shot and of a hit: upgrade copies that add triggers to each
// flight and change its stats, and copies that add effects to each hit. Each peer does the same work on plain
// structs, without reflection, pools or shared-component look-ups.

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_units.h"

#include "combat/abilities/ability_collection_behaviour.h"
#include "combat/abilities/upgrades/projectile_upgrades.h"
#include "combat/abilities/upgrades/stat_upgrades.h"
#include "combat/processes/so_hit_effect.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_context.h"
#include "combat/projectiles/projectile_motion.h"
#include "combat/projectiles/projectile_shape.h"
#include "combat/projectiles/projectile_trigger.h"
#include "combat/projectiles/warhead.h"
#include "combat/stats/so_stat.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "core/game_util.h"
#include "engine/reflect/register.h"
#include "engine/reflect/serializer.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "support/allocations.h"
#include "support/content.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60;

/// Heals the taker by a fixed amount, as a health effect would, so that every added effect does some work.
class BenchMendEffect : public SOHitEffect {
    QUOR_TYPE(BenchMendEffect);

public:
    bool IsHostile() const override { return false; }
    int Priority() const override { return 10; }
    void Apply(HitInstance& hit) override {
        float change = 0;
        hit.Taker()->GetHealth()->HealthChanged(0.5f, true, change, &hit);
        hit.AddResultDeltaHP(change, 0.5f);
    }
};

/// A unit whose picked abilities are the given upgrades, each copied onto it as a pick would.
Ref<CombatUnit> MakeHero(const std::vector<Ref<SOAbilityUpgrade>>& upgrades) {
    const auto object = engine::SceneObject::Create("Hero");
    const Ref<CombatUnit> unit = object->AddComponent<CombatUnit>();
    const Ref<AbilityCollectionBehaviour> abilities = object->AddComponent<AbilityCollectionBehaviour>();
    object->AddComponent<HealthBehaviour>();
    object->AddComponent<HitReactionBehaviour>();
    bench::AssignModel(*unit);
    const StatData::CoreStatPair core[] = {{CoreUnitStat::HP, TunableValue(1000000)},
                                           {CoreUnitStat::Damage, TunableValue(10)}};
    unit->Register(1, DataBin::Create<MobData>("Hero"), AppliedStats::Create("Hero", core, {}), Team::TeamA, -1);
    for (const Ref<SOAbilityUpgrade>& upgrade : upgrades) abilities->AddUpgrade(upgrade, "Upgrade", false);
    return unit;
}

void TearDown() {
    engine::Scene::UnloadAll();
    engine::FrameLoop::RequestRelease();
}

// Hits.

constexpr int HitUpgrades = 12;

void HitModifiers(benchmark::State& state) {
    std::vector<Ref<SOAbilityUpgrade>> upgrades;
    for (int i = 0; i < HitUpgrades; ++i) {
        const Ref<SOAbilityHitEffect> upgrade = New<SOAbilityHitEffect>();
        test::SetField(*upgrade, "m_HitEffect", Ref<SOHitEffect>(New<BenchMendEffect>()));
        upgrades.push_back(upgrade);
    }
    const Ref<CombatUnit> hero = MakeHero(upgrades);
    const Ref<CombatUnit> mob = bench::MakeUnit<CombatUnit>("Mob", 2, Team::TeamB, 1000000);
    const Ref<SOHit> hit = New<SOHit>();
    const HitContext context(*hero);
    const HitLocation location;
    for (int i = 0; i < 100; ++i) HitInstance::Apply(context, *mob, hit, location);

    const AllocationCounter allocations;
    for (auto _ : state) HitInstance::Apply(context, *mob, hit, location);
    state.counters["allocations"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    TearDown();
}

struct PlainTaker {
    float Health = 1000000;
};
struct PlainEffect {
    virtual ~PlainEffect() = default;
    virtual float Apply(PlainTaker& taker) const {
        const float before = taker.Health;
        taker.Health = std::min(taker.Health + 0.5f, 1000000.0f);
        return taker.Health - before;
    }
    int Priority = 10;
};
struct PlainModifier {
    virtual ~PlainModifier() = default;
    virtual void Modify(int takerTeam, std::vector<const PlainEffect*>& effects) const {
        if (takerTeam != Team) effects.push_back(&Effect);
    }
    PlainEffect Effect;
    int Team = 0;
};

/// The same hit: each modifier of the giver adds its effect for an enemy taker, the effects are sorted by priority
/// and applied.
void HitModifiersPeer(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainModifier>> modifiers;
    for (int i = 0; i < HitUpgrades; ++i) modifiers.push_back(std::make_unique<PlainModifier>());
    PlainTaker taker;
    std::vector<const PlainEffect*> effects;
    effects.reserve(HitUpgrades);
    for (auto _ : state) {
        effects.clear();
        for (const auto& modifier : modifiers) modifier->Modify(1, effects);
        std::stable_sort(effects.begin(), effects.end(),
                         [](const PlainEffect* a, const PlainEffect* b) { return a->Priority < b->Priority; });
        float delta = 0;
        for (const PlainEffect* effect : effects) delta += effect->Apply(taker);
        benchmark::DoNotOptimize(delta);
    }
}

// Shots.

constexpr int ShotsPerFrame = 50;
constexpr int TriggerUpgrades = 4;
constexpr int StatUpgrades = 4;

/// A straight shot whose own trigger meets enemies and walls; with nothing in the way, it flies on.
struct ShotParts {
    ShotParts() {
        m_Trigger->SetLayermask(GameUtil::LAYER_ENEMY | GameUtil::LAYER_ROOMBOUNDS);
        const Ref<Projectile2> shot = test::BuildTemplate("{ Projectile2: {} }", "Shot")->GetComponent<Projectile2>();
        engine::ReadOptions options = engine::ReadOptions::Authored();
        options.Resolve = [this](const engine::Json& json, const engine::Type&) -> Ref<Object> {
            const std::string name = json.AsString();
            if (name == "Straight") return m_Motion;
            if (name == "Trail") return m_Shape;
            if (name == "OnContact") return m_Trigger;
            return m_Warhead;
        };
        engine::ReadJson(engine::Json::Parse(R"({
            "Shape": "Trail", "ShapeValues": { "Values": [{ "Name": "Extents", "ValueType": "Vector2", "Vector2": [0.6, 0.1] }] },
            "Motion": "Straight", "MotionValues": { "Values": [{ "Name": "Speed", "Float": 20 }] },
            "Triggers": [{ "Trigger": "OnContact", "TriggerValues": { "Warheads": [{ "Warhead": "Single" }] } }]
        })"),
                         engine::Value::Of(*shot), options);
        Template = shot;
    }

    /// Upgrades that add a copy of the shot's trigger to each flight, and upgrades that raise its damage.
    std::vector<Ref<SOAbilityUpgrade>> Upgrades() const {
        std::vector<Ref<SOAbilityUpgrade>> upgrades;
        for (int i = 0; i < TriggerUpgrades; ++i) {
            const Ref<SOAbilityProjectileTrigger> upgrade = New<SOAbilityProjectileTrigger>();
            ProjectileTrigger::TriggerForList entry;
            entry.m_Trigger = m_Trigger;
            test::SetField(*upgrade, "m_Trigger", entry);
            test::SetField(*upgrade, "m_RequireProperties", ProjectileRequirement::None);
            upgrades.push_back(upgrade);
        }
        const Ref<SOStat> damage = Cast<SOStat>(test::BuildAsset(R"({ SOStatCore: { CoreState: "Damage" } })"));
        for (int i = 0; i < StatUpgrades; ++i) {
            const Ref<SOAbilityModifyProjectileStat> upgrade = New<SOAbilityModifyProjectileStat>();
            test::SetField(*upgrade, "m_Stat", Cast<SOStatUnit>(damage));
            upgrades.push_back(upgrade);
        }
        return upgrades;
    }

    Ref<ProjectileMotionStraight> m_Motion = New<ProjectileMotionStraight>();
    Ref<TrailShape> m_Shape = New<TrailShape>();
    Ref<CollisionTrigger> m_Trigger = New<CollisionTrigger>();
    Ref<WarheadSingleHit> m_Warhead = New<WarheadSingleHit>();
    Ref<Projectile2> Template;
};

/// One frame: the hero fires 50 shots, each of which takes its triggers and stat changes from her 8 upgrades, and
/// the frame after they are stopped and go back to their pool.
void ShotSetup(benchmark::State& state) {
    const ShotParts parts;
    const Ref<CombatUnit> hero = MakeHero(parts.Upgrades());
    const Ref<SOHit> hit = New<SOHit>();
    std::vector<Ref<Projectile2>> flights;
    flights.reserve(ShotsPerFrame);
    const auto frame = [&] {
        const ProjectileContext context(*hero);
        for (int i = 0; i < ShotsPerFrame; ++i) {
            const float x = static_cast<float>(i % 10) - 5;
            flights.push_back(
                Projectile2::Create(parts.Template, context, nullptr, {0, 0, 1}, {x, 1, 0}, hit, nullptr));
        }
        for (const Ref<Projectile2>& flight : flights) {
            if (flight) flight->OnStop(true);
        }
        flights.clear();
        engine::FrameLoop::Step(FrameSeconds);
    };
    for (int i = 0; i < 30; ++i) frame();

    const AllocationCounter allocations;
    for (auto _ : state) frame();
    state.counters["allocations"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    TearDown();
}

struct PlainTrigger {
    virtual ~PlainTrigger() = default;
    int Layermask = 0;
};
struct PlainShot {
    float X = 0, Z = 0, Damage = 0;
    std::vector<std::unique_ptr<PlainTrigger>> Triggers;
};
struct PlainSpawnListener {
    virtual ~PlainSpawnListener() = default;
    virtual void OnSpawned(PlainShot& shot) const = 0;
};
struct PlainTriggerSource : PlainSpawnListener {
    void OnSpawned(PlainShot& shot) const override { shot.Triggers.push_back(std::make_unique<PlainTrigger>(Trigger)); }
    PlainTrigger Trigger;
};
struct PlainStatSource : PlainSpawnListener {
    void OnSpawned(PlainShot& shot) const override { shot.Damage *= 1.2f; }
};

/// The same frame: each shot is made, copies its template's trigger, hears the 8 listeners and is dropped.
void ShotSetupPeer(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainSpawnListener>> listeners;
    for (int i = 0; i < TriggerUpgrades; ++i) listeners.push_back(std::make_unique<PlainTriggerSource>());
    for (int i = 0; i < StatUpgrades; ++i) listeners.push_back(std::make_unique<PlainStatSource>());
    const PlainTrigger own;
    for (auto _ : state) {
        std::vector<std::unique_ptr<PlainShot>> shots;
        for (int i = 0; i < ShotsPerFrame; ++i) {
            auto shot = std::make_unique<PlainShot>();
            shot->X = static_cast<float>(i % 10) - 5;
            shot->Damage = 10;
            shot->Triggers.push_back(std::make_unique<PlainTrigger>(own));
            for (const auto& listener : listeners) listener->OnSpawned(*shot);
            shots.push_back(std::move(shot));
        }
        benchmark::DoNotOptimize(shots.data());
    }
}

} // namespace

QUOR_REGISTER(BenchMendEffect) {}

// The peer adds twelve effects to a list, sorts and applies them. The game's hit does the work of `HitApply` around
// them (a pooled record, the dodge roll, immunity, the receivers and processes, the message, the hit effect's point
// and trees); each upgrade is a copied modifier that the hero's ability collection hands the hit, and each effect
// changes the taker's health through its health behaviour, which weighs its change modifiers and armour, clamps and
// tells its listeners, and the hit records each change. Callgrind counts about 4,100 instructions a hit.
BENCHMARK(HitModifiers)->Name("HitModifiers/quor");
BENCHMARK(HitModifiersPeer)->Name("HitModifiers/peer");
// The peer news and drops 50 structs with a vector of triggers each. Each of the game's shots (callgrind: about 6,200
// instructions a shot, frame included) is a scene object taken from its pool and placed (the pool's spawn:
// activation, placement and the instance's callbacks), whose stats are a copy of the hero's, which hears the eight
// upgrades (four hand it their kept trigger copies, four add a modifier to the stat copy through the stat tables),
// and which is stopped and hands the trigger copies back; and the game's side steps the engine's frame that takes
// them back, which the peer has no part of.
BENCHMARK(ShotSetup)->Name("ShotSetup/quor");
BENCHMARK(ShotSetupPeer)->Name("ShotSetup/peer");
