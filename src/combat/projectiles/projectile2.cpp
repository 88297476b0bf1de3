#include "combat/projectiles/projectile2.h"

#include <algorithm>
#include <utility>

#include "combat/projectiles/projectile_shape.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "core/debug/debug_draw.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director.h"
#include "core/util/kept_cast.h"
#include "core/util/vector_util.h"
#include "engine/base/exception.h"
#include "engine/base/prefetch.h"
#include "engine/base/rotation_axes.h"
#include "engine/base/sort.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "fx/lighting/blob_shadows.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/current_room.h"

QUOR_FLAG_ENUM(Projectile2::SubProjectileType, Original, OriginalCopy, Sub);

QUOR_REGISTER(Projectile2) {
    QUOR_FIELDS(m_Properties, m_UpdateRotation, m_Shape, m_ShapeValues, m_Motion, m_MotionValues, m_MotionMutators,
                m_Triggers);
}
QUOR_REGISTER(ProjectileManager) {}

namespace {
constexpr float EPSILON = 0.00001f;

// What a fire seldom does lies out of line, so that the common one runs a short body.

[[gnu::noinline]] void RefuseClone(const Projectile2& source) {
    Core::DebugUtil::Error("Projectile2.Create() Cannot create a projectile from a projectile instance, ",
                           source.Name(), " the source must ba a prefab");
}

[[gnu::noinline]] void DrawStart(const Projectile2& projectile) {
    const Ref<engine::Transform>& transform = projectile.GetTransform();
    Core::DebugUtil::DrawCapsule(transform->Position(), transform->Forward(), projectile.Length(), projectile.Radius(),
                                 Color::Green, Projectile2::DEBUG_DRAW_DURATION);
}

} // namespace

Projectile2::Projectile2() = default;

Projectile2::~Projectile2() {
    // A pool's walks may read the flight for as long as the object is there: when this goes before it, the flight
    // is not handed to another projectile.
    if (m_DriveHandedOut && m_OwnTransform) m_Flight.KeepAfterward();
}

Ref<Projectile2> Projectile2::Create(const Ref<Projectile2>& source, const ProjectileContext& context,
                                     const Ref<SOProjectileSpawnSource>& spawnSource, Vector3 forward, Vector3 position,
                                     const Ref<SOHit>& hit, const Ref<CombatUnit>& target, float additionalDeltaT,
                                     SubProjectileType subProjectile) {
    if (source->m_Initialized) [[unlikely]] {
        RefuseClone(*source);
        return nullptr;
    }
    position.y = std::max(position.y, 0.01f);
    const Quaternion rotation = Core::Util::SafeLookRotation(forward);
    const Ref<ProjectileInstance> instance = ProjectileManager::Spawn(source->GetSceneObject(), position, rotation,
                                                                      nullptr, true, context.HitContext.Giver());
    if (!instance) return nullptr;
    const Ref<Projectile2>& projectile = instance->Projectile();
    projectile->Setup(source, context, spawnSource, hit, target, additionalDeltaT, subProjectile);
    return projectile;
}

Vector2 Projectile2::Extents() const {
    if (m_ExtentsKnown) return m_Extents;
    if (m_ShapeInstance) return m_ShapeInstance->Extents(m_ShapeValues);
    if (m_Shape) return m_Shape->Extents(m_ShapeValues);
    return {0, 0};
}

const Ref<engine::Transform>& Projectile2::KeepTransform() {
    m_OwnTransform = GetTransform();
    m_Flight->Transform = m_OwnTransform.Get();
    return m_OwnTransform;
}

