#pragma once

#include <cstddef>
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
///
/// An object made by `New` or by its type lives in one block with its lifetime, right after it: every use of a
/// reference reads the state first, so the two share a cache line, and the block is freed when the last reference
/// goes. The fields that references read come last, next to the object.
struct Lifetime {
    enum class State : uint8_t { Alive, Destroyed, Released };

    Lifetime* Previous;
    Lifetime* Next;
    const std::type_info* CachedClass;
    const Type* CachedType;
    Object* Target;
    int32_t InstanceId;
    int32_t Strong;
    /// Weak references, and one more while any strong one is left.
    int32_t Weak;
    State Current;
    /// The object lives in this block, and is destroyed in place.
    bool Inline;
    /// How far the object was moved up its block, in steps of new's alignment, to start a line where it asks to.
    uint8_t Shift;

    void OnLastStrong() noexcept;
    void OnLastWeak() noexcept;
};

/// Where a class wants a line of memory to begin: at no offset of its own.
constexpr size_t NoLineStart = ~size_t{0};

/// Room for an object of that size with its lifetime in front; the first `Object` constructed in it takes that
/// lifetime. With a `lineStart`, that offset of the object (a multiple of new's alignment) begins a cache line.
void* ReserveInlineObject(size_t size, size_t lineStart = NoLineStart);
/// After the constructor in reserved room threw: frees the room unless the object's own lifetime already did.
void AbandonInlineObject(void* room) noexcept;

/// A class that recycles its own memory keeps doing so, with its lifetime apart.
template <class T>
concept AllocatesItself = requires { T::operator new(sizeof(T)); };

/// A class whose walks read a group of its fields together, more often than its head, may give the offset of that
/// group (`static constexpr size_t InlineLineStart()`): its block then places the group at the start of a line of
/// memory, so that a group of up to 64 bytes takes one line rather than two. Only for classes made by the thousand
/// and walked every frame, as it costs up to three steps of new's alignment in each block.
template <class T>
constexpr size_t InlineLineStartOf() {
    if constexpr (requires { T::InlineLineStart(); }) {
        return T::InlineLineStart();
    } else {
        return NoLineStart;
    }
}

/// Constructs a `T` in one block with its lifetime; `construct(void* room)` places it there.
template <class T, class Construct>
T* NewInline(Construct construct) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the block aligns no further than new does");
    constexpr size_t lineStart = InlineLineStartOf<T>();
    static_assert(lineStart == NoLineStart || lineStart % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0,
                  "a line starts at a multiple of new's alignment");
    void* room = ReserveInlineObject(sizeof(T), lineStart);
    try {
        return construct(room);
    } catch (...) {
        AbandonInlineObject(room);
        throw;
    }
}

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
