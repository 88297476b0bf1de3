#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>

template <class T>
struct QuorTypeDescription;

/// Lets the class's `QUOR_REGISTER` block reach its private fields and constructor.
#define QUOR_TYPE(...) friend struct ::QuorTypeDescription<__VA_ARGS__>

namespace engine {

class Object;
class Type;

namespace detail {

/// The counts and state of one object. It outlasts the object for as long as anything refers to it.
struct Lifetime {
    enum class State : uint8_t { Alive, Destroyed, Released };

    Object* Target;
    int32_t Strong;
    /// Weak references, and one more while any strong one is left.
    int32_t Weak;
    int32_t InstanceId;
    State Current;
    const std::type_info* CachedClass;
    const Type* CachedType;
    Lifetime* Previous;
    Lifetime* Next;

    void OnLastStrong() noexcept;
    void OnLastWeak() noexcept;
};

} // namespace detail

/// The root of every class with identity. Derive from it virtually, and make instances with `New`.
///
/// An object may also be a local or a member: references to it throw once it is gone. Objects and references
/// belong to the main thread.
class Object {
public:
    Object();
    /// A copy is a new identity.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    /// The run-time class, registered or not.
    const Type& GetType() const;
    /// The simple name of the run-time class.
    const std::string& TypeName() const;
    /// Never reused, and never 0.
    int32_t InstanceId() const { return m_Lifetime->InstanceId; }
    bool IsDestroyed() const { return m_Lifetime->Current != detail::Lifetime::State::Alive; }

    detail::Lifetime* GetLifetime() const { return m_Lifetime; }

protected:
    /// From now on references to this object test false. Its fields stay readable until the next release step.
    void MarkDestroyed();

private:
    detail::Lifetime* m_Lifetime;
};

/// Runs the destructors of all destroyed objects, whatever still refers to them. Call it only between frames.
void ReleaseDestroyedObjects();

/// The objects whose destructors have not run, counted by class name.
std::map<std::string, int> CountLiveObjects();

} // namespace engine

using engine::Object;
