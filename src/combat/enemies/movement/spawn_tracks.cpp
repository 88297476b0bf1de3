/*
 * Brings units and traps into the room from tracks. The unit spawners share the base's start: a
 * subclass supplies a position and a direction, the base shifts that position at random for each
 * unit, searches for a free spot and hands the spawned unit to a hook. The trap tracks work over
 * time instead, one driving its own copy of a deployment shape, the other dropping traps along the
 * unit's path beneath a particle trail. `OnInitialize` returns false when a needed reference is
 * null, and the later methods use those references unchecked.
 */
#include "combat/enemies/movement/spawn_tracks.h"

#include "act/runtime/act_tree_rt.h"
#include "combat/act/lambda.h"
#include "combat/enemies/move_collision.h"
#include "combat/enemies/movement/move_manager.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/loading/unit_loader.h"
#include "combat/units/locators/locators.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/util/vector_util.h"
#include "engine/base/random.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "fx/effects/fx_manager.h"
#include "rooms/traps/trap.h"
#include "rooms/traps/trap_deployment.h"
#include "rooms/traps/trap_effects.h"
#include "run/bundle_unit_handle.h"

namespace {

// Passes `present` through, so checks can be chained with && and only the first missing field is
// reported.
bool Required(bool present, const ActTrack& track, std::string_view node, std::string_view field) {
    if (present) return true;
    Core::DebugUtil::DevExceptionFormat("{0}.OnInitialize() {1} has null {2}", track.GetType().Name(), node, field);
    return false;
}

// Drops the height: world z becomes the y of the 2D vector, which `SpawnOne` turns back into z
// when it spawns.
Vector2 Ground(Vector3 v) {
    return {v.x, v.z};
}

} // namespace

// Spawning units.

std::string SpawnUnitBaseTrack::NodeName() const {
    const Ref<ActNodeRT> node = m_Node.Lock();
    return node ? std::string(node->GetName()) : std::string();
}

bool SpawnUnitBaseTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!UnitTrack::OnInitialize(defaultParams)) return false;
    if (!m_SearchCollision) {
        Core::DebugUtil::DevExceptionFormat("{0}.OnInitialize() {1} {2} has null {3}", GetType().Name(), m_Unit->Name(),
                                            NodeName(), "m_SearchCollision");
        return false;
    }
    if (!m_SearchCollision->HasFlag(MoveCollision::Bounds)) {
        Core::DebugUtil::DevException(
            Concat(Format("{0}.OnInitialize() {1} {2} {3} must contain {4} ", GetType().Name(), m_Unit->Name(),
                          NodeName(), "m_SearchCollision", "Bounds"),
                   "otherwise units can spawn outside of room bounds"));
        return false;
    }
    return true;
}

// The location is asked for once and shared by the whole batch; the units differ only by the
// random shift in `SpawnOne`. An empty unit ID ends the start before the location is evaluated.
void SpawnUnitBaseTrack::OnStart() {
    const std::string unitID = m_UnitToSpawn.GetValue(m_Unit->Stats());
    if (unitID.empty()) return;
    Vector3 position;
    Vector3 forward;
    GetLocation(position, forward);
    const int count =
        CapDeployCount(m_SpawnCount.GetValue(m_Unit->Stats()), Concat(GetType().Name(), " of ", m_Unit->Name()));
    for (int i = 0; i < count; ++i) SpawnOne(unitID, position, forward);
}

