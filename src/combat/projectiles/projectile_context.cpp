#include "combat/projectiles/projectile_context.h"

#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "rooms/traps/trap.h"

ProjectileContext::ProjectileContext(CombatUnit& giver) : HitContext(giver) {}

ProjectileContext::ProjectileContext(const Trap& trap) : HitContext(trap.GetHitContext()) {}

ProjectileContext ProjectileContext::Copy() const {
    return CopyWith(HitContext.Copy());
}

ProjectileContext ProjectileContext::Copy(const Ref<AppliedStats>& stats) const {
    const Ref<AppliedStats> giverStats = HitContext.GiverStats();
    if (!giverStats || !stats) return Copy();
    stats->Initialize(*giverStats);
    return CopyWith(::HitContext(HitContext.Giver(), stats, HitContext.GetTeam(), HitContext.HitUnits(), nullptr));
}

void ProjectileContext::CopyInto(ProjectileContext& copy, const Ref<AppliedStats>& stats) const {
    const Ref<AppliedStats> giverStats = HitContext.GiverStats();
    if (&copy == this || !giverStats || !stats) {
        const Ref<Projectile2> projectile = copy.HitContext.Projectile();
        copy = Copy(stats);
        copy.HitContext.SetProjectile(projectile);
        return;
    }
    stats->Initialize(*giverStats);
    copy.HitContext.Refill(HitContext.Giver(), stats, HitContext.GetTeam(), HitContext.HitUnits());
    copy.Ricochets = Ricochets;
    copy.BouncesCount = BouncesCount;
    copy.BouncesMax = BouncesMax;
    copy.AlreadyBounced = AlreadyBounced;
    copy.PierceCount = PierceCount;
}

ProjectileContext ProjectileContext::CopyWith(const ::HitContext& hitContext) const {
    ProjectileContext copy(hitContext);
    copy.Ricochets = Ricochets;
    copy.BouncesCount = BouncesCount;
    copy.BouncesMax = BouncesMax;
    copy.AlreadyBounced = AlreadyBounced;
    copy.PierceCount = PierceCount;
    return copy;
}

bool ProjectileContext::OriginalProjectile() const {
    return BouncesCount.empty() && PierceCount == 0 && Ricochets.Count() == 0 && HitContext.HitCount() == 0;
}
