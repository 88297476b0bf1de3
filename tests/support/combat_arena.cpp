/*
 * Builds a small battle from text: unit templates, data sheets and a walled floor, made in the
 * constructor and taken apart by TearDown. The sheets are loaded with the arena itself answering
 * for the assets that they name; the templates are written to a source folder, built, and read
 * back by the game's own loaders. Spawning then goes through a loaded handle to the unit manager.
 * Hits made by the helpers change health, and a death blow moves a mob's tree from idling to a
 * track that destroys it. The effect log and the summons are static, so each new arena clears
 * them.
 */
#include "support/combat_arena.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "act/graph/act_condition.h"
#include "act/graph/act_track.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_params.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/loading/unit_loader.h"
#include "combat/units/presentation/unit_model_behaviour.h"
#include "combat/units/unit_data.h"
#include "content/bundles/content_abm.h"
#include "core/game_util.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/light.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "run/bundle_unit_handle.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/tables.h"

using engine::SceneObject;

namespace test {
namespace {

/// Gives its object a cube of one colour, until models can be written as content.
class ArenaPrimitive : public engine::Behaviour {
    QUOR_TYPE(ArenaPrimitive);

    void Awake() override {
        const Ref<engine::MeshRenderer> renderer = GetSceneObject()->GetComponent<engine::MeshRenderer>();
        // Needs a MeshRenderer on the same object; the models' /Body and the stage's blocks both
        // declare one beside this part.
        if (!renderer) return;
        renderer->SetMesh(engine::Mesh::Cube());
        const Ref<engine::Material> material = renderer->GetMaterial();
        material->Shader = engine::Material::LitShader;
        material->Blend = engine::BlendMode::Opaque;
        material->SetColor(m_Color);
    }

    Color m_Color{1, 1, 1, 1};
};

/// A killing blow.
class ArenaDeathCondition : public EventCondition<HitParams> {
    QUOR_TYPE(ArenaDeathCondition);

    // ArenaHealthEffect adds this result to the hit that kills, and the ArenaAnim tree goes from
    // /Idle to /Death on it.
    bool EvaluateParams(HitParams& params) override { return params.HasResult(HitResult::DeathBlow); }
};

/// The death of the arena's units: the body falls over and greys, and when the track ends the unit is destroyed.
class ArenaDeathTrack : public ParamsTrack<HitParams> {
    QUOR_TYPE(ArenaDeathTrack);

    void OnStart() override {
        const Ref<CombatUnit> unit = m_Params->GetCombatUnit();
        // The track does nothing for a unit that is gone or has no model, so a hit can outlive its
        // taker.
        if (!unit || !unit->Model()) return;
        unit->Model()->GetTransform()->SetLocalEulerAngles({90, 0, 0});
        for (const Ref<engine::Renderer>& renderer : unit->Model()->Renderers()) {
            renderer->GetMaterial()->SetColor(Color(0.25f, 0.25f, 0.28f, 1));
        }
    }
    void OnEnd() override {
        // Fetched again instead of being kept from OnStart, since the unit may have gone in the
        // half second that ArenaAnim gives the track.
        if (const Ref<CombatUnit> unit = m_Params->GetCombatUnit()) unit->SafeDestroy();
    }
};

/// Spawns the Brutes that the arena asks for, from inside the registry's AI pass, where units ask for targets.
class ArenaSummonRequest : public engine::Behaviour, public ITargetRequest {
    QUOR_TYPE(ArenaSummonRequest);

public:
    int GetPriority() override { return 0; }
    Ref<BaseTargetingBehaviour> GetTargeting() override { return nullptr; }
    // Spawns at most one Brute per call: with PendingSummons at 3, three calls bring one each and
    // a fourth brings none. The Brute's templates must be loaded by then, as no frame can be
    // stepped from in here.
    bool RequestTarget() override {
        if (CombatArena::PendingSummons > 0) {
            // Counted down before the spawn, so that this summon is already spent whatever the
            // spawn sets off.
            --CombatArena::PendingSummons;
            const Vector3 place = GetTransform()->Position() + Vector3{1, 0, 0};
            CombatArena::Summoned.push_back(CombatArena::SpawnFromLoader("Brute", place, Team::TeamB));
        }
        // False on both paths: this part uses the request as a moment to spawn and never claims a
        // target.
        return false;
    }
};

// Paths are relative to the working directory. A missing file throws here, with its path, instead
// of turning into an empty source that fails later in the build.
std::string ReadSource(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw engine::Exception(Concat("No source ", path.string()));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A fragment spliced into the middle of a unit's template. It ends in a comma, as the UI fragments
// do, so something must follow it; the tree fragments have no comma and come last.
constexpr const char* UNIT_PARTS = R"(
  HealthBehaviour: { HP: { Stat: "HP" } },
  HitReactionBehaviour: {},
  /TargetRing: { template: "TargetRing" },
)";

/// The world UI of the game's own units: bars, hit texts and the target ring.
constexpr const char* MOB_UI =
    R"(UnitWorldUIBehaviour: { HitRuleset: "UnitHitRules", UIObjectPrefabs: ["@WorldUI_MobBar"],
  TargetIndicator: "TargetRing" },)";
