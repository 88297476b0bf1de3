#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/projectiles/projectile_context.h"
#include "combat/projectiles/projectile_hooks.h"
#include "combat/projectiles/projectile_motion.h"
#include "combat/projectiles/projectile_so.h"
#include "combat/projectiles/projectile_trigger.h"
#include "combat/projectiles/shot_flight.h"
#include "combat/units/team.h"
#include "core/pools/pool_behaviour.h"
#include "core/pools/pool_director.h"
#include "core/pools/pool_instance.h"
#include "engine/base/prefetch.h"
#include "engine/scene/behaviour.h"

class AppliedStats;
class BlobShadowBehaviour;
class CombatUnit;
class ProjectileShape;
class SOHit;

/// A shot, beam, lobbed missile, wave or flying pickup: a pooled scene object that moves by its motion, measures by its
/// shape, sweeps for what it meets and lets its triggers and their warheads decide what happens. It never hits by
/// itself.
class Projectile2 : public engine::Behaviour, public IPoolBehaviour, public IPoolUpdate {
    QUOR_TYPE(Projectile2);

public:
    enum class SubProjectileType { Original = 1, OriginalCopy = 2, Sub = 4 };
    using TriggerEntry = ProjectileTrigger::TriggerForList;

    static constexpr int TIME_SLICES = 1;
    static constexpr float DEBUG_DRAW_DURATION = 0.33f;

    Projectile2();
    ~Projectile2() override;

    /// A flight of a template, or none when `source` is a pooled instance rather than a template.
    static Ref<Projectile2> Create(const Ref<Projectile2>& source, const ProjectileContext& context,
                                   const Ref<SOProjectileSpawnSource>& spawnSource, Vector3 forward, Vector3 position,
                                   const Ref<SOHit>& hit, const Ref<CombatUnit>& target, float additionalDeltaT = 0,
                                   SubProjectileType subProjectile = SubProjectileType::Original);

    /// `GetTransform()`, kept: the way through the scene object costs a visit to memory that an update has no other
    /// use for.
    const Ref<engine::Transform>& OwnTransform() { return m_OwnTransform.IsEmpty() ? KeepTransform() : m_OwnTransform; }
    /// The same, for an update: the transform goes with the object, so a pointer reaches it without a visit to the
    /// reference's lifetime.
    engine::Transform& StepTransform() { return m_Flight->Transform ? *m_Flight->Transform : *KeepTransform(); }
    /// The record of what an update reads and writes of the flight.
    ShotFlight& Flight() { return *m_Flight; }
    /// A way to change the context: the flight no longer takes it for original without asking it.
    ProjectileContext& Context() {
        m_Flight->KnownOriginal = false;
        return m_Context;
    }
    const ::HitContext& HitContext() const { return m_Context.HitContext; }
    const Ref<CombatUnit>& Owner() const { return m_Context.HitContext.Giver(); }
    Team GetTeam() const { return m_Context.HitContext.GetTeam(); }
    /// The flight's own copy of the giver's stats.
    Ref<AppliedStats> Stats() const { return m_Context.HitContext.GiverStats(); }
    Ref<ProjectileMotion> Motion() const { return m_MotionInstance ? m_MotionInstance : m_Motion; }
    /// The clone's own motion, made as the clone is.
    ProjectileMotion& MotionInstance() const { return m_Moving ? *m_Moving : *m_MotionInstance; }
    /// x is the length, y the radius. A flight measures its shape once at its start, and again at each update only
    /// when the shape changes in flight.
    Vector2 Extents() const;
    float Length() const { return Extents().x; }
    float Radius() const { return Extents().y; }
    float Width() const { return 2 * Radius(); }
    float TotalLength() const { return 2 * Radius() + Length(); }

    const SOProjectileProperties& Properties() const { return m_Properties; }
    bool UpdateRotation() const { return m_UpdateRotation; }
    const SODefinableValues& MotionValues() const { return m_MotionValues; }
    const SODefinableValues& ShapeValues() const { return m_ShapeValues; }
    /// The template's own list.
    const std::vector<TriggerEntry>& Triggers() const { return m_Triggers; }
    const Ref<CombatUnit>& Target() const { return m_Target; }
    const Ref<Projectile2>& Source() const { return m_Source; }
    const Ref<SOHit>& Hit() const { return m_Hit; }
    bool Initialized() const { return m_Initialized; }
    float LifeTime() const { return m_Flight->LifeTime; }
    int32_t LayerMask() const { return m_Flight->LayerMask; }
    SubProjectileType SubProjectile() const { return m_SubProjectile; }
    const Ref<ProjectileShape>& ShapeInstance() const { return m_ShapeInstance; }
    bool IsDestroyed() const { return m_Flight->Destroyed; }
    void SetActive(bool state) { m_Flight->Active = state; }

    /// Has the clone's own triggers read the values of the template `original` (which it was cloned from), kept
    /// for all its clones as they were at the first.
    void ShareTriggerValues(const Projectile2& original);

