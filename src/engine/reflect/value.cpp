/*
 * Reads and writes a value known only by its `Type` and a raw pointer. Most methods first pass the
 * operation they need to `RequireKind`, so a missing one throws instead of being called through
 * null, and then hand it the data pointer. They are const because they change the viewed value,
 * not the view. Apart from `Require`, which reports an empty view, they expect one that already
 * has a type and data.
 */
#include "engine/reflect/value.h"

#include "engine/base/containers.h"
#include "engine/base/exception.h"

namespace engine {

namespace {

/// Calls `visit` with a zero of the integer type that has the type's width and sign.
template <class Visit>
auto WithIntegerType(const Type& type, Visit visit) {
    // Only the type of the argument matters to `visit`. Eight-byte types use `int64_t` whatever
    // their sign, since callers carry numbers that way: an unsigned 2^64 - 1 reads as -1, and
    // writing -1 restores the same bits.
    const bool isSigned = type.Operations().Signed;
    switch (type.Operations().Size) {
        case 1: return isSigned ? visit(int8_t{}) : visit(uint8_t{});
        case 2: return isSigned ? visit(int16_t{}) : visit(uint16_t{});
        case 4: return isSigned ? visit(int32_t{}) : visit(uint32_t{});
        default: return visit(int64_t{});
    }
}

bool IsIntegral(const Type& type) {
    return type.Kind() == TypeKind::Integer || type.Kind() == TypeKind::Enum || type.Kind() == TypeKind::Bool;
}

} // namespace

void Value::RequireKind(bool fits, const char* wanted) const {
    // `wanted` ends the sentence, so it brings its own article.
    if (!fits) throw InvalidCastException(fmt::format("A {} is not {}", m_Type->FullName(), wanted));
}

void* Value::Require(const Type& type) const {
    if (!m_Data) throw NullReferenceException("An empty value was used as a " + type.FullName());
    // The result must be used in place of `m_Data`, because a base can lie at another address
    // within the object.
    void* data = m_Type->Upcast(m_Data, type);
    if (!data) throw InvalidCastException(fmt::format("A {} is not a {}", m_Type->FullName(), type.FullName()));
    return data;
}

void Value::Assign(const Value& from) const {
    RequireKind(m_Type->Operations().Assign, "registered and copyable");
    m_Type->Operations().Assign(m_Data, from.Require(*m_Type));
}

int64_t Value::GetInteger() const {
    RequireKind(IsIntegral(*m_Type), "an integer");
    return WithIntegerType(*m_Type, [&](auto number) {
        // Copying bytes avoids reading an enumeration or `bool` through a pointer to an unrelated
        // type. The cast then widens by sign: the byte 0xFF gives -1 as `int8_t` and 255 as
        // `uint8_t`.
        std::memcpy(&number, m_Data, sizeof number);
        return static_cast<int64_t>(number);
    });
}

bool Value::TrySetInteger(int64_t number) const {
    RequireKind(IsIntegral(*m_Type), "an integer");
    // The width alone would let 2 through, but a `bool` may hold only 0 or 1.
    if (m_Type->Kind() == TypeKind::Bool && number != 0 && number != 1) return false;
    return WithIntegerType(*m_Type, [&]<class T>(T) {
        // Compares by value, not by bits: 300 and -1 are both refused for a `uint8_t`, before
        // anything is written.
        if (!std::in_range<T>(number)) return false;
        const auto narrow = static_cast<T>(number);
        std::memcpy(m_Data, &narrow, sizeof narrow);
        return true;
    });
}

double Value::GetNumber() const {
    // Integers beyond 2^53 may be rounded here. Kinds that are neither float nor integer throw in
    // `GetInteger`.
    if (m_Type->Kind() != TypeKind::Float) return static_cast<double>(GetInteger());
    return m_Type->Operations().Size == sizeof(float) ? *static_cast<float*>(m_Data) : *static_cast<double*>(m_Data);
}

void Value::SetNumber(double number) const {
    // Unlike `GetNumber`, this does not accept integers.
    RequireKind(m_Type->Kind() == TypeKind::Float, "a float");
    if (m_Type->Operations().Size == sizeof(float)) {
        *static_cast<float*>(m_Data) = static_cast<float>(number);
    } else {
        *static_cast<double*>(m_Data) = number;
    }
}

Ref<Object> Value::GetTarget() const {
    RequireKind(m_Type->Operations().GetTarget, "a reference");
    return m_Type->Operations().GetTarget(m_Data);
}

void Value::SetTarget(const Ref<Object>& target) const {
    RequireKind(m_Type->Operations().SetTarget, "a reference");
    // A null target skips the check and clears the reference.
    if (target.Get() && !target->GetType().IsA(m_Type->Element())) {
        throw InvalidCastException(fmt::format("A {} is not a {}", target->TypeName(), m_Type->Element().Name()));
    }
    m_Type->Operations().SetTarget(m_Data, target.Get());
}

size_t Value::Count() const {
    RequireKind(m_Type->Operations().Count, "a container");
    return m_Type->Operations().Count(m_Data);
}

void Value::Clear() const {
    RequireKind(m_Type->Operations().Resize, "a container that can be emptied");
    m_Type->Operations().Resize(m_Data, 0);
}

void Value::Resize(size_t count) const {
    // Comes before the check so that a fixed-size list accepts its own length: an array of three
    // takes `Resize(3)` and throws on `Resize(4)`. It also keeps the value of a full optional.
    if (count == Count()) return;
    // Asking for `Item` too shuts out sets and maps, whose `Resize` only clears.
    RequireKind(m_Type->Operations().Resize && m_Type->Operations().Item, "a list that can change its length");
    m_Type->Operations().Resize(m_Data, count);
}

Value Value::Item(size_t index) const {
    RequireKind(m_Type->Operations().Item, "a list");
    if (index >= Count()) detail::ThrowIndexOutOfRange(static_cast<int64_t>(index), Count());
    return {m_Type->Element(), m_Type->Operations().Item(m_Data, index)};
}

Value Value::Append() const {
    Resize(Count() + 1);
    // Adding to a list may move its items, so views taken earlier must not be used after this.
    return Item(Count() - 1);
}

Value Value::Insert(const Value& key) const {
    RequireKind(m_Type->Operations().Insert, "a set or map");
    // For a set the data is null, so the result tests as false.
    return {m_Type->Element(), m_Type->Operations().Insert(m_Data, key.Require(m_Type->KeyType()))};
}

void Value::ForEach(const std::function<void(const Value&, const Value&)>& visit) const {
    RequireKind(m_Type->Operations().ForEach, "a set or map");
    m_Type->Operations().ForEach(m_Data, [&](const void* key, const void* item) {
        // The views drop constness, but a visitor must not change a key, as the container's order
        // or hashing depends on it.
        visit({m_Type->KeyType(), const_cast<void*>(key)}, {m_Type->Element(), const_cast<void*>(item)});
    });
}

BoxedValue::BoxedValue(const Type& type) {
    const auto& operations = type.Operations();
    if (!operations.New) throw InvalidOperationException("Cannot make a value of " + type.FullName());
    // `shared_ptr<void>` cannot delete by itself, so it takes the type's own `Delete`. Copies of
    // the box share this one value.
    m_Storage.reset(operations.New(), operations.Delete);
    // Sets only the base part, the view, to point into the storage; a plain `=` would pick the
    // operator of `BoxedValue`.
    Value::operator=({type, m_Storage.get()});
}

} // namespace engine
