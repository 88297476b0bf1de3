/*
 * Judges act params for the graphs of units: whether lines are clear, units exist or move in some
 * way, hits have certain traits, and numbers or angles compare as asked. The base classes find the
 * right kind of params and call `EvaluateParams`, while the float and angle conditions take the
 * raw params and do that cast themselves. Units, numbers and directions come from value providers,
 * which get the same params, so one condition can serve different sources. A missing unit, hit or
 * provider mostly ends in false, and `ToString` gives a short label of the settings.
 */
#include "combat/act/game_conditions.h"

#include <cmath>

#include "combat/act/lambda.h"
#include "combat/enemies/move_collision.h"
#include "combat/enemies/movement/move_manager.h"
#include "combat/player/hold_input_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_params.h"
#include "combat/units/presentation/unit_model_behaviour.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "core/util/kept_cast.h"
#include "core/util/util.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"

namespace Util = Core::Util;
using MovementStates = MovementStateBehaviour::MovementStates;

namespace {

// The tolerance of the probe's travel, of the Approximately operators and of the test for a zero
// length.
constexpr float EPSILON = 1e-5f;

template <class T>
std::string NameOr(const Ref<T>& asset, std::string_view missing) {
    return asset ? asset->Name() : std::string(missing);
}

/// Whether nothing that the collision asset names stands between the two units: a probe of radius 0.2 moves from the
/// looker towards the other unit's edge, and the line is clear when it gets all the way.
bool IsLineClear(CombatUnit& looker, const CombatUnit& other, const Ref<SOMoveCollision>& collision) {
    // Without an asset there is nothing that could block, so the line counts as clear.
    if (!collision) return true;
    constexpr float PROBE_RADIUS = 0.2f;
    const Vector3 from = looker.GetPosition();
    // Works on the ground plane: x and z go into a 2D vector and height plays no part.
    Vector2 direction{other.GetPosition().x - from.x, other.GetPosition().z - from.z};
    const float length = engine::Magnitude(direction);
    // Units on the same spot give a length of about 0, which must not be divided by. The direction
    // then stays unnormalized, but the distance below comes out negative for them and the function
    // returns before using it.
    if (length >= EPSILON) direction /= length;
    // The probe's centre stops where its rim would touch the other unit. With units 5 apart and an
    // extent of 0.5, it has 5 - 0.5 - 0.2 = 4.3 to go, less the tolerance, so the other unit
    // itself does not count as an obstacle.
    const float distance = std::max(length, EPSILON) - other.GetExtents().x - PROBE_RADIUS - EPSILON;
    // Units that touch have nothing between them.
    if (distance <= 0) return true;
    MoveSearch probe;
    probe.Position = {from.x, from.z};
    probe.Radius = PROBE_RADIUS;
    probe.IgnoreID = Unit::INVALID_ID;
    probe.Team = looker.GetTeam();
    probe.Mask = collision->Mask();
    probe.CompareToUnit = UnitRadius::Model;
    // The search returns how far the probe got. A shorter way than asked for means that something
    // stopped it.
    return std::abs(MoveManager::RequestMoveByRay(direction, distance, probe) - distance) < EPSILON;
}

} // namespace

std::string ButtonDownCondition::ToString() const {
    return Concat("Button Down(", NameOr(m_Action.m_Value, ""), ")");
}

bool ButtonDownCondition::EvaluateParams(UnitParams& params) {
    // The search is repeated at each test until the component turns up. From then on the unit in
    // the params is no longer looked at, so an instance of this condition has to stay with one
    // unit.
    if (!m_HoldInput) {
        const Ref<CombatUnit> unit = Cast<CombatUnit>(params.GetUnit());
        if (unit) m_HoldInput = unit->GetSharedComponent<HoldInputBehaviour>();
    }
    if (!m_HoldInput || !m_Action.m_Value) return false;
    const Ref<SOCombatAction>& held = m_HoldInput->GetHeldAction();
    // Actions are matched by the hash of their names, not by pointer, so two asset objects of the
    // same name count as one action.
    return held && held->NameHash() == m_Action.m_Value->NameHash();
}