void Projectile2::ShareTriggerValues(const Projectile2& original) {
    // A hit reads its trigger's and warheads' values: in one copy for all the template's clones they stay at hand from
    // hit to hit, where each clone's own would be a few cold lines at each.
    if (&original == this || original.m_Triggers.size() != m_TriggerInstances.size()) return;
    if (!original.m_SharedTriggers) {
        auto made = std::make_shared<std::vector<TriggerEntry>>(original.m_Triggers);
        // A copy keeps its answers but not their room, which the reads in a fight must find.
        for (const TriggerEntry& entry : *made) {
            entry.GetTriggerValues().Initialize();
            for (const Warhead::WarheadForList& warhead : entry.GetTriggerValues().Warheads())
                warhead.Values().Initialize();
        }
        original.m_SharedTriggers = std::move(made);
    }
    const std::shared_ptr<const std::vector<TriggerEntry>>& shared = original.m_SharedTriggers;
    for (size_t i = 0; i < m_TriggerInstances.size(); ++i) {
        m_TriggerInstances[i].ShareValues(
            std::shared_ptr<const ProjectileTrigger::TriggerValues>(shared, &(*shared)[i].GetTriggerValues()));
    }
}

int Projectile2::GetTriggerCount() const {
    return static_cast<int>(m_AddedTriggers.size() + m_TriggerInstances.size());
}

const Projectile2::TriggerEntry& Projectile2::GetTriggerInstance(int index) const {
    const int added = static_cast<int>(m_AddedTriggers.size());
    if (index < added) return *At(m_AddedTriggers, index).second;
    return At(m_TriggerInstances, index - added);
}

Vector3 Projectile2::SumMutators(float deltaT) {
    Vector3 sum{0};
    for (size_t i = 0; i < m_MutatorInstances.size(); ++i)
        sum += m_MutatorInstances[i]->GetMutationValue(*this, m_MotionMutators[i].m_Values, deltaT);
    return sum;
}

template <class Visit>
void Projectile2::ForEachTrigger(Visit visit) {
    for (const IProjectileTriggerSource::Entry& added : m_AddedTriggers) visit(*added.second);
    for (const TriggerEntry& own : m_TriggerInstances) visit(own);
}

void Projectile2::OnInitialize() {
    m_Initialized = true;
    if (!m_Shape)
        throw engine::ArgumentNullException(Concat("Projectile2.OnInitialize() ", Name(), " has a null shape"));
    m_ShapeInstance = Instantiate(m_Shape);
    m_Shaping = m_ShapeInstance.Get();
    m_Flight->ShapeChanges = m_ShapeInstance->ChangesInFlight();
    m_Flight->UpdateRotation = m_UpdateRotation;
    m_Horizontal = m_ShapeInstance->Horizontal(m_ShapeValues);
    if (!m_Motion)
        throw engine::ArgumentNullException(Concat("Projectile2.OnInitialize() ", Name(), " has a null motion"));
    m_MotionInstance = Instantiate(m_Motion);
    m_Moving = m_MotionInstance.Get();
    for (const ProjectileMotionMutator::MotionMutatorForList& entry : m_MotionMutators) {
        if (!entry.m_Mutator)
            throw engine::ArgumentNullException(
                Concat("Projectile2.OnInitialize() ", Name(), " has a null motion mutator"));
        const Ref<ProjectileMotionMutator> mutator = Instantiate(entry.m_Mutator);
        mutator->Initialize(*this, entry.m_Values);
        m_MutatorInstances.push_back(mutator);
    }
    bool destructor = false;
    const Ref<AppliedStats> empty = AppliedStats::CreateEmpty();
    for (const TriggerEntry& entry : m_Triggers) {
        if (!entry.m_Trigger)
            throw engine::ArgumentNullException(Concat("Projectile2.OnInitialize() ", Name(), " has a null trigger"));
        m_TriggerInstances.push_back(entry.Instatiate());
        for (const Warhead::WarheadForList& warhead : entry.GetTriggerValues().Warheads()) {
            if (warhead.m_Warhead && warhead.m_Values.GetBool(Warhead::IS_DESTRUCTOR, empty)) destructor = true;
        }
    }
    empty->Dispose();
    if (!destructor) Core::DebugUtil::DevException("Projectile2.OnInitialize() {0} has not destructor warhead", Name());
}

