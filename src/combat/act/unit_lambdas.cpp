/*
 * Supplies the values that nodes ask for about a unit, a hit, a move or a threat, falling back to
 * a default when a link on the way is missing. Polled providers start from a unit alone and reach
 * through CombatUnit to its health, target or behaviour tree. Event providers cast the params to
 * the kind they need and treat another kind as a missing link. Apart from the ID set of the unit
 * count, nothing is kept between calls, so each answer reflects the moment of asking.
 */
#include "combat/act/unit_lambdas.h"

#include <cmath>

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/move_behaviour.h"
#include "combat/enemies/movement/move_manager.h"
#include "combat/space/unit_query.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_params.h"
#include "combat/units/unit_move.h"
#include "core/logging/debug_util.h"
#include "core/util/kept_cast.h"
#include "core/util/vector_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/current_room.h"

namespace {

// Serves as the armour below which a unit counts as having none, and as the length below which a
// move has no usable direction.
constexpr float EPSILON = 1e-5f;

// Gives null for params of another kind, which the hit providers turn into their default. The
// pointer is borrowed from the params and must not outlive them.
const HitParams* AsHit(const UnitParams& params) {
    return dynamic_cast<const HitParams*>(&params);
}

/// The threat that lands soonest of those the unit's behaviour tree holds; null without a tree or a pending threat.
Ref<ThreatParams> MostImminentThreat(const Ref<Unit>& unit) {
    const CombatUnit* combat = Core::Util::KeptCast<CombatUnit>(unit.Get());
    const Ref<AITreeBehaviour> tree = combat ? combat->GetSharedComponent<AITreeBehaviour>() : nullptr;
    return tree ? tree->GetThreat() : nullptr;
}

} // namespace

float CurrentHealthPercentFloatLambda::EvaluatePoling(const Ref<Unit>& unit) const {
    const CombatUnit* combat = Core::Util::KeptCast<CombatUnit>(unit.Get());
    const HealthBehaviour* health = combat ? combat->GetHealth().Get() : nullptr;
    return health ? health->GetCurrentHealth() / health->GetMaxHealth() * 100 : GetDefaultValue();
}

float CurrentArmourPercentFloatLambda::EvaluatePoling(const Ref<Unit>& unit) const {
    const CombatUnit* combat = Core::Util::KeptCast<CombatUnit>(unit.Get());
    const HealthBehaviour* health = combat ? combat->GetHealth().Get() : nullptr;
    // Armour this close to zero gives the default value, not a computed 0, so the two differ
    // wherever the default is not 0.
    if (!health || std::abs(health->GetArmour()) < EPSILON) return GetDefaultValue();
    // The base is maximum health, so the result can pass 100: armour 300 on a maximum health of
    // 200 gives 150.
    return health->GetArmour() / health->GetMaxHealth() * 100;
}

float UnitCountLambda::EvaluatePoling(const Ref<Unit>&) const {
    // The flag, not the set's emptiness, marks the set as built, so an empty list is not copied
    // again on each poll. Repeated IDs collapse into one, and a change to the list after the first
    // poll has no effect.
    if (!m_HasIDs) {
        m_IDs.insert(m_IDArray.begin(), m_IDArray.end());
        m_HasIDs = true;
    }
    const Ref<CombatUnitManager> units = CombatUnitManager::Get();
    if (!units) return GetDefaultValue();
    // The query is borrowed by reference from the manager, and the IDs have to be set on it before
    // it runs.
    UnitQuery& query = units->GetQuery();
    query.SetUnitIds(m_IDs);
    return static_cast<float>(query.Query(0).size());
}

float CurrentSpeedFloatLambda::Evaluate(const UnitParams& params) const {
    // The whole params are passed on so that an event provider can serve as m_Unit; the unit it
    // picks need not be the one in the params.
    const Ref<CombatUnit> unit = m_Unit ? Cast<CombatUnit>(m_Unit->Evaluate(params)) : nullptr;
    return unit && unit->GetMovement() ? unit->GetMovement()->CurrentSpeed() : GetDefaultValue();
}

float CurrentSpeedFloatLambda::EvaluatePoling(const Ref<Unit>& unit) const {
    const Ref<CombatUnit> polled = m_Unit ? Cast<CombatUnit>(m_Unit->EvaluatePoling(unit)) : nullptr;
    return polled && polled->GetMovement() ? polled->GetMovement()->CurrentSpeed() : GetDefaultValue();
}

float ResultDeltaHPHitEventFloatLambda::EvaluateEvent(const UnitParams& params) const {
    const HitParams* hit = AsHit(params);
    return hit ? hit->ResultDeltaHealth() : GetDefaultValue();
}

float SourceDeltaHPHitEventFloatLambda::EvaluateEvent(const UnitParams& params) const {
    const HitParams* hit = AsHit(params);
    return hit ? hit->ResultDeltaHealth() : GetDefaultValue();
}

Ref<Unit> AutoTargetUnitLambda::EvaluatePoling(const Ref<Unit>& unit) const {
    const CombatUnit* combat = Core::Util::KeptCast<CombatUnit>(unit.Get());
    // The default covers only a unit that is not a CombatUnit. If a combat unit's target is null,
    // that null is returned as it is.
    return combat ? Ref<Unit>(combat->GetTarget()) : GetDefaultValue();
}

Ref<Unit> HitGiverEventUnitLambda::EvaluateEvent(const UnitParams& params) const {
    const HitParams* hit = AsHit(params);
    return hit ? Ref<Unit>(hit->Giver()) : GetDefaultValue();
}