    int GetTriggerCount() const;
    const TriggerEntry& GetTriggerInstance(int index) const;
    void AddHitUnit(const CombatUnit& taker) {
        m_Flight->KnownOriginal = false;
        m_Context.HitContext.AddHitUnit(taker);
    }
    /// The sum of the mutators' offsets for this step.
    Vector3 GetMotionMutators(float deltaT) { return m_MutatorInstances.empty() ? Vector3{0} : SumMutators(deltaT); }
    bool HasMutators() const { return !m_MutatorInstances.empty(); }
    /// The first warhead entry of kind `T` under the template's own triggers.
    template <class T>
    bool TryGetWarhead(const Warhead::WarheadForList*& entry) const {
        for (const TriggerEntry& trigger : m_Triggers) {
            for (const Warhead::WarheadForList& warhead : trigger.GetTriggerValues().Warheads()) {
                if (Is<T>(warhead.m_Warhead)) {
                    entry = &warhead;
                    return true;
                }
            }
        }
        entry = nullptr;
        return false;
    }

    PoolOrder ExecutionOrder() const override { return PoolOrder::Second; }
    void OnInitialize() override;
    void OnReset() override {}
    void OnPlay(const Ref<Object>& owner) override;
    void OnStop(bool kill) override;
    bool KeepAlive() override { return !m_Flight->Destroyed; }
    void OnUpdate() override { Step(*m_Flight); }
    PoolDriveState* DriveState(const engine::Transform& root) override;
    /// `OnUpdate`, given the projectile's flight: an update that moves the projectile, sweeps and meets nothing reads
    /// the flight and the transform, and nothing of the projectile itself.
    void Step(ShotFlight& flight);

    /// Once per flight, right after the spawn.
    void Setup(const Ref<Projectile2>& source, const ProjectileContext& context,
               const Ref<SOProjectileSpawnSource>& spawnSource, const Ref<SOHit>& hit, const Ref<CombatUnit>& target,
               float additionalDelta, SubProjectileType subProjectile);

protected:
    void Awake() override;
    void OnDestroy() override;
    /// Hands the triggers that the giver's sources added back to them.
    void ReleaseAddedTriggers();

private:
    const Ref<engine::Transform>& KeepTransform();
    engine::SceneObject& OwnObject() { return m_Object ? *m_Object : *(m_Object = GetSceneObject().Get()); }
    template <class Visit>
    void ForEachTrigger(Visit visit);
    /// Adds what `entry` asks of the sweep: the layers of a collision trigger, and whether it passes only on a hit.
    static void NoteSweep(const TriggerEntry& entry, int32_t& mask, bool& waitForHit);
    /// Notes what the clone's own triggers ask of the sweep, at its first flight; out of line, as later flights only
    /// read the notes.
    [[gnu::noinline]] void NoteOwnTriggers();
    Vector3 SumMutators(float deltaT);
    /// Makes `m_Context` the giver's context for a new flight, its stats copied into `m_FlightStats`.
    void CopyContext(const ProjectileContext& context);
    const Ref<BlobShadowBehaviour>& BlobShadow();
    /// Ends the flight's use of `m_FlightStats`; `dispose` hands the record back to its pool.
    void ReleaseFlightStats(bool dispose);
    void RunCollisionSweep(ShotFlight& flight);
    /// What a sweep that met something does: the hit goes to the trigger context, and the shot is drawn back to it.
    void TakeSweepHit(ShotFlight& flight, const engine::RaycastHit& hit, Vector3 forward);
    /// A step's rarer turns, kept out of its own code so that the step that meets nothing stays a few lines: a shape
    /// that changes in flight, a stop that the triggers decided, a shot that left the bounds.
    void ReshapeInFlight();
    void StopByTriggers(ShotFlight& flight);
    void StopOutside(ShotFlight& flight, Vector3 position);
    void ClearTriggerContext();
    /// Sets whether the flight is over, and keeps what the pool's walks read of it true to that.
    void SetDestroyed(ShotFlight& flight, bool destroyed);
    void RefreshDrive(ShotFlight& flight) const { flight.Drive.Keeps = m_Awake && !m_Gone && !flight.Destroyed; }
    /// Lets the triggers decide on this update; a flight that they did not end keeps to its motion's place unless
    /// one of them moved it.
    void EvaluateTriggers();
    void MeasureShape();
    /// Works out the sweep's band for a shape of these extents.
    void MeasureSweep(Vector2 extents);
    /// Asks for the lines that a start or a stop reads: the clone's own, and those noted at the last.
    void FetchLines();
    /// Notes what the next stop (`stopping`) or start reads beyond the clone, while it is at hand.
    void NoteLines(bool stopping);

