/*
 * Carries one hit from a pooled record to its effects. Apply borrows a record, Initialize fills it
 * from the context and the hit asset and lets the giver's modifiers change it, and the taker then
 * receives it through ApplyHit. ApplyEffects is the separate step that marks the taker as hit and
 * runs the effects in priority order. Disposal destroys private effect copies that were not used
 * and drops the references, so the record can serve another hit.
 */
#include "combat/units/hits/hit_instance.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "combat/processes/so_hit_effect.h"
#include "combat/projectiles/projectile2.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_hooks.h"
#include "combat/units/hits/so_hit.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/base/sort.h"
#include "engine/reflect/register.h"

QUOR_ENUM(HitResult, None, Hit, Scratch, Immune, Absorbed, DeathBlow, Blocked, BlockBreak, Knockback, Crit, Fall,
          Dodged);

namespace {

/// The value of `None` among the effect types: a taker that is immune to nothing.
constexpr int NO_IMMUNITY = static_cast<int>(SOHitEffect::HitEffectType::None);

/// Gives the record back to its pool however `ApplyHit` ends.
struct ReturnToPool {
    ~ReturnToPool() { record->Dispose(); }
    Ref<HitInstance> record;
};

/// By ascending priority, each asked once; an insertion sort keeps equal ones in the order they were added.
void SortByPriority(std::vector<HitInstance::HitEffect>& effects) {
    const size_t count = effects.size();
    if (count < 2) return;
    // Up to this many priorities are read once into a stack array that moves in step with the
    // effects; longer lists go to the general sort, which asks for priorities at each comparison.
    constexpr size_t KEPT = 16;
    if (count > KEPT) {
        return InsertionSort(effects, [](const HitInstance::HitEffect& a, const HitInstance::HitEffect& b) {
            return a.Source->Priority() < b.Source->Priority();
        });
    }
    std::array<int, KEPT> priorities;
    for (size_t i = 0; i < count; ++i) priorities[i] = effects[i].Source->Priority();
    for (size_t i = 1; i < count; ++i) {
        const int priority = priorities[i];
        // Equal priorities are not moved, which keeps the sort stable. For 5, 2, 5, 1 the 2 moves
        // before the first 5, the second 5 stays, and the 1 shifts three entries to reach the
        // front.
        if (priorities[i - 1] <= priority) continue;
        HitInstance::HitEffect moving = std::move(effects[i]);
        size_t place = i;
        for (; place > 0 && priorities[place - 1] > priority; --place) {
            effects[place] = std::move(effects[place - 1]);
            priorities[place] = priorities[place - 1];
        }
        effects[place] = std::move(moving);
        priorities[place] = priority;
    }
}

} // namespace

void HitInstance::Apply(const HitContext& context, CombatUnit& taker, const Ref<SOHit>& info,
                        const HitLocation& hitLocation, const std::function<void(HitInstance&)>& onInitialize) {
    // The lease exists before Initialize runs, so the record also goes back when a null hit, a
    // modifier or the callback throws.
    const ReturnToPool lease{Request()};
    HitInstance& record = *lease.record;
    record.Initialize(context, &taker, info, hitLocation);
    if (onInitialize) onInitialize(record);
    taker.ApplyHit(record);
}

void HitInstance::Initialize(const HitContext& context, const Ref<CombatUnit>& taker, const Ref<SOHit>& info,
                             const HitLocation& hitLocation) {
    // A reused record still carries the flag from its last disposal; it must be cleared before the
    // modifiers run, because the methods they call check it.
    m_Disposed = false;
    // The record works on its own copy, so units added to its hit list do not appear in the
    // caller's context.
    m_Context = context;
    if (!taker) throw std::invalid_argument("HitInstance.Initialize() Null Taker");
    if (!info) throw std::invalid_argument("HitInstance.Initialize() Null SOHit");
    m_Taker = taker;
    m_Info = info;
    m_HitLocation = hitLocation;
    m_Results = 0;
    m_ResultDeltaHealth = 0;
    m_UncappedDeltaHealth = 0;
    m_Effects.clear();
    // A pooled record keeps its room from earlier hits: growing it is the rare case.
    if (m_Effects.capacity() < info->Effects().size()) m_Effects.reserve(info->Effects().size());
    for (const Ref<SOHitEffect>& effect : info->Effects()) m_Effects.push_back({effect, nullptr});
    // Without a giver there are no modifiers to ask. With one, they run after the asset's effects
    // are listed, so a modifier can find and instantiate those effects, and before the callback
    // given to Apply.
    if (!m_Context.Giver()) return;
    const auto modifiers = m_Context.Giver()->SharedComponentsOf<IHitModifier>();
    for (const Ref<IHitModifier>& modifier : *modifiers) {
        if (modifier.Get()) modifier->OnModifyHit(*this);
    }
}