bool LineOfSightCondition::EvaluateParams(UnitParams& params) {
    const Ref<CombatUnit> unit = Cast<CombatUnit>(params.GetUnit());
    const Ref<CombatUnit> target = Cast<CombatUnit>(params.GetTarget());
    return unit && target && IsLineClear(*unit, *target, m_Collision);
}

std::string UnitLineOfSightCondition::ToString() const {
    return Concat("UnitLOS(", NameOr(m_Unit, "NULL!!"), ", ", NameOr(m_Collision, "NULL!!"), ")");
}

bool UnitLineOfSightCondition::EvaluateParams(UnitParams& params) {
    const Ref<CombatUnit> looker = Cast<CombatUnit>(params.GetUnit());
    // The provider may give a unit that is no `CombatUnit`; the cast then yields null and the
    // condition is false.
    const Ref<CombatUnit> other = m_Unit ? Cast<CombatUnit>(m_Unit->Evaluate(params)) : nullptr;
    return looker && other && IsLineClear(*looker, *other, m_Collision);
}

std::string UnitExistsCondition::ToString() const {
    return Concat("UnitExists(", NameOr(m_Unit, "null"), ")");
}

bool UnitExistsCondition::EvaluateParams(UnitParams& params) {
    // Takes a unit of any kind, as there is no cast to `CombatUnit` here.
    return m_Unit && m_Unit->Evaluate(params);
}

std::string UnitMovementStateCondition::ToString() const {
    return Format("UnitMovementState({0}, {1})", NameOr(m_Unit, "NULL"), engine::EnumName(m_State));
}

bool UnitMovementStateCondition::EvaluateParams(UnitParams& params) {
    const Ref<CombatUnit> unit = m_Unit ? Cast<CombatUnit>(m_Unit->Evaluate(params)) : nullptr;
    // A unit without a movement state component fails for every state, `None` included.
    return unit && unit->MoveState() && unit->MoveState()->CurrentState() == m_State;
}

std::string UnitShouldShowBuffFXCondition::ToString() const {
    return Concat("UnitShouldShowBuffFXCondition(", NameOr(m_Unit, "NULL"), ")");
}

bool UnitShouldShowBuffFXCondition::EvaluateParams(UnitParams& params) {
    const Ref<CombatUnit> unit = m_Unit ? Cast<CombatUnit>(m_Unit->Evaluate(params)) : nullptr;
    if (!unit) return false;
    // A unit without a movement state component is not ruled out; its model alone decides.
    if (unit->MoveState()) {
        const MovementStates state = unit->MoveState()->CurrentState();
        if (state == MovementStates::Burrowing || state == MovementStates::Death || state == MovementStates::Diving) {
            return false;
        }
    }
    return unit->Model() && unit->Model()->IsVisible();
}

bool ArmourChangedCondition::EvaluateParams(HitParams& params) {
    const Ref<CombatUnit> unit = params.GetCombatUnit();
    return unit && unit->GetHealth() && unit->GetHealth()->DidArmourChanged();
}

std::string HitPropertiesCondition::ToString() const {
    std::string set;
    for (const Ref<SOHitProperty>& property : m_HitProperties.Get()) {
        set += Concat(set.empty() ? "" : ", ", NameOr(property, "null"));
    }
    return Concat("HitProperties(", engine::EnumName(m_Operator), ", ", set, ")");
}

bool HitPropertiesCondition::EvaluateParams(HitParams& params) {
    // Params without a hit are false for every operator, so `None` does not pass merely because
    // there is nothing to look at.
    if (!params.Hit()) return false;
    const SOHitProperties& properties = params.Hit()->Properties();
    switch (m_Operator) {
        case Operator::All: return properties.ContainsAll(m_HitProperties);
        case Operator::Any: return properties.ContainsAny(m_HitProperties);
        // This is `None`: one listed property on the hit is enough to fail.
        default: return !properties.ContainsAny(m_HitProperties);
    }
}

