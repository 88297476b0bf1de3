#pragma once

#include "engine/base/object.h"

/// The base of the four update phases that `Chrono` runs.
class IBaseUpdatable : public virtual Object {
public:
    /// Called by every registration, also a repeated one.
    virtual void OnRegistered() {}
    virtual void OnDeregistered() {}
    /// The least time between two calls, in seconds of the corrected wall clock; 0 or less means every pass. The
    /// `deltaTime` that a phase passes is that of the frame all the same.
    virtual double DeltaTime() const { return 0; }
};

/// Runs each frame, before the update phase.
class IEarlyUpdatable : public virtual IBaseUpdatable {
public:
    virtual void OnEarlyUpdate(double deltaTime) = 0;
};

/// Runs each frame.
class IUpdatable : public virtual IBaseUpdatable {
public:
    virtual void OnUpdate(double deltaTime) = 0;
};

/// Runs each frame, after all updates and routines.
class ILateUpdatable : public virtual IBaseUpdatable {
public:
    virtual void OnLateUpdate(double deltaTime) = 0;
};

/// Runs at each fixed step.
class IFixedUpdatable : public virtual IBaseUpdatable {
public:
    virtual void OnFixedUpdate(double deltaTime) = 0;
};
