#pragma once

#include "engine/reflect/type.h"

namespace engine {

/// A view of one value of any type, for code that works from the type table. It owns nothing. An operation that does
/// not fit the value's kind throws `InvalidCastException`.
class Value {
public:
    Value() = default;
    Value(const Type& type, void* data) : m_Type(&type), m_Data(data) {}

    /// An object is seen as its run-time class. The view does not keep constness.
    template <class T>
    static Value Of(const T& value) {
        if constexpr (std::is_base_of_v<Object, T>) {
            const Object& object = value;
            return {object.GetType(), const_cast<void*>(dynamic_cast<const void*>(&object))};
        } else {
            return {TypeOf<T>(), const_cast<T*>(&value)};
        }
    }

    explicit operator bool() const { return m_Data != nullptr; }
    const Type& GetType() const { return *m_Type; }
    void* Data() const { return m_Data; }

    /// The value as a `T` or one of its bases, or null.
    template <class T>
    T* TryAs() const {
        return m_Data ? static_cast<T*>(m_Type->Upcast(m_Data, TypeOf<T>())) : nullptr;
    }
    template <class T>
    T& As() const {
        return *static_cast<T*>(Require(TypeOf<T>()));
    }
    /// Like `As`, for a type known only at run time.
    void* Require(const Type& type) const;

    /// Copies a value of exactly the same type; references in it are shared.
    void Assign(const Value& from) const;

    /// Of an integer of any width, an enumeration or a flag.
    int64_t GetInteger() const;
    /// False, with nothing changed, when the number does not fit.
    bool TrySetInteger(int64_t number) const;
    /// Of a float, a double or an integer.
    double GetNumber() const;
    void SetNumber(double number) const;

    /// Of a reference. Setting a target of the wrong class throws.
    Ref<Object> GetTarget() const;
    void SetTarget(const Ref<Object>& target) const;

    /// Of a list, set or map; an optional counts as a list of at most one item.
    size_t Count() const;
    void Clear() const;
    void Resize(size_t count) const;
    Value Item(size_t index) const;
    /// Adds a default item to a list or optional, and gives it.
    Value Append() const;
    /// Adds a key to a set or map. For a map it gives the key's item.
    Value Insert(const Value& key) const;
    /// Walks a map, or a set with each key as its own item.
    void ForEach(const std::function<void(const Value& key, const Value& item)>& visit) const;

private:
    void RequireKind(bool fits, const char* wanted) const;

    const Type* m_Type = nullptr;
    void* m_Data = nullptr;
};

/// A default value of any type but an `Object` class, owned by this box and its copies.
class BoxedValue : public Value {
public:
    BoxedValue() = default;
    explicit BoxedValue(const Type& type);

    template <class T>
    static BoxedValue Of(const T& value) {
        BoxedValue box(TypeOf<T>());
        box.As<T>() = value;
        return box;
    }

private:
    std::shared_ptr<void> m_Storage;
};

} // namespace engine