std::string HitResultCondition::ToString() const {
    return Concat("HitResultCondition(", GameUtil::MaskToString(typeid(HitResult), m_Results), ")");
}

bool HitResultCondition::EvaluateParams(HitParams& params) {
    return params.HasResults(m_Results);
}

std::string HitTypeCondition::ToString() const {
    std::string set;
    for (const Ref<SOHitType>& type : m_HitType.Get()) set += Concat(set.empty() ? "" : ", ", NameOr(type, "null"));
    return Concat("HitType(", set, ")");
}

bool HitTypeCondition::EvaluateParams(HitParams& params) {
    return params.Hit() && m_HitType.Contains(params.Hit()->HitType());
}

// Only providers can need an event; stats and constants are read without one.
bool FloatCondition::RequiresEvent() const {
    return (m_LambdaA && m_LambdaA->RequiresEvent()) || (m_LambdaB && m_LambdaB->RequiresEvent());
}

bool FloatCondition::Evaluate(const Ref<ActParams>& params) {
    // Graphs ask this of every unit in every frame: the params are looked at where the caller keeps them, their kind
    // and the unit's found by kept casts, and the unit only for a stat.
    const UnitParams* unitParams = Core::Util::KeptCast<UnitParams>(params.Get());
    if (!unitParams) return false;
    // An unassigned stat skips the cast and gives its default value. The same default stands in
    // when the params' unit is missing or is no `CombatUnit`, so the comparison still takes place.
    const auto stat = [&](const StatValue::Unit::Float& value) {
        const CombatUnit* unit =
            value.Assigned() ? Core::Util::KeptCast<CombatUnit>(unitParams->GetUnit().Get()) : nullptr;
        return unit ? value.GetValue(unit->Stats()) : value.DefaultValue();
    };
    // A provider wins over a stat on both sides. They differ when neither is set: the left side
    // takes the default of its stat, the right side the constant.
    const float a = m_LambdaA ? m_LambdaA->Evaluate(*unitParams) : stat(m_StatA);
    const float b =
        m_LambdaB ? m_LambdaB->Evaluate(*unitParams) : (m_StatB.Assigned() ? stat(m_StatB) : m_ConstantB.Value());
    switch (m_Operator) {
        case Operator::GreaterThan: return a > b;
        case Operator::GreaterThanEquals: return Util::GreaterThanEquals(a, b);
        case Operator::LessThan: return a < b;
        case Operator::LessThanEquals: return Util::LessThanEquals(a, b);
        // The tolerance is absolute: 0.5 and 0.500001 match, 0.5 and 0.501 do not. From 128
        // upwards neighbouring floats lie further apart than this, so there only equal values
        // match.
        default: return std::abs(a - b) < EPSILON;
    }
}

std::string FloatCondition::ToString() const {
    // Picks the sources in the same order as `Evaluate`; change both together, or the label will
    // name a value that is not compared.
    const std::string a = m_LambdaA ? m_LambdaA->Name() : m_StatA.ToString();
    const std::string b = m_LambdaB            ? m_LambdaB->Name()
                          : m_StatB.Assigned() ? m_StatB.ToString()
                                               : Format("{0:0.0}", m_ConstantB.Value());
    return Concat("FloatCondition(", a, " ", engine::EnumName(m_Operator), " ", b, ")");
}

bool AngleCondition::RequiresEvent() const {
    // Both directions must be set, because `Evaluate` is false without either and an event would
    // make no difference.
    return m_From && m_To && (m_From->RequiresEvent() || m_To->RequiresEvent());
}

