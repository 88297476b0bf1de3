/*
 * Copies a shot's state so that another flight can count on from where it stood. Only the stats
 * are made afresh: the giver's are written into a record and the hit context is built or refilled
 * around it, while the bounce, pierce and ricochet counts go across unchanged. `CopyInto` works in
 * place and falls back on `CopyWhole`, which goes by way of `Copy`.
 */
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
    // The `::` reaches the type, which the member of the same name hides here.
    return CopyWith(::HitContext(HitContext.Giver(), stats, HitContext.GetTeam(), HitContext.HitUnits(), nullptr));
}

void ProjectileContext::CopyInto(ProjectileContext& copy, const Ref<AppliedStats>& stats) const {
    const Ref<AppliedStats> giverStats = HitContext.GiverStats();
    if (&copy == this || !giverStats || !stats) [[unlikely]]
        return CopyWhole(copy, stats);
    stats->Initialize(*giverStats);
    copy.HitContext.Refill(HitContext.Giver(), stats, HitContext.GetTeam(), HitContext.HitUnits());
    copy.Ricochets = Ricochets;
    // A shot that bounces nothing leaves both sides' counts empty, where the assignment would change nothing.
    if (!BouncesCount.empty() || !copy.BouncesCount.empty()) AssignCounts(copy.BouncesCount, BouncesCount);
    if (!BouncesMax.empty() || !copy.BouncesMax.empty()) AssignCounts(copy.BouncesMax, BouncesMax);
    copy.AlreadyBounced = AlreadyBounced;
    copy.PierceCount = PierceCount;
}

void ProjectileContext::CopyWhole(ProjectileContext& copy, const Ref<AppliedStats>& stats) const {
    // Taken before the assignment, which puts a context without a projectile over it.
    const Ref<Projectile2> projectile = copy.HitContext.Projectile();
    copy = Copy(stats);
    copy.HitContext.SetProjectile(projectile);
}

void ProjectileContext::AssignCounts(std::map<std::string, int>& to, const std::map<std::string, int>& from) {
    to = from;
}

ProjectileContext ProjectileContext::CopyWith(const ::HitContext& hitContext) const {
    // A count added to the class has to be carried over both here and in `CopyInto`.
    ProjectileContext copy(hitContext);
    copy.Ricochets = Ricochets;
    copy.BouncesCount = BouncesCount;
    copy.BouncesMax = BouncesMax;
    copy.AlreadyBounced = AlreadyBounced;
    copy.PierceCount = PierceCount;
    return copy;
}

bool ProjectileContext::OriginalProjectile() const {
    // A bounce entry of zero already makes this false, since only the table's emptiness is asked.
    return BouncesCount.empty() && PierceCount == 0 && Ricochets.Count() == 0 && HitContext.HitCount() == 0;
}
