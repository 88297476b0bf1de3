#include "combat/projectiles/projectile_context.h"

#include "combat/units/combat_unit.h"
#include "rooms/traps/trap.h"

ProjectileContext::ProjectileContext(CombatUnit& giver) : HitContext(giver) {}

ProjectileContext::ProjectileContext(const Trap& trap) : HitContext(trap.GetHitContext()) {}

ProjectileContext ProjectileContext::Copy() const {
    ProjectileContext copy(HitContext.Copy());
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
