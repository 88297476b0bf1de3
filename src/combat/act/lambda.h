#pragma once

#include "combat/act/unit_params.h"
#include "engine/base/math.h"
#include "engine/scene/asset.h"

// Value providers: shared assets that work out a value from act params, or by polling a unit. They keep no state and
// never fail; whatever is missing gives the family's default.

class LambdaBase : public engine::DataAsset {};

/// The dispatch that the number, unit, position and direction families share.
template <class T, class Base = LambdaBase>
class UnitValueLambda : public Base {
public:
    using ValueType = T;

    virtual T GetDefaultValue() const { return {}; }
    virtual bool RequiresEvent() const { return false; }
    virtual T Evaluate(const UnitParams& params) const {
        return RequiresEvent() ? EvaluateEvent(params) : EvaluatePoling(params.GetUnit());
    }
    virtual T EvaluateEvent(const UnitParams& params) const { return EvaluatePoling(params.GetUnit()); }
    virtual T EvaluatePoling(const Ref<Unit>& unit) const { return GetDefaultValue(); }
};

/// The base of a family's providers that poll the params' unit. They need no event, so a visit goes straight to the
/// poll; one that may yet need an event (as when it works on another provider's value) overrides `Evaluate` as well.
template <class Family>
class PoleLambda : public Family {
public:
    typename Family::ValueType Evaluate(const UnitParams& params) const override {
        return this->EvaluatePoling(params.GetUnit());
    }
};

/// The base of a family's providers that read params of one kind.
template <class Family>
class EventLambda : public Family {
public:
    bool RequiresEvent() const override { return true; }
};

class BaseFloatLambda : public UnitValueLambda<float, engine::DataAsset> {};
class PoleFloatLambda : public PoleLambda<BaseFloatLambda> {};
using EventFloatLambda = EventLambda<BaseFloatLambda>;

class BaseUnitLambda : public UnitValueLambda<Ref<Unit>> {};
class PoleUnitLambda : public PoleLambda<BaseUnitLambda> {};
using EventUnitLambda = EventLambda<BaseUnitLambda>;

class BasePositionLambda : public UnitValueLambda<Vector3> {
public:
    /// Not the origin.
    Vector3 GetDefaultValue() const override { return engine::Axis::Forward; }
};
class PolePositionLambda : public PoleLambda<BasePositionLambda> {};
using EventPositionLambda = EventLambda<BasePositionLambda>;

class BaseDirectionLambda : public UnitValueLambda<Vector3> {
public:
    Vector3 GetDefaultValue() const override { return engine::Axis::Forward; }
};
class PoleDirectionLambda : public PoleLambda<BaseDirectionLambda> {};
using EventDirectionLambda = EventLambda<BaseDirectionLambda>;

/// The family that gives a scene object. It polls params, not a unit.
class BaseGameObjectLambda : public LambdaBase {
public:
    virtual Ref<engine::SceneObject> GetDefaultValue() const { return nullptr; }
    virtual bool RequiresEvent() const { return false; }
    virtual Ref<engine::SceneObject> Evaluate(const GOParams& params) const {
        return RequiresEvent() ? EvaluateEvent(params) : EvaluatePoling(params);
    }
    virtual Ref<engine::SceneObject> EvaluateEvent(const GOParams& params) const { return EvaluatePoling(params); }
    virtual Ref<engine::SceneObject> EvaluatePoling(const GOParams& params) const { return GetDefaultValue(); }
};
class PoleGameObjectLambda : public BaseGameObjectLambda {};
using EventGameObjectLambda = EventLambda<BaseGameObjectLambda>;

/// A provider of any value from params of one kind.
template <class T, class TParams>
class LambdaGeneric : public LambdaBase {
public:
    virtual T GetDefaultValue() const { return {}; }
    T Evaluate(const ActParams& params) const {
        const auto* matching = dynamic_cast<const TParams*>(&params);
        return matching ? EvaluateInternal(*matching) : GetDefaultValue();
    }

protected:
    virtual T EvaluateInternal(const TParams& params) const { return GetDefaultValue(); }
};
