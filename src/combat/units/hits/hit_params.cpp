#include "combat/units/hits/hit_params.h"

#include <utility>

#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "engine/base/format.h"

HitParams::HitParams(CombatUnit& unit, const HitInstance& hit)
    : UnitParams(unit.GetSceneObject(), &unit, unit.GetTarget()) {
    Initialize(hit);
}

void HitParams::Initialize(const HitInstance& hit) {
    m_HitLocation = hit.GetHitLocation();
    m_Hit = hit.Info();
    m_Giver = hit.Giver();
    m_DeltaHealth = hit.ResultDeltaHealth();
    m_Results = hit.Results();
}

namespace {

/// Moves the params at `at` to the end, the rest one place up: a plain pass of moves, where a general rotation
/// swaps each pair.
void MoveToEnd(std::vector<HitParams::Kept>& kept, std::vector<HitParams::Kept>::iterator at) {
    HitParams::Kept moving = std::move(*at);
    for (auto next = at + 1; next != kept.end(); ++at, ++next) *at = std::move(*next);
    kept.back() = std::move(moving);
}

} // namespace

const Ref<HitParams>& HitParams::Reuse(std::vector<Kept>& kept, CombatUnit& unit, const HitInstance& hit) {
    // The list runs from the params handed out longest ago to the latest, which are the likeliest to be held still:
    // one that is held costs the look at its counts alone, and only a free one is read.
    for (auto at = kept.begin(); at != kept.end(); ++at) {
        // One strong reference, and the one weak count that the strong ones hold together. The list's reference keeps
        // the lifetime, and the params with it: nothing destroys a plain object that a reference holds.
        const engine::detail::Lifetime& counts = *at->Counts;
        if (counts.Strong != 1 || counts.Weak != 1) continue;
        HitParams& params = *at->Params;
        if (params.GetUnit().Get() != &unit || params.GetState() == State::Sequenced) continue;
        params.Reset();
        params.SetTarget(unit.GetTarget());
        params.Initialize(hit);
        MoveToEnd(kept, at);
        return kept.back().Params;
    }
    Ref<HitParams> made = New<HitParams>(unit, hit);
    const engine::detail::Lifetime* const counts = made->GetLifetime();
    // The list takes its whole room at its first use, so that a hit that finds every kept one busy grows nothing.
    if (kept.capacity() < KEPT) kept.reserve(KEPT);
    if (kept.size() < KEPT) return kept.emplace_back(Kept{std::move(made), counts}).Params;
    // The one handed out longest ago goes, so that those of the latest hits stay at hand.
    MoveToEnd(kept, kept.begin());
    kept.back() = Kept{std::move(made), counts};
    return kept.back().Params;
}

Ref<CombatUnit> HitParams::GetCombatUnit() const {
    return Cast<CombatUnit>(GetUnit());
}

std::string HitParams::ToString() const {
    return Concat("HitParams(", m_Giver ? m_Giver->Name() : "null", " > ", GetUnit() ? GetUnit()->Name() : "null", ", ",
                  m_Hit ? m_Hit->Name() : "", ", ", HitInstance::ResultsToString(m_Results), ")");
}
