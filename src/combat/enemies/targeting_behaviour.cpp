#include "combat/enemies/targeting_behaviour.h"

#include <limits>

#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

using Core::DebugUtil::Warning;

QUOR_REGISTER(BaseTargetingBehaviour) {
    QUOR_FIELDS(m_CanTargetMe, m_AutoRetarget);
}

QUOR_REGISTER(TargetingBehaviour) {
    QUOR_FIELDS(m_PerceptionRadius, m_StationaryStickyTargetWeight, m_AlliesTargetWeight);
}

QUOR_REGISTER(EnemyTargetingBehaviour) {
    QUOR_FIELDS(m_DistanceWeight, m_MaxDistance);
}

namespace {

float GameTime() {
    return static_cast<float>(engine::Time::Elapsed());
}

} // namespace

bool BaseTargetingBehaviour::GetToken() {
    if (s_Tokens < 2) return false;
    --s_Tokens;
    return true;
}

void BaseTargetingBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    m_Targetable = m_CanTargetMe ? 1 : 0;
}

void BaseTargetingBehaviour::Update() {
    if (m_TimeSlice > 0) --m_TimeSlice;
}

void BaseTargetingBehaviour::UpdateTarget() {
    if (!m_Active || std::abs(engine::Time::DeltaTime()) < 0.00001f) return;
    if (std::exchange(m_ForceNextUpdate, false)) {
        m_TimeSlice = TIME_SLICE;
        return SetTarget(AutoTarget());
    }
    if (!m_AutoRetarget && m_Target && GameUtil::IsValidTarget(*m_Target)) return;
    if (const Ref<CombatUnit> quick = QuickTarget()) return SetTarget(quick);
    if (m_TimeSlice > 0) return;
    if (!GetToken()) {
        return Warning(
            m_Unit ? m_Unit->Name() : Name(),
            " BaseTargetingBehaviour.UpdateTarget() Too many units updating targeting, we're getting skipped ",
            engine::ToString(GameTime()));
    }
    m_TimeSlice = TIME_SLICE;
    SetTarget(AutoTarget());
}

Ref<CombatUnit> BaseTargetingBehaviour::AutoTarget() {
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    if (!manager) return nullptr;
    const std::vector<Ref<CombatUnit>>& units = manager->GetUnitList();
    Ref<CombatUnit> best;
    float bestScore = std::numeric_limits<float>::max();
    const size_t count = units.size();
    for (size_t i = 0; i < count; ++i) {
        const Ref<CombatUnit> unit = units[i];
        if (!unit || !CanTarget(*unit)) continue;
        const float score = CalculateTargetPriority(*unit);
        if (score <= bestScore) {
            bestScore = score;
            best = unit;
        }
    }
    return best;
}

float BaseTargetingBehaviour::CalculateTargetPriority(const CombatUnit& unit) const {
    const Ref<TargetingBehaviour>& targeting = unit.GetTargeting();
    return targeting ? targeting->GetBasePriority() : 0;
}

void BaseTargetingBehaviour::SetTarget(const Ref<CombatUnit>& target) {
    const Ref<CombatUnit> previous = GetTarget();
    if (target && previous && target->GetID() == previous->GetID()) return;
    if (previous && previous->GetTargeting()) {
        for (Weak<BaseTargetingBehaviour>& entry : previous->GetTargeting()->m_TargetingMe) {
            if (entry == this) entry = nullptr;
        }
    }
    OnSetTarget(target, previous);
    m_Target = target;
    if (!target || !target->GetTargeting()) return;
    std::vector<Weak<BaseTargetingBehaviour>>& list = target->GetTargeting()->m_TargetingMe;
    for (Weak<BaseTargetingBehaviour>& entry : list) {
        if (!entry) {
            entry = this;
            return;
        }
    }
    list.emplace_back(this);
}