constexpr const char* HERO_UI = R"(UnitWorldUIBehaviour: { HitRuleset: "HeroHitRules",
  UIObjectPrefabs: ["@WorldUI_HeroBar"], TargetIndicator: "TargetRing", OffUntilAttacked: false },)";

/// The game's world UI sources, and the palette that they are written in.
void AddWorldUIFiles(SourceFolder::Files& files) {
    // The iterator throws if the folder isn't there, so the tests must run where "assets" can be
    // reached.
    const std::filesystem::path folder = "assets/content/units/worldui";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[Concat("content/units/worldui/", entry.path().filename().string())] = ReadSource(entry.path());
    }
    // The palette lives in another source folder and is copied in next to the files that use it.
    files["content/units/worldui/palette.constants"] = ReadSource("assets/builtin/kit/palette.constants");
}

/// The mobs idle, so that their death can take them out of it. The hero's tree has a node that ends at once, so it
/// plays nothing and what the hero's intention sends waits in the tree's queue, where tests read it; the hero never
/// plays a death here. Her "ExitRoom" unloads the room, as the starter hero's does.
constexpr const char* MOB_TREE = R"(AnimTreeBehaviour: { Tree: "ArenaAnim" })";
constexpr const char* HERO_TREE = R"(AnimTreeBehaviour: { Tree: "VessaAnim" })";

// Puts the unit's feet at its origin by raising collider and cube by half the height. The Brute,
// 1.0 wide and 1.4 high, gets a capsule of radius 0.5 centred at y 0.7, and a body scaled to 1 by
// 1.4 by 1 at the same height, so it spans y 0 to 1.4.
std::string Model(std::string_view color, float width, float height) {
    // The capsule gives the unit its size; the unit's collider state reads it and then switches it off.
    return Concat("{ CapsuleCollider: { Radius: ", engine::ToString(width / 2), ", Height: ", engine::ToString(height),
                  ", Center: [0, ", engine::ToString(height / 2), ", 0] }, /Body: { position: [0, ",
                  engine::ToString(height / 2), ", 0], scale: [", engine::ToString(width), ", ",
                  engine::ToString(height), ", ", engine::ToString(width),
                  "], MeshRenderer: {}, ArenaPrimitive: { Color: \"", color, "\" } } }");
}