// A failure gives up this one unit only; the loop in `OnStart` goes on to the next.
void SpawnUnitBaseTrack::SpawnOne(const std::string& unitID, Vector3 position, Vector3 forward) {
    const auto loader = Director::Get<UnitLoader>();
    const Ref<BundleUnitHandle> handle = loader ? loader->GetUnitHandle(unitID) : nullptr;
    if (!handle) {
        Core::DebugUtil::Error(m_Unit->Name(), " SpawnUnitTrack.OnStart() ", unitID,
                               " as it was not loaded previously, track spawned units need to be pre loaded from "
                               "having the stat \"SpawnEnemy\"");
        return;
    }
    // Whole numbers drawn per axis, so the starting points lie in a square around the position,
    // not a circle. Two statements keep the draws in a fixed order, x then z, which constructor
    // arguments would not guarantee.
    const int32_t a = engine::Random::Range(-m_RandomLocationRadius, m_RandomLocationRadius);
    const int32_t b = engine::Random::Range(-m_RandomLocationRadius, m_RandomLocationRadius);
    Vector2 spot = Ground(position) + Vector2(static_cast<float>(a), static_cast<float>(b));
    // Stays at 0.5 when the handle has no asset or the asset has no capsule.
    float radius = 0.5f;
    if (const Ref<engine::SceneObject> unitTemplate = handle->UnitAsset()) {
        if (const auto capsule = unitTemplate->GetComponentInChildren<engine::CapsuleCollider>(true))
            radius = capsule->Radius();
    }
    const MoveSearch search{.Position = spot,
                            .Radius = radius,
                            .IgnoreID = 0,
                            .Team = m_Unit->GetTeam(),
                            .Mask = m_SearchCollision->Mask(),
                            .CompareToUnit = UnitRadius::Model};
    Vector2 found;
    // Searches from the shifted spot, not from the original position. When nothing is found the
    // unit is skipped rather than placed in a blocked spot.
    if (!MoveManager::FindPosition(spot, engine::Normalized(Ground(forward)), 0, m_MaxSearchDistance, 360, true, search,
                                   found)) {
        Core::DebugUtil::Warning(m_Unit->Name(), " SpawnUnitTrack.OnStart() ", NodeName(),
                                 " failed to find a valid location for ", unitID);
        return;
    }
    spot = found;
    const auto manager = CombatUnitManager::Get();
    if (!manager) return;
    // Spawns at height 0, whatever height the location had.
    const Ref<CombatUnit> spawned =
        manager->Spawn(*handle, {spot.x, 0, spot.y}, Core::Util::SafeLookRotation(forward), Team::TeamB, false, m_Unit);
    if (spawned) OnSpawn(*spawned);
}

bool SpawnUnitTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    return SpawnUnitBaseTrack::OnInitialize(defaultParams) &&
           Required(m_Locator != nullptr, *this, NodeName(), "m_Locator");
}

void SpawnUnitTrack::GetLocation(Vector3& position, Vector3& forward) {
    const Ref<LocatorTransform> at = m_Locator->GetLocator(*m_Unit);
    position = at->Position();
    forward = at->Forward();
}

// `m_OverrideSpawnFacing` is not checked because it is optional: `OnSpawn` leaves the facing alone
// without it.
bool SpawnUnitAtTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    return SpawnUnitBaseTrack::OnInitialize(defaultParams) &&
           Required(m_OffsetDirection != nullptr, *this, NodeName(), "m_OffsetDirection") &&
           Required(m_Origin != nullptr, *this, NodeName(), "m_Origin");
}

// The direction is not normalized here, so its length scales the offset. Origin (3, 0, 4),
// direction (1, 0, 0) and distance 2 give (5, 0, 4), with the unit facing along x, away from the
// origin.
void SpawnUnitAtTrack::GetLocation(Vector3& position, Vector3& forward) {
    const Vector3 direction = m_OffsetDirection->Evaluate(*m_Params);
    position = m_Origin->Evaluate(*m_Params) + direction * m_OffsetDistance.GetValue(m_Unit->Stats());
    forward = direction;
}

// Evaluates the facing for the spawned unit, not the spawner, and replaces the rotation given at
// the spawn.
void SpawnUnitAtTrack::OnSpawn(CombatUnit& spawned) {
    if (!m_OverrideSpawnFacing) return;
    const Vector3 facing = m_OverrideSpawnFacing->EvaluatePoling(Ref<Unit>(&spawned));
    spawned.GetTransform()->SetRotation(Core::Util::XZLookRotation(facing));
}

// Deploying a shape.

bool DeployTrapTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    return UnitTrack::OnInitialize(defaultParams) && m_TrapPrefab && m_UnitLambda && m_Locator && m_Shape;
}

// Runs a copy, so the progress of this deployment is not kept in `m_Shape`.
void DeployTrapTrack::OnStart() {
    m_ShapeInstance = Instantiate(m_Shape);
    m_ShapeInstance->RunDeployment(m_TrapPrefab, *m_Params, m_UnitLambda, m_Locator);
}

// Updates before asking whether it is finished, so the update that places the last trap also ends
// the track.
bool DeployTrapTrack::OnUpdate(float) {
    if (!m_ShapeInstance) return false;
    m_ShapeInstance->Update();
    return !m_ShapeInstance->FinishedDeployment();
}

// Laying a trail.

