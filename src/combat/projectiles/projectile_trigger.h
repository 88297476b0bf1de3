#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/projectiles/trigger_context.h"
#include "combat/projectiles/warhead.h"
#include "combat/stats/definable_so.h"
#include "engine/base/math.h"
#include "engine/physics/physics.h"

class Projectile2;
class ProjectileContext;

/// A test that a flying projectile runs once per update; when it passes, its warheads are deployed in list order.
class ProjectileTrigger : public DefinableSO {
    QUOR_TYPE(ProjectileTrigger);

public:
    /// A trigger's named values, and the warheads that it deploys.
    class TriggerValues : public SODefinableValues {
        QUOR_TYPE(TriggerValues);

    public:
        const std::vector<Warhead::WarheadForList>& Warheads() const { return m_Warheads; }

        std::vector<Warhead::WarheadForList> m_Warheads;
    };

    using CollisionInfo = ProjectileCollisionInfo;
    using TriggerContext = ProjectileTriggerContext;
    using DestroyType = ProjectileTriggerContext::DestroyType;

    /// A trigger with its values and warheads, as a projectile template lists it.
    struct TriggerForList {
        QUOR_TYPE(TriggerForList);

        const Ref<ProjectileTrigger>& Trigger() const { return m_Trigger; }
        /// Its own values, or those that it shares.
        const TriggerValues& GetTriggerValues() const { return m_SharedValues ? *m_SharedValues : m_TriggerValues; }

        /// A copy that holds its own clone of the trigger.
        TriggerForList Instatiate() const;
        /// Reads `values` from now on, and lets go of its own: the clones of one projectile template share the
        /// template's values, which no flight changes, so that a hit reads what the hits of all its clones read.
        void ShareValues(std::shared_ptr<const TriggerValues> values);
        void Play(Projectile2& projectile) const;
        /// Deploys the warheads when the trigger passes.
        void Evaluate(Projectile2& projectile, TriggerContext& context) const;
        void Stop(Projectile2& projectile) const;
        /// Destroys the trigger clone of an instantiated entry.
        void DestroyInstance() const;

        Ref<ProjectileTrigger> m_Trigger;
        TriggerValues m_TriggerValues;
        std::shared_ptr<const TriggerValues> m_SharedValues;
    };

    virtual bool Evaluate(Projectile2& projectile, const TriggerValues& values, TriggerContext& context) = 0;
    /// True for a kind whose `Evaluate` neither passes nor changes anything in an update that met nothing: a flight
    /// whose triggers are all of such kinds skips them in those updates.
    virtual bool PassesOnlyOnHit() const { return false; }
    virtual void OnProjectilePlay() {}
    virtual void OnProjectileStop() {}
};

/// Passes when the projectile's sweep met a collider on one of its layers.
class CollisionTrigger : public ProjectileTrigger {
    QUOR_TYPE(CollisionTrigger);

public:
    static constexpr float MIN_RAYCAST_GAP = 0.5f;
    static inline const SODefinableValue SELF_HIT{"Self Hit", false};

    int32_t Layermask() const { return m_Layermask; }
    void SetLayermask(int32_t mask) { m_Layermask = mask; }

    bool Evaluate(Projectile2& projectile, const TriggerValues& values, TriggerContext& context) override;
    bool PassesOnlyOnHit() const override { return true; }

    /// The rays across a band of one width: a flight whose shape keeps its size works them out once.
    struct SweepBand {
        /// Rays at most `MIN_RAYCAST_GAP` apart, from one edge to the other; one down the middle when it has no width.
        explicit SweepBand(float width);
        /// The same band, its `Gaps` counted before for this width.
        SweepBand(float width, int gaps) : Width(width), Gaps(gaps), Gap(width / static_cast<float>(gaps)) {}

        float Width;
        /// One fewer than the rays.
        int Gaps;
        /// `Width / Gaps`, between neighbouring rays.
        float Gap;
    };

    /// The sweep of a flight's band of `width` × `length` from the previous position `previous` on, `delta` further.
    /// On the first frame of a shot that has touched nothing yet, the band starts level with the giver.
    static bool ProjectileCollisionChecks(bool firstFrame, const ProjectileContext& context, engine::RaycastHit& hit,
                                          int32_t mask, float width, float length, Vector3 forward, Vector3 right,
                                          Vector3 previous, float delta) {
        return ProjectileCollisionChecks(firstFrame, false, context, hit, mask, SweepBand(width), length, forward,
                                         right, previous, delta);
    }
    static bool ProjectileCollisionChecks(bool firstFrame, const ProjectileContext& context, engine::RaycastHit& hit,
                                          int32_t mask, const SweepBand& band, float length, Vector3 forward,
                                          Vector3 right, Vector3 previous, float delta) {
        return ProjectileCollisionChecks(firstFrame, false, context, hit, mask, band, length, forward, right, previous,
                                         delta);
    }
    /// As above, where `original` tells that the context is original without asking it (false: it is asked). Inlined:
    /// each update of every flight passes through it to the sweep.
    [[gnu::always_inline]] static bool ProjectileCollisionChecks(bool firstFrame, bool original,
                                                                 const ProjectileContext& context,
                                                                 engine::RaycastHit& hit, int32_t mask,
                                                                 const SweepBand& band, float length, Vector3 forward,
                                                                 Vector3 right, Vector3 previous, float delta) {
        if (firstFrame)
            return FirstCollisionChecks(original, context, hit, mask, band, length, forward, right, previous, delta);
        return RunCollisionChecks(hit, mask, forward, right, previous - forward * (length / 2), band, length + delta);
    }
    /// Parallel rays across a band `width` wide from `origin` along `forward`; the nearest hit wins, and of hits at one
    /// distance the one nearest the band's centre line.
    static bool RunCollisionChecks(engine::RaycastHit& hit, int32_t mask, Vector3 forward, Vector3 right,
                                   Vector3 origin, float width, float length) {
        return RunCollisionChecks(hit, mask, forward, right, origin, SweepBand(width), length);
    }
    static bool RunCollisionChecks(engine::RaycastHit& hit, int32_t mask, Vector3 forward, Vector3 right,
                                   Vector3 origin, const SweepBand& band, float length);
    static bool RayCast(Vector3 start, Vector3 direction, float distance, engine::RaycastHit& hit, int32_t mask);

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;

private:
    /// `ProjectileCollisionChecks` on a flight's first frame.
    static bool FirstCollisionChecks(bool original, const ProjectileContext& context, engine::RaycastHit& hit,
                                     int32_t mask, const SweepBand& band, float length, Vector3 forward, Vector3 right,
                                     Vector3 previous, float delta);
    /// Shows a ray of the sweep while projectiles are drawn.
    static void DrawRay(Vector3 start, Vector3 direction, float distance);

    int32_t m_Layermask = 0;
};
