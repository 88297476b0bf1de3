#pragma once

#include <map>
#include <string>

#include "combat/units/hits/hit_context.h"
#include "combat/units/unit_id_buffer.h"

class CombatUnit;
class Trap;

/// What a flying shot knows of who fired it, and what the bounce, pierce and ricochet warheads count on its way. It is
/// copied whole; each copy names the same stat set until `Copy` makes its own.
class ProjectileContext {
public:
    ProjectileContext() = default;
    explicit ProjectileContext(const ::HitContext& hitContext) : HitContext(hitContext) {}
    /// The giver's own stats and current team.
    explicit ProjectileContext(CombatUnit& giver);
    /// The trap's owner as giver, with the trap's stats and team.
    explicit ProjectileContext(const Trap& trap);

    /// With a new pooled copy of the stats, which the caller releases, and no projectile.
    ProjectileContext Copy() const;
    /// As `Copy`, with the giver's stats copied into `stats`, a record that the caller keeps. Without stats to copy, as
    /// `Copy`.
    ProjectileContext Copy(const Ref<AppliedStats>& stats) const;
    /// `copy = Copy(stats)`, written over `copy` in place, but for the projectile, which `copy` keeps: its tables keep
    /// their room, and no whole context is made and dropped on the way, as at every flight of a shot.
    void CopyInto(ProjectileContext& copy, const Ref<AppliedStats>& stats) const;
    /// Neither bounced, pierced, ricocheted nor hit anything yet.
    bool OriginalProjectile() const;

    // In the order that puts what a copy writes in the fewest lines: most of each id buffer is ids that a copy of an
    // unhit context does not visit.
    std::map<std::string, int> BouncesCount;
    std::map<std::string, int> BouncesMax;
    bool AlreadyBounced = false;
    int PierceCount = 0;
    ::HitContext HitContext;
    UnitIDBuffer Ricochets;

private:
    /// `CopyInto` where the copy is this context or either side has no stats; out of line, as is the copy of a
    /// bounce's counts, so that a shot's flight runs a short body.
    [[gnu::noinline]] void CopyWhole(ProjectileContext& copy, const Ref<AppliedStats>& stats) const;
    [[gnu::noinline]] static void AssignCounts(std::map<std::string, int>& to, const std::map<std::string, int>& from);
    /// This context's counts, over another hit context.
    ProjectileContext CopyWith(const ::HitContext& hitContext) const;
};