int BaseTargetingBehaviour::GetTargetingMeCount() const {
    int count = 0;
    for (const Weak<BaseTargetingBehaviour>& entry : m_TargetingMe) count += entry ? 1 : 0;
    return count;
}

void BaseTargetingBehaviour::SetTargetable(bool targetable) {
    if (targetable) {
        if (++m_Targetable > 1) {
            Core::DebugUtil::Error(m_Unit ? m_Unit->Name() : Name(), " TargetingBehaviour.SetTargetable() Ref count ",
                                   std::to_string(m_Targetable), " is greater than 1 ", engine::ToString(GameTime()));
        }
    } else {
        --m_Targetable;
    }
    if (m_Targetable <= 0) StopTargetingMe();
}

void BaseTargetingBehaviour::StopTargetingMe() {
    for (const Weak<BaseTargetingBehaviour>& entry : std::vector(m_TargetingMe)) {
        if (const Ref<BaseTargetingBehaviour> targeting = entry.Lock()) targeting->ClearTarget();
    }
}

void BaseTargetingBehaviour::BlackList(const CombatUnit& unit) {
    m_BlackList[unit.GetID()] = GameTime() + BLACK_LIST_DURATION;
    Core::DebugUtil::Log(Name(), " Blacklisting ", unit.Name(), " until ", engine::ToString(GameTime()), " ",
                         engine::ToString(BLACK_LIST_DURATION));
}

bool BaseTargetingBehaviour::IsBlackListed(const CombatUnit& unit) const {
    const float* until = FindValue(m_BlackList, unit.GetID());
    if (!until) return false;
    const float now = GameTime();
    if (now > *until) {
        Core::DebugUtil::Log(Name(), " Off blacklist ", unit.Name(), " until ", engine::ToString(now), " > ",
                             engine::ToString(*until));
        return false;
    }
    Core::DebugUtil::Log(Name(), " On blacklist ", unit.Name(), " until ", engine::ToString(now), " < ",
                         engine::ToString(*until));
    return true;
}

void BaseTargetingBehaviour::SetActive(bool active) {
    m_Active = active;
    if (!active) ClearTarget();
}

void TargetingBehaviour::OnSetTarget(const Ref<CombatUnit>&, const Ref<CombatUnit>&) {
    if (m_Unit) m_TargetAquiredPosition = m_Unit->GetPosition();
}

bool TargetingBehaviour::CanTarget(const CombatUnit& unit) const {
    return m_Unit && unit.GetTeam() != m_Unit->GetTeam() && GameUtil::IsValidTarget(unit) &&
           GameUtil::UnitsInRange(unit, *m_Unit, m_PerceptionRadius, false) && BaseTargetingBehaviour::CanTarget(unit);
}

float TargetingBehaviour::CalculateTargetPriority(const CombatUnit& unit) const {
    float score = BaseTargetingBehaviour::CalculateTargetPriority(unit);
    int targetingCount = unit.GetTargeting() ? unit.GetTargeting()->GetTargetingMeCount() : 0;
    const Ref<CombatUnit> current = GetTarget();
    if (current && current->GetID() == unit.GetID()) {
        --targetingCount;
        const Vector3 offset = m_Unit->GetPosition() - m_TargetAquiredPosition;
        const float squared = offset.x * offset.x + offset.z * offset.z;
        if (!m_Unit->IsMoving() && squared < CLEAR_STICKY_THRESHOLD * CLEAR_STICKY_THRESHOLD) {
            score -= m_StationaryStickyTargetWeight;
        }
    }
    if (targetingCount >= 1) score -= m_AlliesTargetWeight;
    return score;
}

float EnemyTargetingBehaviour::CalculateTargetPriority(const CombatUnit& unit) const {
    const float distance = GameUtil::DistanceBetweenUnits(*m_Unit, unit, false);
    return TargetingBehaviour::CalculateTargetPriority(unit) + m_DistanceWeight * std::min(distance, m_MaxDistance);
}