void Projectile2::OnPlay(const Ref<Object>&) {
    FetchLines();
    ShotFlight& flight = *m_Flight;
    flight.FirstFrame = true;
    SetDestroyed(flight, false);
    flight.LifeTime = 0;
    // The run's room, or without a run the room that was built last.
    if (const RoomBounds* bounds = Rooms::CurrentRoom::PresentBounds()) flight.Bounds = bounds->ProjectileBounds();
    if (const Ref<BlobShadowBehaviour>& blob = BlobShadow(); blob && blob->Shadow())
        blob->Shadow()->GetSceneObject()->SetActive(true);
}

void Projectile2::Setup(const Ref<Projectile2>& source, const ProjectileContext& context,
                        const Ref<SOProjectileSpawnSource>& spawnSource, const Ref<SOHit>& hit,
                        const Ref<CombatUnit>& target, float additionalDelta, SubProjectileType subProjectile) {
    OwnObject().SetActive(true);
    // A clone flies one template, mostly with the same hit at the same target as the last time: an assignment of the
    // same reference would still visit the counts of both, the old one's in a line that has gone cold since.
    if (m_Source != source) m_Source = source;
    CopyContext(context);
    m_Context.BouncesMax.clear();
    // The copy keeps the projectile that the context named: from the second flight on it is this one already, which a
    // new reference would find only by way of two more lines, the object's own lifetime and the way to it.
    if (!m_NamedInContext) {
        m_Context.HitContext.SetProjectile(this);
        m_NamedInContext = true;
    }
    if (m_Hit != hit) m_Hit = hit;
    if (m_Target != target) m_Target = target;
    m_SubProjectile = subProjectile;
    m_StoredDeltaTime = additionalDelta;
    if (ProjectileShape* shape = m_Shaping) {
        shape->SpawnArt(m_ShapeValues, *this);
        shape->Play(m_ShapeValues, *this);
        // A shape that keeps its extents from flight to flight is measured at the clone's first.
        if (!m_ExtentsKnown || !shape->KeepsExtents()) MeasureShape();
    }
    ProjectileMotion& motion = MotionInstance();
    motion.Begin(*GetTransform(), *m_Flight);
    motion.Initialize(*this, m_MotionValues);
    for (size_t i = 0; i < m_MutatorInstances.size(); ++i)
        m_MutatorInstances[i]->Initialize(*this, m_MotionMutators[i].m_Values);
    if (const Ref<CombatUnit>& giver = Owner()) {
        const auto sources = giver->SharedComponentsOf<IProjectileTriggerSource>();
        for (const Ref<IProjectileTriggerSource>& triggerSource : *sources) {
            if (triggerSource.Get()) triggerSource->AddTriggers(*this, m_AddedTriggers);
        }
        InsertionSort(m_AddedTriggers, [](const auto& a, const auto& b) {
            return a.first->TriggerPriority() < b.first->TriggerPriority();
        });
        const auto listeners = giver->SharedComponentsOf<IProjectileSpawned>();
        for (const Ref<IProjectileSpawned>& listener : *listeners) {
            if (listener.Get()) listener->OnProjectileSpawned(*this, spawnSource);
        }
    }
    // The clone's own triggers are the same at every flight, and so is what they ask of the sweep: it is noted at the
    // first, from a line of each trigger that its play does not visit.
    if (!m_OwnTriggersNoted) [[unlikely]]
        NoteOwnTriggers();
    int32_t mask = m_OwnLayerMask;
    bool waitForHit = m_OwnTriggersWaitForHit;
    for (const IProjectileTriggerSource::Entry& added : m_AddedTriggers) {
        added.second->Play(*this);
        NoteSweep(*added.second, mask, waitForHit);
    }
    for (const TriggerEntry& own : m_TriggerInstances) own.Play(*this);
    m_Flight->LayerMask = mask;
    m_Flight->TriggersWaitForHit = waitForHit;
    // Asked once the triggers have played (a bounce's play writes its count's limit through `Context`), while the
    // copy's lines are still at hand: the first sweep, a frame later, would find them gone from the cache.
    m_Flight->KnownOriginal = m_Context.OriginalProjectile();
    if (QuorDebugOptions::DrawProjectiles.IsSet()) [[unlikely]]
        DrawStart(*this);
    NoteLines(true);
}

