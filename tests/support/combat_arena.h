#pragma once

#include <string>
#include <vector>

#include "combat/processes/so_hit_effect.h"
#include "combat/units/team.h"
#include "data/authoring/project_assets.h"
#include "engine/base/math.h"
#include "support/engine_test.h"
#include "support/source_folder.h"

class BundleUnitHandle;
class CombatUnit;
class CombatUnitManager;
class SOHit;
class SOStat;
class UnitLoader;

namespace engine {
class SceneObject;
}

namespace test {

/// A damage or heal of a fixed amount, as the health-change effects do it: only on a landed hit, through the hit's
/// health-change results, with a death blow when it kills. Each application is written to `Applied`.
class ArenaHealthEffect : public SOHitEffect {
    QUOR_TYPE(ArenaHealthEffect);

public:
    /// Negative harms.
    float m_Amount = -10;
    bool m_CanBeFatal = true;
    int m_Priority = 5000;

    bool IsHostile() const override { return m_Amount < 0; }
    void Apply(HitInstance& hit) override;
    int Priority() const override { return m_Priority; }
    void SetEffectType(HitEffectType type) { m_EffectType = type; }

    /// The names of the effects applied, in order, since the arena was made.
    static inline std::vector<std::string> Applied;
};

/// A flat floor with walls, a camera above it and a unit registry, with a small set of units: the hero "Vessa" and
/// the mobs "Brute", "Spitter" (which spawns Brutes) and "Broodmother" (which spawns Spitters). Mobs are loaded
/// through the `UnitLoader` and every unit is spawned by `CombatUnitManager::Spawn`.
class CombatArena : private ProjectAssets {
public:
    /// Extra sheets replace the arena's own of that name; extra files join its content.
    explicit CombatArena(const std::map<std::string, std::string>& sheets = {}, const SourceFolder::Files& files = {});
    ~CombatArena() override;

    /// Loads the mob's templates and steps until they are in.
    void LoadMob(const std::string& mobID);
    Ref<CombatUnit> SpawnHero(Vector3 position = {});
    Ref<CombatUnit> SpawnMob(const std::string& mobID, Vector3 position, Team team = Team::TeamB);
    /// A mob whose templates are loaded already; this is what spawning from inside a frame needs.
    static Ref<CombatUnit> SpawnFromLoader(const std::string& mobID, Vector3 position, Team team);

    /// A Broodmother spawns this many Brutes from inside the next AI passes, into `Summoned`.
    static inline int PendingSummons = 0;
    static inline std::vector<Ref<CombatUnit>> Summoned;

    /// A hit made of these effects, hostile or not as they are.
    static Ref<SOHit> MakeHit(const std::string& name, std::vector<Ref<SOHitEffect>> effects);
    static Ref<ArenaHealthEffect> MakeEffect(const std::string& name, float amount, int priority = 5000);
    /// Gives the hit from the giver's own context to the taker.
    static void Hit(CombatUnit& giver, CombatUnit& taker, const Ref<SOHit>& hit);

    const Ref<CombatUnitManager>& Manager() const { return m_Manager; }
    Ref<UnitLoader> Loader() const;
    const Ref<SOStat>& Stat(const std::string& name) const;

    /// Unloads the units and destroys the arena's objects; the destructor does it too.
    void TearDown();

private:
    bool Exists(std::string_view name, const engine::Type& type, std::string_view) const override;
    bool IsSprite(std::string_view) const override { return false; }
    bool HasComponent(std::string_view, const engine::Type&, std::string_view) override { return false; }
    Ref<Object> Load(std::string_view name, const engine::Type& type) override;
    Ref<Object> LoadOrCreate(std::string_view name, const engine::Type& type, std::string_view) override {
        return Load(name, type);
    }

    void BuildStage();

    SourceFolder m_Source;
    std::map<std::string, Ref<SOStat>> m_Stats;
    std::vector<Ref<engine::SceneObject>> m_Stage;
    std::vector<Ref<BundleUnitHandle>> m_HeroHandles;
    Ref<CombatUnitManager> m_Manager;
    bool m_TornDown = false;
};

/// An `EngineTest` with an arena.
/// Its arena is torn down before the test's own members go, so handlers that they hold may hear the despawns.
class CombatArenaTest : public EngineTest {
protected:
    void TearDown() override { m_Arena.TearDown(); }

    /// A Brute at `position`, registered and placed by one frame.
    Ref<CombatUnit> Mob(Vector3 position) {
        const Ref<CombatUnit> mob = m_Arena.SpawnMob("Brute", position);
        Step();
        return mob;
    }

    CombatArena m_Arena;
};

} // namespace test
