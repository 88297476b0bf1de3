#pragma once

#include "engine/base/ref.h"

class BaseTargetingBehaviour;
class CombatUnit;

/// A component of a unit that learns its unit when the unit registers. Hooks run from the last component of the
/// unit's hierarchy to the first.
class IInitializeUnit : public virtual Object {
public:
    virtual void OnInitializeUnit(CombatUnit& unit) = 0;
};

/// Called after every `IInitializeUnit` of the unit has run, in hierarchy order. A component that takes it takes
/// `IInitializeUnit` too.
class IPostInitUnit : public virtual Object {
public:
    virtual void OnPostInitializeUnit(CombatUnit& unit) = 0;
};

/// A targeting of its own that a unit consults beside its main one; the request of highest priority that has a
/// target decides what the unit targets.
class ITargetRequest : public virtual Object {
public:
    virtual int GetPriority() = 0;
    virtual Ref<BaseTargetingBehaviour> GetTargeting() = 0;
    /// Whether this request wants a target now.
    virtual bool RequestTarget() = 0;
};

/// A component of the hero that hears when she has been revived, after her new unit has initialised.
class IOnRevive : public virtual Object {
public:
    virtual void OnRevive() = 0;
};