// The names in these paths are the ones that the sheets give as UnitPrefab and ModelPrefab, so a
// rename must be made in both. Brute and Spitter share Mob.template and differ in model and sheet
// rows only; the Broodmother has a template of her own, without EnemyMoveBehaviour, so that she
// can carry ArenaSummonRequest.
SourceFolder::Files ArenaFiles() {
    SourceFolder::Files files{
        {"content/units/bundle.json", "{}"},
        {"content/units/HP.asset", R"({ SOStatCore: { CoreState: "HP" } })"},
        {"content/units/Damage.asset", R"({ SOStatCore: { CoreState: "Damage" } })"},
        {"content/units/ArenaAnim.asset",
         R"({ AnimTree: {
               /Idle: { Tracks: ["WaitTrack"], Next: [{ To: "Death" }] },
               /Death: { When: ["ArenaDeathCondition"], Tracks: [{ ArenaDeathTrack: { EndTime: 0.5, Master: true } }] },
             } })"},
        {"content/units/VessaAnim.asset",
         R"({ AnimTree: { /Rest: {}, /ExitRoom: { Tracks: [{ RoomEventTrack: { EventType: "UnloadRoom" } }] } } })"},
        {"content/units/Vessa.template",
         Concat("{ CombatUnit: {}, PlayerTargetingBehaviour: {}, AbilityCollectionBehaviour: {},", UNIT_PARTS, HERO_UI,
                HERO_TREE, "}")},
        {"content/abilities/bundle.json", "{}"},
        {"content/abilities/Upg_Fury.asset",
         R"({ SOAbilityModifyStat: { ModifierValue: 0.5, Modifier: "MultiplySum", Stat: "Damage" } })"},
        {"content/abilities/Upg_Vigour.asset", R"({ SOAbilityHP: {} })"},
        {"content/units/Mob.template",
         Concat("{ SimulatedUnit: {}, EnemyTargetingBehaviour: {}, EnemyMoveBehaviour: {}, CharacterIntention: {},",
                UNIT_PARTS, MOB_UI, MOB_TREE, "}")},
        {"content/units/Broodmother.template",
         Concat("{ SimulatedUnit: {}, EnemyTargetingBehaviour: {}, ArenaSummonRequest: {},", UNIT_PARTS, MOB_UI,
                MOB_TREE, "}")},
        {"content/units/VessaModel.template", Model("#3b7dd8", 0.8f, 1.8f)},
        {"content/units/BruteModel.template", Model("#d8453b", 1.0f, 1.4f)},
        {"content/units/SpitterModel.template", Model("#e0b43a", 0.7f, 1.1f)},
        {"content/units/BroodmotherModel.template", Model("#8e44ad", 1.4f, 2.0f)},
    };
    AddWorldUIFiles(files);
    return files;
}

// Rows of different sheets belong together by ID: "Brute" takes its prefabs from MobData and its
// 40 HP from MobStatData. Vessa has no stat row here, because SpawnHero gives her stats in code.
std::map<std::string, std::string> ArenaSheets() {
    return {
        {"ToonData", "ID,UnitPrefab,ModelPrefab,Property1\nVessa,Vessa,VessaModel,Ground"},
        // The weapon that a run's loadout falls back on, so that a run started here wears a known one.
        {"GearData", "ID,GroupID,Slot,Rarity\nWpn_Pistol_Default,Wpn_Pistol,Weapon,Common"},
        {"MobData",
         "ID,UnitPrefab,ModelPrefab,Property1,Property2,UltimateValue\n"
         "Brute,Mob,BruteModel,Mob,Melee,1\n"
         "Spitter,Mob,SpitterModel,Mob,Ranged,2\n"
         "Broodmother,Broodmother,BroodmotherModel,Mob,Boss,5"},
        {"MobStatData",
         "ID,HP,Damage,Speed,Rank,HealthOrbWeightMin,HealthOrbWeightMax,StatType1,StatValue1\n"
         "Brute,40,5,3,1,2,4,,\n"
         "Spitter,25,4,4,1,1,3,SpawnEnemy,Brute\n"
         "Broodmother,120,8,2,2,4,8,SpawnEnemy,Spitter"},
        // The hero's abilities: two that only change stats, one with an upgrade, and one without a limit.
        {"AbilityData",
         "ID,NameLoc,DescriptionLoc,MaxUses,Property1,Ability1,DescStat1,DescType1\n"
         "DamageBoostMinor,Arena_Edge,Arena_Edge_Desc,-1,Minor,,Damage,Integer\n"
         "Fury,Arena_Fury,Arena_Fury_Desc,2,Major,Upg_Fury,,\n"
         "Vigour,Arena_Vigour,Arena_Vigour_Desc,3,Minor,Upg_Vigour,HP,Integer\n"
         "Focus,Arena_Focus,Arena_Focus_Desc,1,Minor,,CritChance,Percentage"},
        {"AbilityStatData",
         "ID,StatType1,StatValue1\nDamageBoostMinor,Damage,3\nFury,,\nVigour,HP,50\nFocus,CritChance,0.2"},
        {"AbilitySetData",
         "ID,SetID,AbilityID,Weight\nA_Edge,Arena,DamageBoostMinor,1\nA_Fury,Arena,Fury,1\nA_Vigour,Arena,Vigour,1\n"
         "A_Focus,Arena,Focus,1"},
        {"AbilityCatalogData", "ID,Database\nRun,AbilityDB"},
    };
}

