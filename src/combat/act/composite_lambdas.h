/*
 * Builds value providers out of other providers, so that a graph can ask for a number, position,
 * direction or unit of some other unit, or for one worked out from two positions. A call enters
 * through `Evaluate` with params or `EvaluatePoling` with just a unit, and each composite hands
 * the same kind of call on to the providers that choose its unit or positions. `RequiresEvent` is
 * passed up in the same way, so an outer provider reports the needs of the ones it reads. Missing
 * parts end in the family's default value.
 */
#pragma once

#include "combat/act/lambda.h"

class MeUnitLambda : public PoleUnitLambda {
public:
    Ref<Unit> EvaluatePoling(const Ref<Unit>& unit) const override { return unit; }
};

/// The target that the params carry; polling gives none.
class TargetUnitLambda : public BaseUnitLambda {
public:
    Ref<Unit> Evaluate(const UnitParams& params) const override { return params.GetTarget(); }
};

// Gives the same unit as its base, with no check that it is a player.
class TargetPlayerLambda : public TargetUnitLambda {};

/// Polls an inner provider on the unit that `m_Unit` gives.
template <class Family>
class UnitBoundLambda : public Family {
public:
    using T = typename Family::ValueType;

    // Asks just the unit provider: the inner one is polled in either case, so an event would never
    // reach it.
    bool RequiresEvent() const override { return m_Unit && m_Unit->RequiresEvent(); }
    T Evaluate(const UnitParams& params) const override { return PollOn(m_Unit ? m_Unit->Evaluate(params) : nullptr); }
    T EvaluatePoling(const Ref<Unit>& unit) const override {
        return PollOn(m_Unit ? m_Unit->EvaluatePoling(unit) : nullptr);
    }

protected:
    /// Read at each visit: a plain pointer, so that a visit takes no reference on the inner provider.
    virtual const Family* Inner() const = 0;

    Ref<BaseUnitLambda> m_Unit;

private:
    // Both entry points end here. Without a unit or an inner provider the result is the family's
    // default, which is 0 for a number, null for a unit and forward for a position or direction.
    T PollOn(const Ref<Unit>& unit) const {
        const Family* inner = Inner();
        return unit && inner ? inner->EvaluatePoling(unit) : this->GetDefaultValue();
    }
};

class NestedFloatLambda : public UnitBoundLambda<BaseFloatLambda> {
    QUOR_TYPE(NestedFloatLambda);

    const BaseFloatLambda* Inner() const override { return m_Float.Get(); }

    Ref<PoleFloatLambda> m_Float;
};

class NestedUnitLambda : public UnitBoundLambda<BaseUnitLambda> {
    QUOR_TYPE(NestedUnitLambda);

public:
    // Replaces the polling of the base, so a nested unit is found by `Evaluate` alone. Where
    // another provider polls this one to choose its unit, it gets null and falls back to its own
    // default.
    Ref<Unit> EvaluatePoling(const Ref<Unit>& unit) const override { return GetDefaultValue(); }

private:
    const BaseUnitLambda* Inner() const override { return m_Nested.Get(); }

    Ref<PoleUnitLambda> m_Nested;
};

class UnitPositionLambda : public UnitBoundLambda<BasePositionLambda> {
    QUOR_TYPE(UnitPositionLambda);

    const BasePositionLambda* Inner() const override { return m_Position.Get(); }

    Ref<PolePositionLambda> m_Position;
};

class UnitDirectionLambda : public UnitBoundLambda<BaseDirectionLambda> {
    QUOR_TYPE(UnitDirectionLambda);

    const BaseDirectionLambda* Inner() const override { return m_Direction.Get(); }

    Ref<PoleDirectionLambda> m_Direction;
};

/// Works a value out from the way between two positions.
template <class Family>
class TwoPositionLambda : public Family {
public:
    using T = typename Family::ValueType;

    // One position that needs an event is enough to make the whole provider need it.
    bool RequiresEvent() const override {
        return (m_Position1 && m_Position1->RequiresEvent()) || (m_Position2 && m_Position2->RequiresEvent());
    }
    T Evaluate(const UnitParams& params) const override {
        if (!m_Position1 || !m_Position2) return this->GetDefaultValue();
        // Second minus first: positions (1, 0, 0) and (4, 0, 0) give (3, 0, 0). The sign matters
        // to the relative axis length and to the direction, but not to the plain distance.
        return FromOffset(m_Position2->Evaluate(params) - m_Position1->Evaluate(params));
    }
    T EvaluatePoling(const Ref<Unit>& unit) const override {
        if (!m_Position1 || !m_Position2) return this->GetDefaultValue();
        return FromOffset(m_Position2->EvaluatePoling(unit) - m_Position1->EvaluatePoling(unit));
    }

protected:
    // The one step that a derived class supplies. It is called only when both positions are set.
    virtual T FromOffset(Vector3 firstToSecond) const = 0;

    Ref<BasePositionLambda> m_Position1;
    Ref<BasePositionLambda> m_Position2;
};

class DistanceFloatLambda : public TwoPositionLambda<BaseFloatLambda> {
    QUOR_TYPE(DistanceFloatLambda);

public:
    enum class CheckType { XZ, XYZ };

private:
    float FromOffset(Vector3 offset) const override;

    CheckType m_CheckType = CheckType::XZ;
};

class DistanceFloatAxisLambda : public TwoPositionLambda<BaseFloatLambda> {
    QUOR_TYPE(DistanceFloatAxisLambda);

public:
    enum class Axis { XAxis, YAxis, ZAxis };
    enum class ResultType { Relative, Absolute };

private:
    float FromOffset(Vector3 offset) const override;

    Axis m_Axis = Axis::XAxis;
    ResultType m_ResultType = ResultType::Absolute;
};

class FromToDirectionLambda : public TwoPositionLambda<BaseDirectionLambda> {
    QUOR_TYPE(FromToDirectionLambda);

    Vector3 FromOffset(Vector3 offset) const override;
};

// Normalizes at each read, so the field may hold a vector of another length; the absolute angle
// test relies on directions of length 1.
class ConstantDirectionLambda : public PoleDirectionLambda {
    QUOR_TYPE(ConstantDirectionLambda);

public:
    Vector3 EvaluatePoling(const Ref<Unit>& unit) const override { return engine::Normalized(m_Direction); }

private:
    Vector3 m_Direction = engine::Axis::Forward;
};

/// Always the family's default.
class CurrentMoveDirection : public PoleDirectionLambda {};

/// Another direction, turned by Euler angles.
class OffsetDirectionLambda : public PoleDirectionLambda {
    QUOR_TYPE(OffsetDirectionLambda);

public:
    // The pole base assumes that no event is needed and its `Evaluate` goes straight to polling.
    // The inner direction may need one, so this and `Evaluate` are both overridden to let the
    // params through to it.
    bool RequiresEvent() const override { return m_Direction && m_Direction->RequiresEvent(); }
    Vector3 Evaluate(const UnitParams& params) const override;
    Vector3 EvaluatePoling(const Ref<Unit>& unit) const override;

private:
    Vector3 m_Offset;
    Ref<BaseDirectionLambda> m_Direction;
};
