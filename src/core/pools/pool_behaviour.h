#pragma once

#include "engine/base/ref.h"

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

/// A pool behaviour that runs in the update phase while its instance is in use.
class IPoolUpdate : public virtual Object {
public:
    virtual void OnUpdate() = 0;
};

/// A pool behaviour that runs in the late phase while its instance is in use.
class IPoolLateUpdate : public virtual Object {
public:
    virtual void OnLateUpdate() = 0;
};