// Steps frames until the handle is done, so it can't be called from inside a frame. A load that
// doesn't finish in time throws, and the handle is never used half loaded.
Ref<CombatUnit> WaitAndSpawn(const Ref<BundleUnitHandle>& handle, Vector3 position, Team team) {
    if (!EngineTest::StepUntil([&] { return handle->IsDone(); })) throw engine::Exception("A unit never loaded");
    return CombatUnitManager::Get()->Spawn(*handle, position, engine::Euler(0, 0, 0), team);
}

} // namespace

void ArenaHealthEffect::Apply(HitInstance& hit) {
    if (!hit.HasResult(HitResult::Hit)) return;
    // Logged before the health changes, so an effect that landed is listed even when it moved no
    // health.
    Applied.push_back(Name());
    HealthBehaviour& health = *hit.Taker()->GetHealth();
    // Read before the change, so that only the hit that takes the unit from alive to dead gets a
    // DeathBlow; a later hit on the same body adds none and can't start the death again.
    const bool wasDead = health.IsDead();
    float change = 0;
    health.HealthChanged(m_Amount, m_CanBeFatal, change, &hit);
    // Records the change that HealthChanged reported next to the amount asked for, as the two may
    // differ.
    hit.AddResultDeltaHP(change, m_Amount);
    if (!wasDead && health.IsDead()) hit.AddResult(HitResult::DeathBlow);
}

// The order matters: the stats must exist before the sheets are loaded, the content must be built
// before the managers start on its output, and the stage, with the unit manager, comes last.
CombatArena::CombatArena(const std::map<std::string, std::string>& sheets, const SourceFolder::Files& files) {
    // These statics outlive an arena; without the reset, a test would see the effects and summons
    // of the one before it.
    ArenaHealthEffect::Applied.clear();
    PendingSummons = 0;
    Summoned.clear();
    for (const char* core : {"SpawnEnemy", "Damage", "HP", "CritChance"})
        m_Stats[core] = Cast<SOStat>(BuildAsset(Concat("{ SOStatCore: { CoreState: \"", core, "\" } }"), core));
    // How many units of its spawn type a mob brings; rows that spawn nothing leave it at 0.
    m_Stats["SpawnCount"] = Cast<SOStat>(BuildAsset("{ SOStatUnitData: {} }", "SpawnCount"));
    std::map<std::string, std::string> tables = ArenaSheets();
    // A caller's sheet replaces the whole text of that name, with no merging of rows: a MobData
    // with one new mob drops Brute, Spitter and Broodmother unless it repeats them.
    for (const auto& [name, text] : sheets) tables[name] = text;
    ProjectAssets* const previous = ProjectAssets::Current();
    // While the sheets load, asset lookups come to this arena and are answered from m_Stats. The
    // earlier provider is put back straight afterwards, so that the arena serves nobody else.
    ProjectAssets::SetCurrent(this);
    LoadTables(tables);
    ProjectAssets::SetCurrent(previous);

    m_Source.Write(ArenaFiles());
    m_Source.Write(files);
    // One build covers the arena's files and the caller's, so files of either set can refer to the
    // other.
    m_Source.MustBuild();
    StartManagers((m_Source.Output() / "host").string());
    BuildStage();
}

CombatArena::~CombatArena() {
    TearDown();
}

