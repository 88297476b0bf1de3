/*
 * Turns the way between two positions into a distance, a length along one axis or a direction,
 * turns directions by an offset, and registers the providers with their fields. The header's
 * two-position base reads both positions and subtracts them before it calls `FromOffset`, so those
 * bodies never see the positions themselves.
 */
#include "combat/act/composite_lambdas.h"

#include "core/util/vector_util.h"
#include "engine/reflect/register.h"

float DistanceFloatLambda::FromOffset(Vector3 offset) const {
    return m_CheckType == CheckType::XZ ? Core::Util::MagnitudeXZ(offset) : engine::Magnitude(offset);
}

float DistanceFloatAxisLambda::FromOffset(Vector3 offset) const {
    // Guards the index below: a value outside the enum gives 0 instead of reading past the vector.
    if (m_Axis < Axis::XAxis || m_Axis > Axis::ZAxis) return 0;
    // From x = 5 to x = 2 this is -3, which Relative returns as it is and Absolute as 3.
    const float along = offset[ToNumber(m_Axis)];
    return m_ResultType == ResultType::Absolute ? std::abs(along) : along;
}

Vector3 FromToDirectionLambda::FromOffset(Vector3 offset) const {
    Core::Util::Normalize(offset, true);
    return offset;
}

Vector3 OffsetDirectionLambda::Evaluate(const UnitParams& params) const {
    // A missing inner direction gives the default unturned; the offset applies just to a direction
    // that was really read.
    return m_Direction ? engine::Euler(m_Offset) * m_Direction->Evaluate(params) : GetDefaultValue();
}

Vector3 OffsetDirectionLambda::EvaluatePoling(const Ref<Unit>& unit) const {
    return m_Direction ? engine::Euler(m_Offset) * m_Direction->EvaluatePoling(unit) : GetDefaultValue();
}

QUOR_ENUM(DistanceFloatLambda::CheckType, XZ, XYZ);
QUOR_ENUM(DistanceFloatAxisLambda::Axis, XAxis, YAxis, ZAxis);
QUOR_ENUM(DistanceFloatAxisLambda::ResultType, Relative, Absolute);

QUOR_REGISTER(MeUnitLambda) {}
QUOR_REGISTER(TargetUnitLambda) {}
QUOR_REGISTER(TargetPlayerLambda) {}
QUOR_REGISTER(CurrentMoveDirection) {}

QUOR_REGISTER(NestedFloatLambda) {
    QUOR_FIELDS(m_Unit, m_Float);
}

QUOR_REGISTER(NestedUnitLambda) {
    QUOR_FIELDS(m_Unit, m_Nested);
}

QUOR_REGISTER(UnitPositionLambda) {
    QUOR_FIELDS(m_Unit, m_Position);
}

QUOR_REGISTER(UnitDirectionLambda) {
    QUOR_FIELDS(m_Unit, m_Direction);
}

QUOR_REGISTER(DistanceFloatLambda) {
    QUOR_FIELDS(m_Position1, m_Position2, m_CheckType);
}

QUOR_REGISTER(DistanceFloatAxisLambda) {
    QUOR_FIELDS(m_Position1, m_Position2, m_Axis, m_ResultType);
}

QUOR_REGISTER(FromToDirectionLambda) {
    // The reflected keys differ from the member names. The offset runs from `m_From` to `m_To`, so
    // swapping the two keys would reverse the direction.
    QUOR_FIELD(m_Position1).Key("m_From");
    QUOR_FIELD(m_Position2).Key("m_To");
}

QUOR_REGISTER(ConstantDirectionLambda) {
    QUOR_FIELDS(m_Direction);
}

QUOR_REGISTER(OffsetDirectionLambda) {
    QUOR_FIELDS(m_Offset, m_Direction);
}