void Projectile2::FetchLines() {
    m_Ahead.Fetch();
    // The clone's own fields as far as the context's first id buffer, whose count a start writes.
    engine::PrefetchSpan(this, &m_Context.Ricochets);
}

void Projectile2::NoteLines(bool stopping) {
    m_Ahead.Clear();
    // A start asks the motion, copies into the stats record, plays the shape and its own triggers; a stop stops the
    // shape and the triggers, recycles the record and deactivates the object. Past the list's room the last go.
    // The lifetimes are those found as each was made: found here, each would be read from a line of its object that
    // nothing else reads.
    if (!m_LifetimesFound) {
        m_TriggerLifetimes.clear();
        for (const TriggerEntry& own : m_TriggerInstances)
            m_TriggerLifetimes.push_back(own.m_Trigger ? own.m_Trigger->GetLifetime() : nullptr);
        m_LifetimesFound = true;
    }
    m_Ahead.Note(stopping ? static_cast<const void*>(&OwnObject()) : m_Moving);
    if (const AppliedStats* stats = m_FlightStats.Get()) {
        m_Ahead.Note(m_FlightStatsLifetime);
        m_Ahead.Note(stats);
        stats->NoteTables(m_Ahead);
    }
    for (size_t i = 0; i < m_TriggerInstances.size(); ++i) {
        const TriggerEntry& own = m_TriggerInstances[i];
        m_Ahead.Note(&own.m_Trigger);
        m_Ahead.Note(&own.m_SharedValues);
        m_Ahead.Note(At(m_TriggerLifetimes, i));
        m_Ahead.Note(own.m_Trigger.Get());
    }
    if (m_Shaping) m_Shaping->NoteNext(m_Ahead, stopping);
}

void Projectile2::NoteOwnTriggers() {
    for (const TriggerEntry& own : m_TriggerInstances) NoteSweep(own, m_OwnLayerMask, m_OwnTriggersWaitForHit);
    m_OwnTriggersNoted = true;
}

void Projectile2::NoteSweep(const TriggerEntry& entry, int32_t& mask, bool& waitForHit) {
    if (const auto* collision = Core::Util::KeptCast<CollisionTrigger>(entry.m_Trigger.Get()))
        mask |= collision->Layermask();
    if (!entry.m_Trigger->PassesOnlyOnHit()) waitForHit = false;
}

void Projectile2::Step(ShotFlight& flight) {
    // Any count below one sweeps: it stops there, so that an update that may not sweep can wait for ever.
    if (flight.TimeSlice > 0) --flight.TimeSlice;
    // The sweep's first reads of the broadphase are found through one another, after the step has placed the shot:
    // asked for where the last step left it, they come in while this one moves it.
    if (flight.TimeSlice < 1 && flight.Active && flight.LayerMask != 0) engine::Physics::FetchAbout(flight.Current);
    // Only a flight's first update has a stored time to add, which it takes.
    const float step = engine::Time::DeltaTime() + (flight.FirstFrame ? std::exchange(m_StoredDeltaTime, 0.0f) : 0.0f);
    if (step < EPSILON) return;
    flight.LifeTime += step;
    ProjectileMotion::UpdatePosition(*this, flight, step);
    if (flight.ShapeChanges) [[unlikely]]
        ReshapeInFlight();
    if (flight.TriggerContextUsed) ClearTriggerContext();
    if (flight.TimeSlice < 1 && flight.Active && flight.LayerMask != 0) {
        flight.TimeSlice = TIME_SLICES;
        RunCollisionSweep(flight);
    }
    // Without a hit and with triggers that wait for one, nothing has moved the projectile since its motion placed it.
    if (!flight.TriggersWaitForHit || flight.ShapeChanges || (flight.TriggerContextUsed && m_TriggerContext.m_Hit))
        EvaluateTriggers();
    if (flight.TriggerContextUsed && m_TriggerContext.IsStop()) return StopByTriggers(flight);
    // Where the motion placed it while nothing has moved it since, as in an update that met nothing.
    const Vector3 position =
        ProjectileMotion::PlacedPosition(flight, flight.Transform ? *flight.Transform : StepTransform());
    const Rect& bounds = flight.Bounds;
    const bool inside = position.x >= bounds.XMin() && position.x < bounds.XMax() && position.z >= bounds.YMin() &&
                        position.z < bounds.YMax();
    if (!inside || position.y > 50 || position.y < -1) [[unlikely]]
        return StopOutside(flight, position);
    flight.FirstFrame = false;
}

