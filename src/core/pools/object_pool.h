#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "core/util/kept_cast.h"
#include "engine/base/ref.h"

/// Keeps plain objects for reuse, each at most once.
class ObjectPoolBase {
public:
    int PooledCount() const { return static_cast<int>(m_Pooled.size()); }

protected:
    ObjectPoolBase() = default;

    /// Empty when none is waiting.
    Ref<Object> Take();
    void Put(Ref<Object> object);

private:
    std::vector<Ref<Object>> m_Pooled;
};

template <class T>
class ObjectPool : public ObjectPoolBase {
public:
    /// A waiting object, with its fields as it left them, or a new one.
    Ref<T> Request() {
        // Records are taken at every hit and shot: the pool holds only `T`s, whose place in the object a kept cast
        // finds without walking the class tree.
        const Ref<Object> taken = Take();
        if (T* waiting = Core::Util::KeptCast<T>(taken.Get())) return waiting;
        return New<T>();
    }
    void Return(const Ref<T>& object) { Put(object); }
};

/// A record that goes back to a pool when disposed.
class IPooledObject : public virtual Object {
public:
    /// Changes at every disposal.
    virtual int32_t PoolID() const = 0;
    virtual void Dispose() = 0;
};

/// The part of `PooledObject` that does not depend on the record's class.
class PooledObjectBase : public IPooledObject {
public:
    int32_t PoolID() const final { return m_ID; }
    virtual std::string ToString() const;

protected:
    /// Takes the id after `lastID`, which is never the invalid one.
    void RenewID(int32_t& lastID);
    /// Resets the record before it goes back.
    virtual void OnDispose() {}

private:
    int32_t m_ID = 0;
};

/// The base of a record class `T` that has a pool of its own.
template <class T>
class PooledObject : public PooledObjectBase {
public:
    void Dispose() final {
        OnDispose();
        Pool().Return(static_cast<T*>(this));
        RenewID(s_ID);
    }
    /// Ends this use as `Dispose` does, so that every handle to it turns invalid, but the record stays with the caller
    /// for its next use instead of going back to the pool.
    void Recycle() {
        OnDispose();
        RenewID(s_ID);
    }

protected:
    PooledObject() { RenewID(s_ID); }
    /// A copy of a record's fields never takes its id.
    PooledObject(const PooledObject&) : PooledObject() {}
    PooledObject& operator=(const PooledObject&) { return *this; }

    static Ref<T> Request() { return Pool().Request(); }

private:
    static ObjectPool<T>& Pool() {
        static ObjectPool<T> s_Pool;
        return s_Pool;
    }

    static inline int32_t s_ID = 0;
};

/// The part of `PooledHandle` that does not depend on the record's class.
class PooledHandleBase {
public:
    static constexpr int32_t INVALID_ID = 0;

    int32_t PoolID() const { return m_ID; }
    /// False when the handle is empty or its record has been disposed since.
    bool IsValid() const { return m_Instance && m_Instance->PoolID() == m_ID; }
    /// Empties the handle, and disposes the record unless that has happened already.
    void Dispose();

protected:
    PooledHandleBase() = default;
    PooledHandleBase(Ref<IPooledObject> instance, const std::type_info& type);

    /// Inline, because a record's fields are read through it.
    IPooledObject& RequireInstance(const std::type_info& type) const {
        if (m_Instance) return *m_Instance.Get();
        ThrowMissingInstance(type);
    }
    [[noreturn]] static void ThrowMissingInstance(const std::type_info& type);
    [[noreturn]] static void ThrowAssignedNull();

private:
    Ref<IPooledObject> m_Instance;
    int32_t m_ID = INVALID_ID;
};

/// Names one use of a pooled record.
template <class T>
class PooledHandle : public PooledHandleBase {
public:
    PooledHandle() = default;
    PooledHandle(const Ref<T>& instance) : PooledHandleBase(instance, typeid(T)) {}

    PooledHandle& operator=(const Ref<T>& instance) {
        if (!instance) ThrowAssignedNull();
        return *this = PooledHandle(instance);
    }

    /// The record, recycled or not; throws when the handle is empty.
    Ref<T> Instance() const { return operator->(); }
    operator Ref<T>() const { return Instance(); }
    T* operator->() const { return static_cast<T*>(&RequireInstance(typeid(T))); }
};
