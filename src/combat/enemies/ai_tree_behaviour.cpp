/*
 * Runs a unit's act tree, stores the threats on their way to it and picks its target. Each frame
 * the tree host updates its controller, or stops it while a hold is open or a debug option
 * switches the unit's team off. Threats reach the host through the unit, which looks the host up
 * when it registers; they lapse by the game clock rather than by being removed. The unit refreshes
 * its targetings first and only then decides which one is current.
 */
#include "combat/enemies/ai_tree_behaviour.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "combat/enemies/targeting_behaviour.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/so_hit.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_REGISTER(AITree) {}
QUOR_REGISTER(AITreeBehaviour) {}
QUOR_REGISTER(SimulatedUnit) {}

namespace {

/// Within this of 0 a threat has landed.
constexpr float LANDED_TOLERANCE = 0.00001f;

float GameTime() {
    return static_cast<float>(engine::Time::Elapsed());
}

std::string NameOr(const Ref<Unit>& unit, std::string_view missing) {
    return unit ? unit->Name() : std::string(missing);
}

// `GetTimeToHit` stops at 0, so a threat stamped 5.0 and read at 5.3 gives 0 and counts as landed,
// however late it is. The caller must rule out null first.
bool HasLanded(const ThreatParams& threat) {
    return std::abs(threat.GetTimeToHit()) < LANDED_TOLERANCE;
}

} // namespace

AIParams::AIParams(CombatUnit& unit) : UnitParams(unit.GetSceneObject(), &unit, unit.GetTarget()) {}

std::string AIParams::ToString() const {
    return Concat("AIParams(", NameOr(GetUnit(), "null"), ",", NameOr(GetTarget(), "null"), ")");
}

// The landing moment is stored as a point on the game clock, so nothing has to count it down: made
// at 10 with 1.5 to go, it is stamped 11.5 and at 11 has 0.5 left. The target in the base params
// is the taker's own target, not the giver.
ThreatParams::ThreatParams(CombatUnit& taker, const Ref<CombatUnit>& giver, Ref<SOHit> hit, float timeToAttack)
    : UnitParams(taker.GetSceneObject(), &taker, taker.GetTarget()),
      m_Hit(std::move(hit)),
      m_Giver(giver),
      m_TimeStamp(GameTime() + timeToAttack) {}

float ThreatParams::GetTimeToHit() const {
    return std::max(0.0f, m_TimeStamp - GameTime());
}

bool ThreatParams::IsValid() const {
    return GameTime() < m_TimeStamp;
}

std::string ThreatParams::ToString() const {
    char time[32];
    // `snprintf` cuts the text to the buffer, so a very large time is shortened instead of
    // overrunning it.
    std::snprintf(time, sizeof time, "%.2f", GetTimeToHit());
    return Concat("ThreatParams(taker: ", NameOr(GetUnit(), "null"), ", giver: ", NameOr(m_Giver, ""), ", ",
                  m_Hit ? m_Hit->TypeName() : std::string("null"), ", ", time, ")");
}

// Reuses kept params where it can, so that a tree that restarts often does not allocate each time.
// Without a unit it falls back to the base class's params.
Ref<ActParams> AITreeBehaviour::CreateParams() {
    if (!m_Unit) return ActTreeBehaviour::CreateParams();
    for (const Ref<AIParams>& kept : m_KeptParams) {
        // The unit is compared as well, since params made for an earlier unit would still name
        // that one.
        if (!kept->CanBeSetUpAgain() || kept->GetUnit().Get() != m_Unit.Get()) continue;
        // As new ones would be: reset, with the unit's present target.
        kept->Reset();
        kept->SetTarget(m_Unit->GetTarget());
        return kept;
    }
    Ref<AIParams> made = New<AIParams>(*m_Unit);
    // Reserves once, on the first call that makes params; later pushes stay within that capacity.
    if (m_KeptParams.capacity() < KEPT_PARAMS) m_KeptParams.reserve(KEPT_PARAMS);
    // When all four kept ones are in use, a fifth is handed out but not kept.
    if (m_KeptParams.size() < KEPT_PARAMS) m_KeptParams.push_back(made);
    return made;
}

bool AITreeBehaviour::IsActive() const {
    if (m_Held) return false;
    // The unit's team matters only while one of the options is on; an update then reads nothing of the unit.
    const bool offForA = QuorDebugOptions::DisableAITeamA.IsSet();
    const bool offForB = QuorDebugOptions::DisableAITeamB.IsSet();
    if (!offForA && !offForB) return true;
    const Team team = m_Unit ? m_Unit->GetTeam() : Team::None;
    // Each option stops its own team only: with A's option set, a TeamA unit is off while a TeamB
    // unit runs. A unit of neither team, or no unit at all, stays active.
    return !(team == Team::TeamA && offForA) && !(team == Team::TeamB && offForB);
}

std::string AITreeBehaviour::UnitName() const {
    return NameOr(m_Unit, "null");
}

// The counter only goes up, so a closed handle's number is not given out again and a late release
// cannot close somebody else's hold.
int AITreeBehaviour::GetTreeActiveHandle(std::string_view debugSource) {
    m_Held = true;
    m_Handles.insert(++m_CurrentHandle);
    Core::DebugUtil::Log(QuorDebugOptions::LogsTrees, debugSource, " Got handle ", std::to_string(m_CurrentHandle),
                         " on unit ", UnitName(), " Active handle count is: ", std::to_string(m_Handles.size()));
    return m_CurrentHandle;
}