[[gnu::noinline]] void Projectile2::ReshapeInFlight() {
    m_Shaping->UpdateShape(m_ShapeValues, *this);
    MeasureShape();
}

[[gnu::noinline]] void Projectile2::StopByTriggers(ShotFlight& flight) {
    SetDestroyed(flight, true);
    if (QuorDebugOptions::DrawProjectiles.IsSet()) {
        const engine::Transform& transform = StepTransform();
        Core::DebugUtil::DrawCapsule(transform.Position(), transform.Forward(), Length(), Radius(), Color::Red,
                                     DEBUG_DRAW_DURATION);
        if (m_TriggerContext.m_Hit)
            Core::DebugUtil::DrawBox(m_TriggerContext.m_Hit->point, Color::Red, 0.1f, DEBUG_DRAW_DURATION);
    }
    OnStop(m_TriggerContext.IsKill());
    // Cleared now, while its lines are at hand, rather than at the next flight's first update, which would find them
    // gone from the cache.
    if (flight.TriggerContextUsed) ClearTriggerContext();
}

[[gnu::noinline]] void Projectile2::StopOutside(ShotFlight& flight, Vector3 position) {
    SetDestroyed(flight, true);
    if (QuorDebugOptions::DrawProjectiles.IsSet()) {
        Core::DebugUtil::DrawCapsule(position, StepTransform().Forward(), Length(), Radius(), Color::Magenta,
                                     DEBUG_DRAW_DURATION);
    }
    OnStop(false);
}

void Projectile2::ClearTriggerContext() {
    m_Flight->TriggerContextUsed = false;
    m_TriggerContext.Clear();
}

[[gnu::noinline]] void Projectile2::EvaluateTriggers() {
    // A hit mostly ends the flight: the stop's lines come in while the hit is dealt.
    if (m_TriggerContext.m_Hit) FetchLines();
    const Ref<engine::Transform>& transform = OwnTransform();
    const Vector3 before = ProjectileMotion::WorldPosition(*transform);
    m_Flight->TriggerContextUsed = true;
    ForEachTrigger([this](const TriggerEntry& entry) { entry.Evaluate(*this, m_TriggerContext); });
    if (m_TriggerContext.IsStop()) return;
    if (engine::SqrMagnitude(ProjectileMotion::WorldPosition(*transform) - before) < 0.0001f)
        ProjectileMotion::PlaceAt(*transform, m_Flight->Current);
}

void Projectile2::MeasureShape() {
    const Vector2 extents = m_ShapeInstance->Extents(m_ShapeValues);
    // Of the size that it was last measured at, as at most flights of a template, it keeps its band.
    if (m_ExtentsKnown && extents == m_Extents) return;
    m_Extents = extents;
    m_ExtentsKnown = true;
    MeasureSweep(extents);
}