    // First, beside the interfaces through which the pool calls a start and a stop, what those read and write at
    // every flight, in as few lines as hold it: the shots of a big pool are cold by the time one is fired again, and
    // each line that its start or stop visits is one more wait on memory. An update reads and writes its flight's
    // record, the way to its transform too, and comes here only for the rest.
    ShotFlightHold m_Flight;
    /// Its own scene object, found at its first start or stop: a component's object lasts as long as the component, so
    /// a start and a stop switch it without a visit to its lifetime, a line that nothing else of theirs reads.
    engine::SceneObject* m_Object = nullptr;
    /// What the next start or stop reads of the objects that the clone leads to (its shape and motion, its shape's
    /// trail, its stats record, its own triggers, its scene object), noted at the stop or start before: each is a
    /// line that has gone cold since, and they are asked for together rather than each in its turn.
    engine::FetchAhead m_Ahead;
    bool m_BlobShadowFound = false;
    /// It has woken, and not yet heard of its destruction: only between the two may the pool's walks take its
    /// flight's word that it flies.
    bool m_Awake = false;
    bool m_Gone = false;
    /// A pool reads `ShotFlight::Drive`.
    bool m_DriveHandedOut = false;
    /// `m_TriggerLifetimes` are found.
    bool m_LifetimesFound = false;
    bool m_ExtentsKnown = false;
    /// Of the shape instance, whose values are the template's own.
    bool m_Horizontal = false;
    /// Set on the template: the motion asks it at each step.
    bool m_UpdateRotation = true;
    bool m_Initialized = false;
    /// `m_Context` names this projectile, as it has since the first flight: a copy into it keeps that.
    bool m_NamedInContext = false;
    /// What the clone's own triggers ask of every flight's sweep, noted at the first: the layers of their collision
    /// triggers, and whether each passes only on what the sweep met.
    bool m_OwnTriggersNoted = false;
    bool m_OwnTriggersWaitForHit = true;
    SubProjectileType m_SubProjectile = SubProjectileType::Original;
    /// Added to the first update's step of the flight.
    float m_StoredDeltaTime = 0;
    int32_t m_FlightStatsID = 0;
    int32_t m_OwnLayerMask = 0;
    Ref<BlobShadowBehaviour> m_BlobShadow;
    Ref<engine::Transform> m_OwnTransform;
    Ref<ProjectileShape> m_ShapeInstance;
    Ref<ProjectileMotion> m_MotionInstance;
    /// The two above, from the clone's start to its destruction: they are its own and go only with it, so a flight
    /// reaches them without a visit to each one's lifetime, a line of its own that has gone cold since the last.
    ProjectileShape* m_Shaping = nullptr;
    ProjectileMotion* m_Moving = nullptr;
    std::vector<Ref<ProjectileMotionMutator>> m_MutatorInstances;
    std::vector<TriggerEntry> m_TriggerInstances;
    std::vector<IProjectileTriggerSource::Entry> m_AddedTriggers;
    /// The lifetimes of the own triggers (in their order) and of `m_FlightStats`, for `NoteLines`: addresses only,
    /// found once.
    std::vector<const void*> m_TriggerLifetimes;
    const void* m_FlightStatsLifetime = nullptr;
    /// The stats record that the flights of this instance copy their giver's stats into: shooters of one kind fire one
    /// template, so its tables fit again at every flight and the copy allocates nothing. Its pool id of the current
    /// use tells whether anybody disposed it since.
    Ref<AppliedStats> m_FlightStats;
    Ref<CombatUnit> m_Target;
    Ref<Projectile2> m_Source;
    Ref<SOHit> m_Hit;
    ProjectileContext m_Context;
    /// The shape instance's extents, once a flight has measured them.
    Vector2 m_Extents{0, 0};
    /// How far behind the hit point the projectile stops, from the extents.
    float m_SweepBack = 0;
    ProjectileTrigger::TriggerContext m_TriggerContext;

    // Set on the template.
    SOProjectileProperties m_Properties;
    Ref<ProjectileShape> m_Shape;
    SODefinableValues m_ShapeValues;
    Ref<ProjectileMotion> m_Motion;
    SODefinableValues m_MotionValues;
    std::vector<ProjectileMotionMutator::MotionMutatorForList> m_MotionMutators;
    std::vector<TriggerEntry> m_Triggers;
    /// A template's trigger list as its clones read it, made at the first clone.
    mutable std::shared_ptr<const std::vector<TriggerEntry>> m_SharedTriggers;
};
QUOR_FLAG_OPERATORS(Projectile2::SubProjectileType);

/// The pool record of one projectile clone; the clone is in use while its projectile flies.
class ProjectileInstance : public PoolInstance {
public:
    const Ref<Projectile2>& Projectile();

protected:
    bool IsActiveInternal() override { return false; }
    bool HasInternalActivity() const override { return false; }
    void OnInitialize(const Ref<engine::SceneObject>& original) override;
    void OnStart() override {}
    void OnStop(bool) override {}

private:
    Ref<Projectile2> m_Projectile;
};

/// The pool of every projectile template that was flown.
class ProjectileManager : public PoolDirector<ProjectileInstance, ProjectileManager> {
public:
    void OnCreate() override;

protected:
    bool StepDirect(PoolDriveState& state) override;
    /// A flight's record, and then its transform's line that the step reads first.
    void FetchAhead(const PoolDriveState* soon, const PoolDriveState* next) const override;
};