bool DeployTrailTrapTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    return UnitTrack::OnInitialize(defaultParams) && m_FXTrail && m_TrapPrefab;
}

// The new trap becomes the point from which `OnUpdate` measures the next gap.
void DeployTrailTrapTrack::InitializeTrailTrap() {
    const Ref<Trap> trap = Instantiate(m_TrapPrefab);
    trap->GetTransform()->SetPositionAndRotation(m_Unit->GetPosition(), Quaternion());
    trap->InitializeFromUnit(*m_Unit, Core::Util::XZLookRotation(m_Unit->GetTransform()->Forward()));
    m_LastTrapTransform = trap;
}

// The first trap must be laid before the rest, since the trail radius and the particle lifetime
// are read from it.
void DeployTrailTrapTrack::OnStart() {
    InitializeTrailTrap();
    const Ref<Trap>& trap = m_LastTrapTransform;
    if (const auto touch = Cast<TrapEffectTouch>(trap->Effect()); touch && touch->GetHitBox()) {
        m_TrailRadius = touch->GetHitBox()->GetExtents(trap->GetHitContext()).x;
    } else {
        m_TrailRadius = 1;
        Core::DebugUtil::Error(
            "[DeployTrailTrack] The selected trap is not of type TrapEffectTouch radius is set to 1.0f");
    }
    m_Instance = Core::FXManager::Spawn(m_FXTrail, m_Unit->GetTransform(), Vector3(0), Quaternion(), false);
    m_Emitter = m_Instance
                    ? m_Instance->GetTransform()->GetSceneObject()->GetComponentInChildren<engine::ParticleSystem>()
                    : nullptr;
    // Without an emitter only the visible trail is missing; `OnUpdate` still lays traps.
    if (!m_Emitter) return;
    const float lifetime = trap->LifeTime();
    m_Emitter->Stop();
    m_Emitter->Duration = lifetime;
    // Kept so that `ResetLifeTime` can undo the change below.
    m_OriginalLifeTime = m_Emitter->StartLifetime.MaxValue();
    // An original lifetime of 1.5 and a trap lifetime of 4 give 4.5.
    m_Emitter->StartLifetime = m_OriginalLifeTime - 1 + lifetime;
    m_Emitter->StartSize = 2 * m_TrailRadius;
    m_Emitter->Play();
}

// Lays at most one trap per update, however far the unit moved, and never ends the track itself.
// Once the last trap is gone no more are laid.
bool DeployTrailTrapTrack::OnUpdate(float) {
    if (!m_LastTrapTransform) return true;
    const Vector2 apart = Ground(m_Unit->GetPosition()) - Ground(m_LastTrapTransform->GetTransform()->Position());
    // Compares squares to avoid a root: with a radius of 1.5 the limit is 9, a distance of 3.
    if (engine::Dot(apart, apart) >= 4 * m_TrailRadius * m_TrailRadius) InitializeTrailTrap();
    return true;
}

void DeployTrailTrapTrack::ResetLifeTime() {
    if (m_Emitter) m_Emitter->StartLifetime = m_OriginalLifeTime;
}

// Also runs on interruption. The effect is stopped and moved from the unit to the manager, so what
// remains of the trail no longer follows the unit.
void DeployTrailTrapTrack::OnEnd() {
    ResetLifeTime();
    if (!m_Instance) return;
    m_Instance->Stop();
    m_Instance->GetTransform()->SetParent(Core::FXManager::Instance()->GetTransform());
    m_Instance = nullptr;
}

QUOR_REGISTER(SpawnUnitBaseTrack) {
    type.Abstract();
    QUOR_FIELDS(m_UnitToSpawn, m_SearchCollision, m_MaxSearchDistance, m_SpawnCount, m_RandomLocationRadius);
}

QUOR_REGISTER(SpawnUnitTrack) {
    QUOR_FIELDS(m_Locator);
}

QUOR_REGISTER(SpawnUnitAtTrack) {
    QUOR_FIELDS(m_Origin, m_OffsetDirection, m_OffsetDistance, m_OverrideSpawnFacing);
}

// `m_ShapeInstance` is left out because `OnStart` creates it.
QUOR_REGISTER(DeployTrapTrack) {
    QUOR_FIELDS(m_TrapPrefab, m_UnitLambda, m_Locator, m_Shape);
}

QUOR_REGISTER(DeployTrailTrapTrack) {
    QUOR_FIELDS(m_TrapPrefab, m_FXTrail, m_TrailRadius);
}
