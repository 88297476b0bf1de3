#pragma once

#include "engine/base/ref.h"

namespace engine {
class Transform;
}

/// The pass in which a behaviour is initialised, reset and played.
enum class PoolOrder { First, Second, Third, Last };

/// A component of a pooled template that follows the life of its instance.
class IPoolBehaviour : public virtual Object {
public:
    /// Asked once, when the clone is made.
    virtual PoolOrder ExecutionOrder() const = 0;
    /// Once per clone, before its first `OnPlay`.
    virtual void OnInitialize() {}
    /// At each reuse, before `OnPlay`.
    virtual void OnReset() {}
    /// True keeps a stopping instance in use.
    virtual bool KeepAlive() { return false; }
    /// `owner` is what the spawn was given, and may be empty.
    virtual void OnPlay(const Ref<Object>& owner) {}
    /// `kill` means at once.
    virtual void OnStop(bool kill) {}
};

/// What a pool's walks read of a driver that keeps the state of its updates in a record of its own
/// (`IPoolUpdate::DriveState`), in place of asking the driver itself.
struct PoolDriveState {
    /// Set only while the driver is awake and not destroyed, and its `KeepAlive` answers true: a walk that finds it
    /// set knows that the instance is in use, and its object there, without asking anybody.
    bool Keeps = false;
    /// Set by the pool while the record of an instance in use reads it: the driver's state is not handed to another
    /// driver before that lets go, even once its own driver is gone.
    bool Watched = false;
};

/// A pool behaviour that runs in the update phase while its instance is in use.
class IPoolUpdate : public virtual Object {
public:
    virtual void OnUpdate() = 0;
    /// The record of a driver whose update reads the record and seldom the driver itself, so that its director's
    /// update walk (`PoolDirectorBase::StepDirect`) drives it from there; null for one that offers none, or that is
    /// not on `root`, the clone's own object. Asked once, as the clone is made, and only of a first driver that is also
    /// the instance's first behaviour. The record lasts as long as the driver, and is not handed to another one while
    /// the pool may still read it: while its object is there, and while it is `Watched`.
    virtual PoolDriveState* DriveState(const engine::Transform& root) { return nullptr; }
};

/// A pool behaviour that runs in the late phase while its instance is in use.
class IPoolLateUpdate : public virtual Object {
public:
    virtual void OnLateUpdate() = 0;
};