// Everything made here goes into m_Stage, which TearDown destroys in the same order; an object
// left out of the list would outlive the arena.
void CombatArena::BuildStage() {
    const Ref<SceneObject> camera = SceneObject::Create("ArenaCamera");
    camera->SetTag("MainCamera");
    camera->GetTransform()->SetPosition({0, 26, -12});
    camera->GetTransform()->LookAt({0, 0, 0.5f});
    camera->AddComponent<engine::Camera>()->BackgroundColor = Color(0.12f, 0.13f, 0.2f, 1);
    m_Stage.push_back(camera);

    const Ref<SceneObject> sun = SceneObject::Create("ArenaSun");
    sun->GetTransform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>();
    m_Stage.push_back(sun);

    // Every block is the same cube with a box collider; the scale alone gives it its size, so what
    // is seen and what is hit agree.
    const auto block = [this](std::string name, Vector3 position, Vector3 size, std::string_view color, int layer) {
        const Ref<SceneObject> object =
            BuildObject(Concat("{ MeshRenderer: {}, BoxCollider: {}, ArenaPrimitive: { Color: \"", color, "\" } }"));
        object->SetName(std::move(name));
        object->SetLayer(layer);
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetLocalScale(size);
        m_Stage.push_back(object);
    };
    // The walls get the layer of the room's bounds and the floor stays on 0, so that code that
    // picks by layer can tell them apart.
    constexpr int walls = GameUtil::LAYER_INDEX_ROOMBOUNDS;
    // The floor is 0.2 thick and centred at y -0.1, so its top lies at y 0, where units stand. It
    // reaches 8 from the centre; the walls are 0.5 thick and centred at 8.25, so their inner faces
    // meet its edge at 8.
    block("Floor", {0, -0.1f, 0}, {16, 0.2f, 16}, "#5f6b5a", 0);
    block("WallNorth", {0, 0.5f, 8.25f}, {16.5f, 1, 0.5f}, "#8a8f99", walls);
    block("WallSouth", {0, 0.5f, -8.25f}, {16.5f, 1, 0.5f}, "#8a8f99", walls);
    block("WallEast", {8.25f, 0.5f, 0}, {0.5f, 1, 16}, "#8a8f99", walls);
    block("WallWest", {-8.25f, 0.5f, 0}, {0.5f, 1, 16}, "#8a8f99", walls);

    // At a scale of 0.01 the 100 by 100 rectangle covers one world unit each way, so UI sizes on
    // it are in hundredths of a unit.
    const Ref<SceneObject> worldUI =
        BuildObject(R"({ scale: 0.01, rect: { size: [100, 100] }, Canvas: { RenderMode: "WorldSpace" },
                         WorldUIManager: {} })");
    worldUI->SetName("ArenaWorldUI");
    m_Stage.push_back(worldUI);

    const Ref<SceneObject> units = SceneObject::Create("ArenaUnits");
    // Added last, after the floor, walls and world UI. The reference is kept because TearDown
    // needs the manager's unit list before the stage goes.
    m_Manager = units->AddComponent<CombatUnitManager>();
    m_Stage.push_back(units);
}

void CombatArena::LoadMob(const std::string& mobID) {
    const Ref<UnitLoader> loader = Loader();
    loader->StartLoadingUnit(mobID);
    // Waits for the loader as a whole, not for this mob alone, and steps frames, so it is no use
    // from inside one.
    if (!EngineTest::StepUntil([&] { return loader->IsSetupComplete(); })) throw engine::Exception("Mobs never loaded");
}

// Loads the hero straight from her row, without the UnitLoader, and fixes her stats here: 200 HP,
// 10 damage and a move speed of 5. Tests that count hits on her rest on these numbers.
Ref<CombatUnit> CombatArena::SpawnHero(Vector3 position) {
    Ref<ToonData> row;
    if (!ToonDB::TryGet("Vessa", row)) throw engine::Exception("No hero row");
    const StatData::CoreStatPair core[] = {{CoreUnitStat::HP, TunableValue(200)},
                                           {CoreUnitStat::Damage, TunableValue(10)},
                                           {CoreUnitStat::MoveSpeed, TunableValue(5)}};
    const Ref<BundleUnitHandle> handle = ContentABM::LoadUnitAsync(row, AppliedStats::Create("Vessa", core, {}));
    const Ref<CombatUnit> hero = WaitAndSpawn(handle, position, Team::TeamA);
    // The template stays loaded while its unit lives: the arena's teardown lets it go.
    m_HeroHandles.push_back(handle);
    return hero;
}

Ref<CombatUnit> CombatArena::SpawnMob(const std::string& mobID, Vector3 position, Team team) {
    LoadMob(mobID);
    // LoadMob has waited for the templates, which SpawnFromLoader takes for granted.
    return SpawnFromLoader(mobID, position, team);
}

Ref<CombatUnit> CombatArena::SpawnFromLoader(const std::string& mobID, Vector3 position, Team team) {
    const Ref<BundleUnitHandle> handle = Director::GetOrCreate<UnitLoader>()->GetUnitHandle(mobID);
    // The handle is dereferenced at once and nothing here waits, so a mob that was never loaded
    // must not be asked for.
    return CombatUnitManager::Get()->Spawn(*handle, position, engine::Euler(0, 0, 0), team);
}