[[gnu::noinline]] void Projectile2::MeasureSweep(Vector2 extents) {
    const bool horizontal = m_Horizontal;
    ShotFlight& flight = *m_Flight;
    flight.SweepWidth = horizontal ? 2 * extents.y + extents.x : 2 * extents.y;
    flight.SweepDepth = horizontal ? 2 * extents.y : 2 * extents.y + extents.x;
    const int gaps = CollisionTrigger::SweepBand(flight.SweepWidth).Gaps;
    flight.SweepGaps = gaps > 0 && gaps <= UINT16_MAX ? static_cast<uint16_t>(gaps) : 0;
    flight.BandKnown = true;
    m_SweepBack = horizontal ? extents.y / 2 : extents.x / 2 + extents.y;
}

void Projectile2::RunCollisionSweep(ShotFlight& flight) {
    // Measured at the flight's start, and at each update when the shape changes in flight.
    if (!flight.BandKnown) MeasureSweep(Extents());
    const Quaternion rotation =
        ProjectileMotion::Rotation(flight, flight.Transform ? *flight.Transform : StepTransform());
    Vector3 forward;
    Vector3 right;
    engine::TurnedAxes(rotation, forward, right);
    engine::RaycastHit hit;
    const CollisionTrigger::SweepBand band = flight.SweepGaps > 0
                                                 ? CollisionTrigger::SweepBand(flight.SweepWidth, flight.SweepGaps)
                                                 : CollisionTrigger::SweepBand(flight.SweepWidth);
    if (!CollisionTrigger::ProjectileCollisionChecks(flight.FirstFrame, flight.KnownOriginal, m_Context, hit,
                                                     flight.LayerMask, band, flight.SweepDepth, forward, right,
                                                     flight.Previous, ProjectileMotion::DeltaDistance(flight)))
        return;
    TakeSweepHit(flight, hit, forward);
}

[[gnu::noinline]] void Projectile2::TakeSweepHit(ShotFlight& flight, const engine::RaycastHit& hit, Vector3 forward) {
    const Ref<engine::Transform>& transform = OwnTransform();
    flight.TriggerContextUsed = true;
    m_TriggerContext.m_Hit = ProjectileTrigger::CollisionInfo(hit);
    // The hit that a warhead applies counts the unit in the flight's context.
    if (const Ref<CombatUnit>& unit = m_TriggerContext.m_Hit->unit) m_TriggerContext.m_UnitsHit.push_back(unit);
    const Vector3 position = ProjectileMotion::WorldPosition(*transform);
    const float shift = engine::Dot(forward, hit.Point - position) - m_SweepBack;
    ProjectileMotion::PlaceAt(*transform, position + forward * shift);
    if (QuorDebugOptions::DrawProjectiles.IsSet()) {
        Core::DebugUtil::DrawCapsule(transform->Position(), forward, Length(), Radius(), Color::Yellow,
                                     DEBUG_DRAW_DURATION);
    }
}

void Projectile2::OnStop(bool kill) {
    FetchLines();
    if (m_Shaping) m_Shaping->Stop(m_ShapeValues, *this, kill);
    if (const Ref<BlobShadowBehaviour>& blob = BlobShadow(); blob && blob->Shadow())
        blob->Shadow()->GetSceneObject()->SetActive(false);
    ForEachTrigger([this](const TriggerEntry& entry) { entry.Stop(*this); });
    ReleaseAddedTriggers();
    ReleaseFlightStats(false);
    m_Context.HitContext.DisposeStats();
    m_Flight->KnownOriginal = false;
    SetDestroyed(*m_Flight, true);
    NoteLines(false);
    OwnObject().SetActive(false);
}

void Projectile2::SetDestroyed(ShotFlight& flight, bool destroyed) {
    flight.Destroyed = destroyed;
    RefreshDrive(flight);
}