bool AngleCondition::Evaluate(const Ref<ActParams>& params) {
    const UnitParams* unitParams = Core::Util::KeptCast<UnitParams>(params.Get());
    if (!unitParams || !m_From || !m_To) return false;
    const Vector3 from = m_From->Evaluate(*unitParams);
    const Vector3 to = m_To->Evaluate(*unitParams);
    const float degrees = m_Degrees.Value();
    // Compares cosines instead of angles, which spares an arc cosine per test. It holds for
    // directions of length 1, whose dot product is the cosine of the angle between them.
    if (m_AbsoluteValue) {
        const float dot = engine::Dot(from, to);
        // The stored degrees start as NaN, which is unequal to everything, so the first test
        // always works the cosine out.
        if (degrees != m_CosineDegrees) {
            m_Cosine = std::cos(degrees * engine::Deg2Rad);
            m_CosineDegrees = degrees;
        }
        const float cosine = m_Cosine;
        switch (m_Operator) {
            // The signs are reversed because the cosine falls as the angle grows. Against 60
            // degrees, whose cosine is 0.5, directions 90 degrees apart have a dot product of 0
            // and so count as greater.
            case Operator::GreaterThan: return dot < cosine;
            case Operator::LessThan: return dot > cosine;
            // Here the tolerance applies to the cosine, not to degrees.
            default: return std::abs(dot - cosine) < EPSILON;
        }
    }
    // The turn has a sign, so a turn of -90 is less than 30 degrees, while the absolute mode would
    // find 90 to be greater.
    const float turn = engine::SignedAngle(from, to, engine::Axis::Up);
    switch (m_Operator) {
        case Operator::GreaterThan: return turn > degrees;
        case Operator::LessThan: return turn < degrees;
        default: return std::abs(turn - degrees) < EPSILON;
    }
}

std::string AngleCondition::ToString() const {
    return Concat("Angle(", NameOr(m_From, "null"), ", ", NameOr(m_To, "null"), ", ", engine::EnumName(m_Operator),
                  ", ", m_Degrees.Value(), ")");
}

QUOR_ENUM(HitPropertiesCondition::Operator, All, Any, None);
QUOR_ENUM(FloatCondition::Operator, GreaterThan, GreaterThanEquals, LessThan, LessThanEquals, Approximately);
QUOR_ENUM(AngleCondition::Operator, GreaterThan, LessThan, Approximately);

// Lists just the action: the hold input component is found at run time and is no setting.
QUOR_REGISTER(ButtonDownCondition) {
    QUOR_FIELDS(m_Action);
}
QUOR_REGISTER(LineOfSightCondition) {
    QUOR_FIELDS(m_Collision);
}
QUOR_REGISTER(UnitLineOfSightCondition) {
    QUOR_FIELDS(m_Unit, m_Collision);
}
QUOR_REGISTER(UnitExistsCondition) {
    QUOR_FIELDS(m_Unit);
}
QUOR_REGISTER(UnitMovementStateCondition) {
    QUOR_FIELDS(m_Unit, m_State);
}
QUOR_REGISTER(UnitShouldShowBuffFXCondition) {
    QUOR_FIELDS(m_Unit);
}
QUOR_REGISTER(ArmourChangedCondition) {}
QUOR_REGISTER(HitPropertiesCondition) {
    QUOR_FIELDS(m_Operator, m_HitProperties);
}
QUOR_REGISTER(HitResultCondition) {
    QUOR_FIELDS(m_Results);
}
QUOR_REGISTER(HitTypeCondition) {
    QUOR_FIELDS(m_HitType);
}
QUOR_REGISTER(FloatCondition) {
    QUOR_FIELDS(m_LambdaA, m_StatA, m_Operator, m_LambdaB, m_StatB, m_ConstantB);
}
// The kept cosine and its degrees are left out, since they are worked out again from `m_Degrees`.
QUOR_REGISTER(AngleCondition) {
    QUOR_FIELDS(m_From, m_To, m_Operator, m_Degrees, m_AbsoluteValue);
}