void AITreeBehaviour::ReleaseTreeActiveHandle(int handle, std::string_view debugSource) {
    m_Handles.erase(handle);
    Core::DebugUtil::Log(QuorDebugOptions::LogsTrees, debugSource, "released handle ", std::to_string(handle),
                         " on unit ", UnitName(), " Active handle count is: ", std::to_string(m_Handles.size()));
    // Worked out from the set, not simply cleared: with handles 1 and 2 open, releasing 1 leaves
    // the tree held until 2 is released too.
    m_Held = !m_Handles.empty();
}

// Landed threats are overwritten in place, so the list grows only when every slot is still
// pending. Slot order therefore says nothing about the order of arrival or landing.
void AITreeBehaviour::SendThreat(const Ref<ThreatParams>& threat) {
    for (Ref<ThreatParams>& slot : m_Threats) {
        if (!slot || HasLanded(*slot)) {
            slot = threat;
            return;
        }
    }
    m_Threats.push_back(threat);
}

Ref<ThreatParams> AITreeBehaviour::GetThreat() const {
    Ref<ThreatParams> soonest;
    for (const Ref<ThreatParams>& threat : m_Threats) {
        if (!threat || HasLanded(*threat)) continue;
        // The strict comparison keeps the earlier slot on a tie. With 0.8, 0.3 and a landed threat
        // stored, the one at 0.3 is returned.
        if (!soonest || threat->GetTimeToHit() < soonest->GetTimeToHit()) soonest = threat;
    }
    return soonest;
}

void AITreeBehaviour::Start() {
    m_Controller->Start(!GetDestroy() && IsActive());
}

void AITreeBehaviour::Update() {
    // Updates come after `Awake`, which makes the controller.
    if (GetDestroy()) return;
    // A held tree is stopped, so that its running node ends as interrupted; once released it starts afresh.
    if (IsActive()) {
        OwnController().Update();
    } else {
        OwnController().Stop();
    }
}

void SimulatedUnit::Register(int id, const Ref<UnitData>& data, const Ref<AppliedStats>& stats, Team team, int squad) {
    CombatUnit::Register(id, data, stats, team, squad);
    UpdateTarget();
    // Until this is set, `SendThreat` drops what it is given.
    m_AI = GetSharedComponent<AITreeBehaviour>();
}

void SimulatedUnit::UpdateAI() {
    CombatUnit::UpdateAI();
    UpdateTarget();
}

// Params of another kind cast to null and are ignored, as are threats to a unit without a tree
// host.
void SimulatedUnit::SendThreat(const Ref<ActParams>& threat) {
    const Ref<ThreatParams> params = Cast<ThreatParams>(threat);
    if (m_AI && params) m_AI->SendThreat(params);
}
// Works in two passes: every targeting is refreshed or cleared first, then the current one is
// chosen from the results. A dead unit clears them all, leaves its current targeting as it is and
// returns false.
bool SimulatedUnit::UpdateTarget() {
    // A unit without a health behaviour counts as alive.
    const bool dead = GetHealth() && GetHealth()->IsDead();
    if (dead) {
        if (m_MainTargeting) m_MainTargeting->ClearTarget();
        for (const Ref<ITargetRequest>& request : m_Requests) {
            if (const Ref<BaseTargetingBehaviour> targeting = request->GetTargeting()) targeting->ClearTarget();
        }
        return false;
    }
    if (m_MainTargeting) m_MainTargeting->UpdateTarget();
    for (const Ref<ITargetRequest>& request : m_Requests) {
        const bool wanted = request->RequestTarget();
        const Ref<BaseTargetingBehaviour> targeting = request->GetTargeting();
        if (!targeting) continue;
        if (wanted) {
            targeting->UpdateTarget();
        } else {
            targeting->ClearTarget();
        }
    }
    // The targets are compared in place, and the current targeting is written only when it changes: most units
    // keep their main one, and each reference taken would write its unit's counts.
    const CombatUnit* before = TargetInPlace();
    // Any move away from the main targeting, or back to it, is told; one that lands where it was, too.
    bool switched = m_CurrentTargeting != m_MainTargeting;
    // The main targeting is the starting choice, and it stays when no request below has a target.
    if (switched) m_CurrentTargeting = m_MainTargeting;
    int best = std::numeric_limits<int>::min();
    for (const Ref<ITargetRequest>& request : m_Requests) {
        const Ref<BaseTargetingBehaviour> targeting = request->GetTargeting();
        if (!targeting || !targeting->GetTarget()) continue;
        const int priority = request->GetPriority();
        // The strict comparison lets the first request win a tie: with priorities 2, 5 and 5, all
        // with targets, the second is taken. Requests without a target were skipped, so a high
        // priority alone does not win.
        if (priority > best) {
            best = priority;
            m_CurrentTargeting = targeting;
            switched = true;
        }
    }
    if (switched) BaseTargetingBehaviour::NoteTargetingSwitched();
    return TargetInPlace() != before;
}

const CombatUnit* SimulatedUnit::TargetInPlace() const {
    if (!m_CurrentTargeting) return nullptr;
    const Ref<CombatUnit>& target = m_CurrentTargeting->TargetRef();
    return target ? target.Get() : nullptr;
}