PoolDriveState* Projectile2::DriveState(const engine::Transform& root) {
    // On the clone's own object, its destruction comes before the transform's, so that the walks may take the flight's
    // word for the transform too.
    if (GetTransform().Get() != &root) return nullptr;
    ShotFlight& flight = *m_Flight;
    flight.Shot = this;
    KeepTransform();
    m_DriveHandedOut = true;
    RefreshDrive(flight);
    return &flight.Drive;
}

void Projectile2::Awake() {
    m_Awake = true;
    RefreshDrive(*m_Flight);
}

bool ProjectileManager::StepDirect(PoolDriveState& state) {
    ShotFlight& flight = ShotFlight::Of(state);
    flight.Shot->Step(flight);
    return true;
}

void ProjectileManager::FetchAhead(const PoolDriveState* soon, const PoolDriveState* next) const {
    if (soon) {
        const auto* lines = reinterpret_cast<const char*>(&ShotFlight::Of(*soon));
        engine::Prefetch(lines);
        engine::Prefetch(lines + sizeof(ShotFlight) / 2);
    }
    // Its record came in a few shots ago; what the step reads first is whether the transform moved.
    if (next) {
        if (const engine::Transform* transform = ShotFlight::Of(*next).Transform)
            engine::Prefetch(transform->ChainFields());
    }
}

void Projectile2::OnDestroy() {
    m_Gone = true;
    RefreshDrive(*m_Flight);
    m_Shaping = nullptr;
    m_Moving = nullptr;
    Destroy(m_ShapeInstance);
    Destroy(m_MotionInstance);
    for (const Ref<ProjectileMotionMutator>& mutator : m_MutatorInstances) Destroy(mutator);
    ReleaseAddedTriggers();
    for (const TriggerEntry& own : m_TriggerInstances) own.DestroyInstance();
    ReleaseFlightStats(true);
}

const Ref<BlobShadowBehaviour>& Projectile2::BlobShadow() {
    // The template's parts are all there by the first flight, and a shot gains none: one look serves every flight.
    if (!m_BlobShadowFound) {
        m_BlobShadow = GetComponent<BlobShadowBehaviour>();
        m_BlobShadowFound = true;
    }
    return m_BlobShadow;
}

void Projectile2::CopyContext(const ProjectileContext& context) {
    if (!m_FlightStats || m_FlightStats->PoolID() != m_FlightStatsID) {
        m_FlightStats = AppliedStats::CreateEmpty();
        m_FlightStatsLifetime = m_FlightStats->GetLifetime();
    }
    context.CopyInto(m_Context, m_FlightStats);
    m_FlightStatsID = m_FlightStats->PoolID();
}

void Projectile2::ReleaseFlightStats(bool dispose) {
    if (!m_FlightStats) return;
    // Disposed through a handle during the flight: the record is the pool's again.
    if (m_FlightStats->PoolID() != m_FlightStatsID) {
        m_FlightStats = nullptr;
    } else if (dispose) {
        m_FlightStats->Dispose();
        m_FlightStats = nullptr;
    } else {
        m_FlightStats->Recycle();
        m_FlightStatsID = m_FlightStats->PoolID();
    }
}

void Projectile2::ReleaseAddedTriggers() {
    for (IProjectileTriggerSource::Entry& added : m_AddedTriggers) {
        if (added.first) {
            added.first->ReleaseTrigger(std::move(added.second));
        } else if (added.second) {
            added.second->DestroyInstance();
        }
    }
    m_AddedTriggers.clear();
}

void ProjectileInstance::OnInitialize(const Ref<engine::SceneObject>& original) {
    if (const Ref<Projectile2> source = original->GetComponent<Projectile2>())
        Projectile()->ShareTriggerValues(*source);
}

const Ref<Projectile2>& ProjectileInstance::Projectile() {
    if (!m_Projectile) m_Projectile = GetTransform()->GetComponent<Projectile2>();
    return m_Projectile;
}

void ProjectileManager::OnCreate() {
    PoolDirector::OnCreate();
    GetTransform()->GetSceneObject()->SetTag("Persist");
}