Ref<SOHit> CombatArena::MakeHit(const std::string& name, std::vector<Ref<SOHitEffect>> effects) {
    const Ref<SOHit> hit = New<SOHit>();
    hit->SetName(name);
    hit->SetEffects(std::move(effects));
    return hit;
}

// The name is what shows up in ArenaHealthEffect::Applied. The effect stays able to kill; a test
// that wants otherwise clears m_CanBeFatal on the result.
Ref<ArenaHealthEffect> CombatArena::MakeEffect(const std::string& name, float amount, int priority) {
    const Ref<ArenaHealthEffect> effect = New<ArenaHealthEffect>();
    effect->SetName(name);
    effect->m_Amount = amount;
    effect->m_Priority = priority;
    return effect;
}

void CombatArena::Hit(CombatUnit& giver, CombatUnit& taker, const Ref<SOHit>& hit) {
    HitInstance::Apply(HitContext(giver), taker, hit, HitLocation(taker));
}

Ref<UnitLoader> CombatArena::Loader() const {
    return Director::GetOrCreate<UnitLoader>();
}

const Ref<SOStat>& CombatArena::Stat(const std::string& name) const {
    // An unknown name throws std::out_of_range; the constructor fills in SpawnEnemy, Damage, HP,
    // CritChance and SpawnCount.
    return m_Stats.at(name);
}

void CombatArena::TearDown() {
    // Runs once: the fixture calls it before its members go, and the destructor calls it again.
    if (std::exchange(m_TornDown, true)) return;
    Summoned.clear();
    if (m_Manager) {
        // Walks a copy, since destroying a unit can change the manager's own list under the loop.
        for (const Ref<CombatUnit>& unit : std::vector(m_Manager->GetUnitList())) {
            if (unit) unit->DestroyImmediate();
        }
        // Units spawned since the last frame may still be waiting to join the list. This brings
        // them in, and the second pass destroys them too.
        m_Manager->UpdateNewUnits();
        for (const Ref<CombatUnit>& unit : std::vector(m_Manager->GetUnitList())) {
            if (unit) unit->DestroyImmediate();
        }
    }
    for (const Ref<SceneObject>& object : m_Stage) engine::DestroyImmediate(object);
    m_Stage.clear();
    m_Manager = nullptr;
    // Only after the units are gone, because a living unit needs its template loaded.
    for (const Ref<BundleUnitHandle>& handle : m_HeroHandles) handle->Unload();
    m_HeroHandles.clear();
    // Get, not GetOrCreate: an arena that never loaded a mob shouldn't make a loader just to
    // unload it.
    if (const Ref<UnitLoader> loader = Director::Get<UnitLoader>()) loader->UnloadAll();
    Director::Destroy<UnitLoader>();
    engine::FrameLoop::RequestRelease();
    // The release is only a request; these frames give the loop the chance to carry it out before
    // the next test starts.
    EngineTest::Step(2);
}

bool CombatArena::Exists(std::string_view name, const engine::Type& type, std::string_view) const {
    const auto found = m_Stats.find(std::string(name));
    // A stat found under the name but of another type counts as missing, so Load answers null
    // instead of handing out the wrong type.
    return found != m_Stats.end() && found->second->GetType().IsA(type);
}

Ref<Object> CombatArena::Load(std::string_view name, const engine::Type& type) {
    return Exists(name, type, "") ? m_Stats.at(std::string(name)) : nullptr;
}

} // namespace test

QUOR_REGISTER(test::ArenaHealthEffect) {
    QUOR_FIELDS(m_Amount, m_CanBeFatal, m_Priority);
}
QUOR_REGISTER(test::ArenaPrimitive) {
    // Sources write this field without its prefix, as "Color"; the stage's blocks and the unit
    // models set it that way.
    QUOR_FIELDS(m_Color);
}
// Registered without fields so that ArenaAnim can name it; its EndTime and Master settings belong
// to the base track.
QUOR_REGISTER(test::ArenaDeathTrack) {}
QUOR_REGISTER(test::ArenaDeathCondition) {}
QUOR_REGISTER(test::ArenaSummonRequest) {}
