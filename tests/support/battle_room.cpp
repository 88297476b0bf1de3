#include "support/battle_room.h"

#include <cmath>
#include <utility>

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/processes/process_kinds.h"
#include "combat/processes/processor.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/shooting/shoot_shapes.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/hits/hit_context.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/loading/unit_loader.h"
#include "combat/units/unit_data.h"
#include "content/bundles/content_abm.h"
#include "core/services/director.h"
#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/gfx/camera.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "run/bundle_unit_handle.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/engine_test.h"
#include "support/stage.h"
#include "support/tables.h"

using engine::SceneObject;

namespace test {

BattleRoom::Firing BattleRoom::s_Firing;

namespace {

/// Health that a fight of minutes cannot take: a mob in the row that the far lanes start in takes a few hundred hits a
/// second at 2,000 shots, and a hit of 10 still shows in a float of this size.
constexpr float Unhurt = 1e8f;

/// The starter mobs, with the starter numbers but their health.
SheetTexts UnhurtMobs() {
    return {{"MobStatData",
             Concat("ID,HP,Damage,Speed,Rank,HealthOrbWeightMin,HealthOrbWeightMax\n", "Gnasher,",
                    engine::ToString(Unhurt), ",8,3.5,1,2,4\n", "Spitter,", engine::ToString(Unhurt), ",6,3,1,1,3")}};
}

void BuildStage() {
    test::BuildStage({0, 14, -12}, {0, 0, 0});
    BuildObject(
        R"({ scale: 0.01, rect: { size: [100, 100] }, Canvas: { RenderMode: "WorldSpace" }, WorldUIManager: {} })");
}

/// What the spawn tracks of a room do: the unit stands on the ground, with its hit box on its team's layer.
void Ground(CombatUnit& unit) {
    if (unit.MoveState()) unit.MoveState()->ChangeMovementState(MovementStateBehaviour::MovementStates::Grounded);
}

} // namespace

BattleRoom::BattleRoom(const Setup& setup) : m_Setup(setup) {
    LoadStarterTables(UnhurtMobs());
    StartContent();
    m_Units = SceneObject::Create("Units")->AddComponent<CombatUnitManager>();
    BuildStage();
    if (!m_Room.Build(TestRoom::Layout(setup.Layout))) throw engine::Exception("The battle room did not build");
    m_Loader = Director::GetOrCreate<UnitLoader>();
    m_Loader->StartLoadingUnits({"Gnasher", "Spitter"});
    if (!EngineTest::StepUntil([this] { return m_Loader->IsSetupComplete(); }))
        throw engine::Exception("The starter mobs did not load");
    SpawnHero();
    SpawnMobs(setup.Mobs);
    if (setup.Passives) GiveMobsPassives();

    m_Shot = LoadStarterAsset<SceneObject>("Prj_VessaShot")->GetComponent<Projectile2>();
    m_ShotHit = LoadStarterAsset<SOHit>("Hit_VessaShot");
    // Every clone of the shot carries the part from the first.
    if (!m_Shot->GetSceneObject()->GetComponent<FlightEnd>()) m_Shot->GetSceneObject()->AddComponent<FlightEnd>();
    m_Parts.resize(static_cast<size_t>(setup.Shots));
    // Every slot is still to be fired, and no slot is listed twice: the list never grows past this.
    m_Ended.reserve(m_Parts.size());
    m_Firing.reserve(m_Parts.size());
    for (int slot = 0; slot < setup.Shots; ++slot) m_Ended.push_back(slot);
    m_Lanes = ShotLanes();
}

BattleRoom::~BattleRoom() {
    // The flights still in the air go on without the room; a part that a caller's unload took tests false.
    for (const Ref<FlightEnd>& part : m_Parts) {
        if (part) part->Forget();
    }
    m_Parts.clear();
    // A caller that unloaded the scenes has taken the units and the room's objects with them, and may have released
    // them: only the content that the room loaded is left to let go of.
    const bool stands = Stands();
    if (stands) {
        // The registry's list has holes where units left it.
        for (const Ref<CombatUnit>& unit : std::vector(m_Units->GetUnitList())) {
            if (unit) unit->DestroyImmediate();
        }
    }
    if (m_HeroHandle) m_HeroHandle->Unload();
    m_Loader->UnloadAll();
    if (stands) m_Room.Teardown();
    EngineTest::Step();
}

void BattleRoom::SpawnHero() {
    const StatData::CoreStatPair core[] = {{CoreUnitStat::HP, TunableValue(Unhurt)},
                                           {CoreUnitStat::Damage, TunableValue(10)}};
    m_HeroHandle = ContentABM::LoadUnitAsync(ToonDB::Get("Vessa"), AppliedStats::Create("Vessa", core, {}));
    if (!EngineTest::StepUntil([this] { return m_HeroHandle->IsDone(); }))
        throw engine::Exception("The hero did not load");
    m_Hero = m_Units->Spawn(*m_HeroHandle, HeroPlace(), engine::Euler(0, 0, 0), Team::TeamA);
    if (!m_Hero) throw engine::Exception("The hero did not spawn");
    Ground(*m_Hero);
}

std::vector<Vector3> BattleRoom::MobPlaces(int count) {
    std::vector<Vector3> places;
    // Up to 13 rows of 8, 1.2 apart, across the room's far end and middle, in front of the hero.
    constexpr int PerRow = 8;
    constexpr int RoomyRows = 13;
    if (count <= PerRow * RoomyRows) {
        for (int i = 0; i < count; ++i)
            places.push_back(
                {-4.2f + 1.2f * static_cast<float>(i % PerRow), 0, 8.5f - 1.2f * static_cast<float>(i / PerRow)});
        return places;
    }
    // A crowd fills the room: rows of 11, 0.9 apart (a Gnasher's and a Spitter's radii together), from the far wall
    // to the near one, around the hero.
    constexpr int Across = 11;
    constexpr float Step = 0.9f;
    const Vector3 hero = HeroPlace();
    for (int cell = 0; CountOf(places) < count; ++cell) {
        const Vector3 place{-4.5f + Step * static_cast<float>(cell % Across), 0,
                            9.2f - Step * static_cast<float>(cell / Across)};
        if (place.z < -9.5f) throw engine::Exception(Format("The battle room holds no {0} mobs", count));
        if (engine::Distance(place, hero) >= 1.5f) places.push_back(place);
    }
    return places;
}

std::vector<BattleRoom::Lane> BattleRoom::ShotLanes() {
    std::vector<Lane> lanes;
    constexpr int Lanes = 97;
    for (int i = 0; i < Lanes; ++i) {
        const float across = static_cast<float>(i) / (Lanes - 1);
        const float end = i % 2 == 0 ? 1.0f : -1.0f;
        const float angle = (across - 0.5f) * engine::Pi / 3 * end;
        lanes.push_back({{(across - 0.5f) * 9, 1, -9 * end}, {std::sin(angle), 0, std::cos(angle) * end}});
    }
    return lanes;
}

void BattleRoom::SpawnMobs(int count) {
    // A Gnasher and a Spitter in turn.
    const std::vector<Vector3> places = MobPlaces(count);
    for (int i = 0; i < count; ++i) {
        const std::string& id = i % 2 == 0 ? "Gnasher" : "Spitter";
        const Ref<CombatUnit> mob = m_Units->Spawn(*m_Loader->GetUnitHandle(id), places[static_cast<size_t>(i)],
                                                   engine::Euler(0, 180, 0), Team::TeamB);
        if (!mob) throw engine::Exception("A mob did not spawn");
        Ground(*mob);
        m_Mobs.push_back(mob);
    }
}

void BattleRoom::GiveMobsPassives() {
    const Ref<Object> rage =
        BuildAsset(R"({ ModifyStatPassive: { Duration: -1, MaxStacks: 3, Stat: "Damage", ModValue: 1 } })", "Rage");
    const Ref<Object> sting = BuildAsset(R"({ HitPassive: { Period: 0.5, Hit: "Hit_VessaShot" } })", "Sting");
    for (const Ref<CombatUnit>& mob : m_Mobs) {
        for (const Ref<Object>& passive : {rage, sting}) {
            const Ref<BaseProcess> clone =
                mob->Processor()->AddProcess(HitContext(*m_Hero), Cast<BaseProcess>(passive));
            if (!clone || !mob->Processor()->RequestProcess(clone))
                throw engine::Exception("A passive of a mob did not start");
            m_Passives.push_back(clone);
        }
    }
}

void BattleRoom::FireEndedShots() {
    // What ends while the room fires goes on the list afresh, and waits for the next frame.
    m_Firing.swap(m_Ended);
    for (const int slot : m_Firing) {
        const Lane& lane = m_Lanes[static_cast<size_t>(m_NextLane)];
        m_NextLane = (m_NextLane + 1) % static_cast<int>(m_Lanes.size());
        // The part on the clone takes the slot as the pool switches the clone on; a shot that took off without
        // taking it would fly on unwatched, so its slot is fired again at the next frame.
        s_Firing = {this, slot};
        Shooting::Shoot(*m_Hero, m_Shot, m_ShotHit, nullptr, lane.Direction, lane.From, nullptr);
        ++m_Fired;
        if (std::exchange(s_Firing, {}).Room) m_Ended.push_back(slot);
    }
    m_Firing.clear();
}

void FlightEnd::Forget() {
    m_Room = nullptr;
    m_Slot = -1;
}

void FlightEnd::OnEnable() {
    // The clone of a flight that the room is firing: every other flight of the template goes unwatched.
    const BattleRoom::Firing firing = std::exchange(BattleRoom::s_Firing, {});
    m_Room = firing.Room;
    m_Slot = firing.Slot;
    if (m_Room) m_Room->m_Parts[static_cast<size_t>(m_Slot)] = this;
}

void FlightEnd::OnDisable() {
    // A flight ends by switching its shot off.
    if (!m_Room) return;
    m_Room->m_Ended.push_back(m_Slot);
    Forget();
}

void BattleRoom::Frame() {
    FireEndedShots();
    engine::FrameLoop::Step(EngineTest::FrameSeconds);
}

void BattleRoom::Play(float seconds) {
    for (float played = 0; played < seconds; played += EngineTest::FrameSeconds) Frame();
}

bool BattleRoom::Stands() const {
    return static_cast<bool>(m_Units);
}

} // namespace test

QUOR_REGISTER(test::FlightEnd) {}
