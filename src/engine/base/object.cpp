#include "engine/base/object.h"

#include <algorithm>
#include <vector>

#include "engine/base/exception.h"
#include "engine/base/ref.h"

namespace engine {

using detail::Lifetime;

namespace {

Lifetime* s_Live = nullptr;
/// Spent records are kept, so that an object on the stack costs no allocation.
Lifetime* s_Spare = nullptr;
int32_t s_LastInstanceId = 0;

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
    Lifetime* lifetime = TakeSpare();
    *lifetime = {.Target = object,
                 .Strong = 1,
                 .Weak = 1,
                 .InstanceId = ++s_LastInstanceId,
                 .Current = Lifetime::State::Alive,
                 .Next = s_Live};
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
    delete lifetime.Target;
}

} // namespace

void Lifetime::OnLastStrong() noexcept {
    // The destructor may make and drop references to its own object.
    Strong = 1;
    Release(*this);
    if (--Strong == 0 && --Weak == 0) OnLastWeak();
}

void Lifetime::OnLastWeak() noexcept {
    Next = std::exchange(s_Spare, this);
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
    if (m_Lifetime->Current == Lifetime::State::Alive) m_Lifetime->Current = Lifetime::State::Destroyed;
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