void HitInstance::OnDispose() {
    m_Disposed = true;
    for (HitEffect& effect : m_Effects) {
        // Copies are still here if their effect was skipped for immunity or never reached; those
        // that were applied have already been taken out of the list.
        if (effect.Instance) Destroy(effect.Instance);
    }
    m_Effects.clear();
    m_Context.Release();
    m_Taker = nullptr;
    m_Info = nullptr;
}

void HitInstance::ReportDisposed(std::string_view operation) const {
    // The text shows the results of the last hit, since disposal leaves those numbers in place
    // until the next Initialize.
    Core::DebugUtil::DevException(Concat("HitInstance.", operation, "() Trying to access disposed instance ",
                                         ToString(), " ", std::to_string(InstanceId())));
}

void HitInstance::AddEffect(const Ref<SOHitEffect>& effect) {
    CheckDisposed("AddEffect");
    m_Effects.push_back({effect, nullptr});
}

// Gives the first matching effect a private copy that can be changed without touching the shared
// asset. Later calls return the same copy, further effects of that type are left alone, and null
// means that none matched. ApplyEffects uses the copy in place of its source, so it has to be
// requested before then.
Ref<SOHitEffect> HitInstance::TryInstantiateEffect(const engine::Type& type) {
    CheckDisposed("TryInstantiateEffect");
    for (HitEffect& effect : m_Effects) {
        if (!effect.Source || !effect.Source->GetType().IsA(type)) continue;
        if (!effect.Instance) effect.Instance = Instantiate(effect.Source);
        return effect.Instance;
    }
    return nullptr;
}

void HitInstance::ApplyEffects() {
    CheckDisposed("ApplyEffects");
    // The taker is counted before its effects run: starting from an empty list, the count is 1
    // during the first unit's effects, so IsInitialHit holds, and 2 during the second's. The
    // projectile is told separately because the context here is a copy.
    m_Context.AddHitUnit(*m_Taker);
    if (const Ref<Projectile2>& projectile = m_Context.Projectile()) projectile->AddHitUnit(*m_Taker);
    SortByPriority(m_Effects);
    int immunity = NO_IMMUNITY;
    // A failed lookup restores the neutral value, whatever the call left in the variable.
    if (!m_Taker->Stats()->TryGetInt(CoreUnitStat::TypeImmunity, immunity)) immunity = NO_IMMUNITY;
    for (HitEffect& effect : m_Effects) {
        if (immunity != NO_IMMUNITY && effect.Source->HasEffectType(immunity)) continue;
        if (effect.Instance) {
            // Taking the copy out of the list first leaves OnDispose nothing to destroy a second
            // time.
            const Ref<SOHitEffect> instance = std::exchange(effect.Instance, nullptr);
            instance->Apply(*this);
            Destroy(instance);
        } else {
            effect.Source->Apply(*this);
        }
    }
}

std::string HitInstance::ResultsToString(int mask) {
    std::string text;
    // Dodged has to stay the highest result, or later ones would be missing from the text. Each
    // name is followed by a comma and a space, the last one included; an empty mask gives an empty
    // string.
    for (int result = 0; result <= static_cast<int>(HitResult::Dodged); ++result) {
        if (mask & (1 << result)) text += engine::ToString(static_cast<HitResult>(result)) + ", ";
    }
    return text;
}

std::string HitInstance::ToString() const {
    return Concat("Hit(", Format("{0:F2}", m_ResultDeltaHealth), ", ", ResultsToString(m_Results), ")");
}