Ref<Unit> ThreatGiverEventUnitLambda::EvaluatePoling(const Ref<Unit>& unit) const {
    // The threat is looked up in the tree at each call and not taken from event params, so the
    // answer can change while a node plays.
    const Ref<ThreatParams> threat = MostImminentThreat(unit);
    return threat ? Ref<Unit>(threat->GetGiver()) : GetDefaultValue();
}

Vector3 MyPositionLambda::EvaluatePoling(const Ref<Unit>& unit) const {
    // A plain Unit is enough here, while the root and centre positions below need a CombatUnit.
    return unit ? unit->GetTransform()->Position() : GetDefaultValue();
}

Vector3 RootPositionLambda::EvaluatePoling(const Ref<Unit>& unit) const {
    const CombatUnit* combat = Core::Util::KeptCast<CombatUnit>(unit.Get());
    return combat ? combat->GetRootPosition() : GetDefaultValue();
}

Vector3 CenterPositionLambda::EvaluatePoling(const Ref<Unit>& unit) const {
    const CombatUnit* combat = Core::Util::KeptCast<CombatUnit>(unit.Get());
    return combat ? combat->GetCenter() : GetDefaultValue();
}

Vector3 EndcapPositionLambda::EvaluatePoling(const Ref<Unit>&) const {
    const Ref<RoomBounds> bounds = Rooms::CurrentRoom::Bounds();
    return bounds ? bounds->North() + m_Offset : m_Offset;
}

Vector3 MyDestinationLambda::Evaluate(const UnitParams& params) const {
    // The move is tried first because move params can carry a unit too. Params whose move is null
    // fall through to the unit's position.
    if (const auto* move = dynamic_cast<const MoveParams*>(&params); move && move->GetMove()) {
        return move->GetMove()->GetEndPos3();
    }
    return params.GetUnit() ? params.GetUnit()->GetTransform()->Position() : GetDefaultValue();
}

Vector3 ForwardDirectionLambda::EvaluatePoling(const Ref<Unit>& unit) const {
    return unit ? unit->GetTransform()->Forward() : GetDefaultValue();
}

Vector3 HitNormalEventDirectionLambda::EvaluateEvent(const UnitParams& params) const {
    const HitParams* hit = AsHit(params);
    return hit ? hit->GetHitLocation().Normal : GetDefaultValue();
}

Vector3 MoveEventDirectionLambda::EvaluateEvent(const UnitParams& params) const {
    const auto* move = dynamic_cast<const MoveParams*>(&params);
    if (!move || !move->GetMove() || !move->GetUnit()) return GetDefaultValue();
    // Measured from where the unit stands now, not from where the move began, so the result can
    // turn as the unit advances.
    const Vector3 way = move->GetMove()->GetEndPos3() - move->GetUnit()->GetTransform()->Position();
    const float length = engine::Magnitude(way);
    // Dividing by a length near zero would give huge or non-finite components. Otherwise a way of
    // (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
    if (length < EPSILON) {
        Core::DebugUtil::Warning("MoveEventDirectionLambda.EvaluateEvent() Move length is zero ", move->ToString());
        return GetDefaultValue();
    }
    return way / length;
}

Vector3 ThreatEventDirectionLambda::EvaluatePoling(const Ref<Unit>& unit) const {
    const Ref<ThreatParams> threat = MostImminentThreat(unit);
    // The taker is the unit named by the threat itself, and a taker that is no CombatUnit counts
    // as missing.
    const Ref<CombatUnit> taker = threat ? Cast<CombatUnit>(threat->GetUnit()) : nullptr;
    if (!taker || !threat->GetGiver()) return GetDefaultValue();
    // Giver minus taker points at the giver: a taker at (0, 0, 0) and a giver at (0, 0, 4) give
    // (0, 0, 4) before normalising.
    Vector3 way = threat->GetGiver()->GetRootPosition() - taker->GetRootPosition();
    Core::Util::Normalize(way, true);
    return way;
}

QUOR_REGISTER(CurrentHealthPercentFloatLambda) {}
QUOR_REGISTER(CurrentArmourPercentFloatLambda) {}
// The set and its flag are left out because the first poll derives them from the list.
QUOR_REGISTER(UnitCountLambda) {
    QUOR_FIELDS(m_IDArray);
}
QUOR_REGISTER(CurrentSpeedFloatLambda) {
    QUOR_FIELDS(m_Unit);
}
QUOR_REGISTER(ResultDeltaHPHitEventFloatLambda) {}
QUOR_REGISTER(SourceDeltaHPHitEventFloatLambda) {}
QUOR_REGISTER(AutoTargetUnitLambda) {}
QUOR_REGISTER(HitGiverEventUnitLambda) {}
QUOR_REGISTER(ThreatGiverEventUnitLambda) {}
QUOR_REGISTER(MyPositionLambda) {}
QUOR_REGISTER(RootPositionLambda) {}
QUOR_REGISTER(CenterPositionLambda) {}
QUOR_REGISTER(EndcapPositionLambda) {
    QUOR_FIELDS(m_Offset);
}
QUOR_REGISTER(MyDestinationLambda) {}
QUOR_REGISTER(ForwardDirectionLambda) {}
QUOR_REGISTER(HitNormalEventDirectionLambda) {}
QUOR_REGISTER(MoveEventDirectionLambda) {}
QUOR_REGISTER(ThreatEventDirectionLambda) {}
