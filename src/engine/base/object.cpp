#include "engine/base/object.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/base/destroyed_count.h"
#include "engine/base/exception.h"
#include "engine/base/ref.h"

namespace engine {

using detail::Lifetime;

namespace {

Lifetime* s_Live = nullptr;
/// Spent records of objects made on their own are kept, so that an object on the stack costs no allocation.
Lifetime* s_Spare = nullptr;
int32_t s_LastInstanceId = 0;

/// Room that `ReserveInlineObject` gave, until an object constructed in it takes its lifetime. Making one object's
/// arguments may make others, so the rooms nest; only the innermost can be taken.
struct InlineRoom {
    Lifetime* Block;
    /// How far the object was moved up its block, in steps of new's alignment.
    uint8_t Shift;
    const char* Begin;
    const char* End;
};
constexpr size_t DeepestNesting = 32;
InlineRoom s_Reserved[DeepestNesting];
size_t s_ReservedCount = 0;

// The object follows its lifetime at the first offset that new's alignment allows, so that the state every reference
// reads lies just before the object's first bytes. (Blocks aligned to cache lines measured slower: they spread the
// objects further apart.)
constexpr size_t InlineObjectOffset = (sizeof(Lifetime) + __STDCPP_DEFAULT_NEW_ALIGNMENT__ - 1) /
                                      __STDCPP_DEFAULT_NEW_ALIGNMENT__ * __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr size_t InlineLifetimeOffset = InlineObjectOffset - sizeof(Lifetime);
constexpr size_t LineSize = 64;
// An object that asks for a line to start at one of its offsets is moved up its block by up to this much; the
// lifetime moves with it, so that it still lies just before the object.
constexpr size_t MostShift = LineSize - __STDCPP_DEFAULT_NEW_ALIGNMENT__;

char* BlockOf(Lifetime* lifetime, uint8_t shift) {
    return reinterpret_cast<char*>(lifetime) - InlineLifetimeOffset - size_t{shift} * __STDCPP_DEFAULT_NEW_ALIGNMENT__;
}

/// The reserved block when `object` lies in its room: a member or a base made later starts a lifetime of its own.
const InlineRoom* ClaimReserved(const Object* object) {
    if (s_ReservedCount == 0) return nullptr;
    const auto* at = reinterpret_cast<const char*>(object);
    const InlineRoom& room = s_Reserved[s_ReservedCount - 1];
    if (at < room.Begin || at >= room.End) return nullptr;
    --s_ReservedCount;
    return &room;
}

/// Records are never freed, so they are made in blocks that grow with the program: once a fight has made its most
/// objects at a time, a new object allocates no record.
Lifetime* TakeSpare() {
    static size_t s_BlockSize = 64;
    if (!s_Spare) {
        auto* block = new Lifetime[s_BlockSize]();
        for (size_t i = 0; i + 1 < s_BlockSize; ++i) block[i].Next = &block[i + 1];
        s_Spare = block;
        s_BlockSize = std::min<size_t>(s_BlockSize * 2, 16384);
    }
    return std::exchange(s_Spare, s_Spare->Next);
}

Lifetime* BeginLifetime(Object* object) {
    const InlineRoom* room = ClaimReserved(object);
    const bool inside = room != nullptr;
    Lifetime* lifetime = inside ? room->Block : TakeSpare();
    *lifetime = {.Next = s_Live,
                 .Target = object,
                 .InstanceId = ++s_LastInstanceId,
                 .Strong = 1,
                 .Weak = 1,
                 .Current = Lifetime::State::Alive,
                 .Inline = inside,
                 .Shift = inside ? room->Shift : uint8_t{0}};
    if (s_Live) s_Live->Previous = lifetime;
    return s_Live = lifetime;
}

void EndLifetime(Lifetime& lifetime) {
    lifetime.Current = Lifetime::State::Released;
    (lifetime.Previous ? lifetime.Previous->Next : s_Live) = lifetime.Next;
    if (lifetime.Next) lifetime.Next->Previous = lifetime.Previous;
}

/// The caller holds a strong count.
void Release(Lifetime& lifetime) {
    if (lifetime.Current == Lifetime::State::Released) return;
    EndLifetime(lifetime);
    if (lifetime.Inline) {
        lifetime.Target->~Object();
    } else {
        delete lifetime.Target;
    }
}

} // namespace

void Lifetime::OnLastStrong() noexcept {
    // The destructor may make and drop references to its own object.
    Strong = 1;
    Release(*this);
    if (--Strong == 0 && --Weak == 0) OnLastWeak();
}

void Lifetime::OnLastWeak() noexcept {
    if (Inline) {
        ::operator delete(BlockOf(this, Shift));
    } else {
        Next = std::exchange(s_Spare, this);
    }
}

void* detail::ReserveInlineObject(size_t size, size_t lineStart) {
    if (s_ReservedCount == DeepestNesting) throw InvalidOperationException("Objects are made too deeply nested");
    const bool aligns = lineStart != NoLineStart;
    auto* block = static_cast<char*>(::operator new(InlineObjectOffset + size + (aligns ? MostShift : 0)));
    size_t shift = 0;
    if (aligns) {
        const auto at = reinterpret_cast<uintptr_t>(block) + InlineObjectOffset + lineStart;
        shift = (LineSize - at % LineSize) % LineSize;
    }
    char* object = block + InlineObjectOffset + shift;
    s_Reserved[s_ReservedCount++] = {reinterpret_cast<Lifetime*>(object - sizeof(Lifetime)),
                                     static_cast<uint8_t>(shift / __STDCPP_DEFAULT_NEW_ALIGNMENT__), object,
                                     object + size};
    return object;
}

void detail::AbandonInlineObject(void* room) noexcept {
    if (s_ReservedCount == 0 || s_Reserved[s_ReservedCount - 1].Begin != room) return;
    const InlineRoom& reserved = s_Reserved[--s_ReservedCount];
    ::operator delete(BlockOf(reserved.Block, reserved.Shift));
}

void detail::ThrowUnusableReference(const Lifetime* lifetime) {
    throw NullReferenceException(lifetime ? "A reference was used after its object was released"
                                          : "An empty reference was used");
}

Object::Object() : m_Lifetime(BeginLifetime(this)) {}

Object::~Object() {
    if (m_Lifetime->Current == Lifetime::State::Released) return;
    // A local, a member, or an object whose constructor threw: it still holds the count that it started with.
    EndLifetime(*m_Lifetime);
    if (--m_Lifetime->Strong == 0) m_Lifetime->OnLastStrong();
}

void Object::MarkDestroyed() {
    if (m_Lifetime->Current != Lifetime::State::Alive) return;
    m_Lifetime->Current = Lifetime::State::Destroyed;
    ++detail::s_DestroyedCount;
}

void ReleaseDestroyedObjects() {
    std::vector<std::pair<Ref<Object>, Lifetime*>> destroyed;
    for (Lifetime* lifetime = s_Live; lifetime; lifetime = lifetime->Next) {
        if (lifetime->Current == Lifetime::State::Destroyed) destroyed.emplace_back(lifetime->Target, lifetime);
    }
    for (const auto& [keep, lifetime] : destroyed) Release(*lifetime);
}

std::map<std::string, int> CountLiveObjects() {
    std::map<std::string, int> counts;
    for (Lifetime* lifetime = s_Live; lifetime; lifetime = lifetime->Next) ++counts[lifetime->Target->TypeName()];
    return counts;
}

} // namespace engine
