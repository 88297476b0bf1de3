#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

class Json;
class Type;
class Value;

template <class T>
const Type& TypeOf();

enum class TypeKind { Bool, Integer, Float, Text, Enum, Struct, Class, Reference, Optional, List, Set, Map };

/// Something that carries marks. A mark is any copyable struct; asking for one also finds marks derived from it.
class Marked {
public:
    template <class M>
    const M* FindMark() const {
        return static_cast<const M*>(FindMark(TypeOf<M>()));
    }
    template <class M>
    bool HasMark() const {
        return FindMark<M>() != nullptr;
    }
    template <class M>
    std::vector<const M*> FindMarks() const {
        std::vector<const M*> marks;
        for (size_t i = 0; const void* mark = FindMark(TypeOf<M>(), i); ++i) {
            marks.push_back(static_cast<const M*>(mark));
        }
        return marks;
    }
    /// The mark of that kind after skipping `skip` of them, or null.
    const void* FindMark(const Type& kind, size_t skip = 0) const;

    template <class M>
    void AddMark(M mark) {
        AddMark(TypeOf<M>(), new M(std::move(mark)));
    }

private:
    /// Marks live as long as the program.
    void AddMark(const Type& kind, void* mark) { m_Marks.emplace_back(&kind, mark); }

    std::vector<std::pair<const Type*, void*>> m_Marks;
};

/// One registered data member.
class Field : public Marked {
public:
    const std::string& Name() const { return m_Name; }
    /// Its name in JSON: the member's name, unless the registration gives another.
    const std::string& JsonKey() const { return m_Key; }
    const Type& GetType() const { return m_Type(); }
    const Type& DeclaringType() const { return *m_Owner; }
    /// This field of an instance of the declaring class or a subclass.
    Value Of(const Value& instance) const;

    Field& Key(std::string_view key);
    template <class M>
    Field& Mark(M mark) {
        AddMark(std::move(mark));
        return *this;
    }

private:
    friend class TypeBuilder;

    std::string m_Name;
    std::string m_Key;
    size_t m_Offset = 0;
    const Type& (*m_Type)() = nullptr;
    const Type* m_Owner = nullptr;
};

/// One registered function of a class, usually found by its marks.
class Method : public Marked {
public:
    const std::string& Name() const { return m_Name; }
    bool IsStatic() const { return m_Static; }
    const std::vector<const Type*>& Parameters() const { return m_Parameters; }
    const Type& DeclaringType() const { return *m_Owner; }
    /// Arguments must have exactly the parameters' types. A static method takes an empty instance. Results are dropped.
    void Invoke(const Value& instance, std::span<const Value> arguments = {}) const;

    template <class M>
    Method& Mark(M mark) {
        AddMark(std::move(mark));
        return *this;
    }

private:
    friend class TypeBuilder;

    std::string m_Name;
    bool m_Static = false;
    std::vector<const Type*> m_Parameters;
    void (*m_Invoke)(void* instance, const Value* arguments) = nullptr;
    const Type* m_Owner = nullptr;
};

struct Enumerator {
    std::string Name;
    int64_t Number;
};

namespace detail {

/// All that is compiled for each type; the operations that do not apply to its kind are null.
struct TypeOperations {
    using Visitor = std::function<void(const void* key, const void* item)>;

    size_t Size = 0;
    bool Signed = false;
    bool Weak = false;
    const Type& (*Element)() = nullptr;
    const Type& (*Key)() = nullptr;

    Ref<Object> (*Create)() = nullptr;
    void* (*New)() = nullptr;
    void (*Delete)(void*) = nullptr;
    void (*Assign)(void* to, const void* from) = nullptr;

    Object* (*GetTarget)(const void*) = nullptr;
    void (*SetTarget)(void*, Object*) = nullptr;

    size_t (*Count)(const void*) = nullptr;
    void (*Resize)(void*, size_t) = nullptr;
    void* (*Item)(void*, size_t) = nullptr;
    void* (*Insert)(void*, const void* key) = nullptr;
    void (*ForEach)(const void*, const Visitor&) = nullptr;

    Json (*ToJson)(const void*) = nullptr;
    void (*FromJson)(void*, const Json&) = nullptr;
    Json (*Expand)(const Json&) = nullptr;
};

} // namespace detail

/// What the program knows of one C++ type. Names and bases come from the compiler, so every class has them; fields,
/// marks and the factory come from `QUOR_REGISTER`. Types are compared by address and never go away.
class Type : public Marked {
public:
    /// Without namespace, enclosing class or template arguments.
    const std::string& Name() const { return m_Name; }
    /// With them, as in "RPC.Command".
    const std::string& FullName() const { return m_FullName; }
    TypeKind Kind() const { return m_Kind; }
    bool IsRegistered() const { return m_Registered; }

    bool operator==(const Type& other) const { return this == &other; }

    /// Direct bases, interfaces included, in declaration order.
    const std::vector<const Type*>& Bases() const { return m_Bases; }
    /// True for the type itself and all that it derives from or implements.
    bool IsA(const Type& other) const;
    template <class T>
    bool IsA() const {
        return IsA(TypeOf<T>());
    }
    /// A class that has pure functions, is registered as abstract, or is not registered at all.
    bool IsAbstract() const { return m_Abstract; }
    /// An abstract class with a name like `IDirector`.
    bool IsInterface() const;

    /// True for a registered concrete `Object` class with a default constructor.
    bool CanCreate() const { return m_Operations.Create && !m_Abstract; }
    /// Throws `InvalidOperationException` when it cannot.
    Ref<Object> Create() const;

    /// Inherited fields first.
    const std::vector<const Field*>& Fields() const;
    /// By member name; a subclass's field hides a base's.
    const Field* FindField(std::string_view name) const;
    /// Inherited methods first.
    std::vector<const Method*> Methods() const;

    /// Like `FindMark`, but also looks at the bases, nearest first.
    template <class M>
    const M* FindInheritedMark() const {
        return static_cast<const M*>(FindInheritedMark(TypeOf<M>()));
    }
    const void* FindInheritedMark(const Type& kind) const;

    /// The item of a list, set, optional or map, or the target of a reference.
    const Type& Element() const;
    const Type& KeyType() const;

    const std::vector<Enumerator>& Enumerators() const { return m_Enumerators; }
    bool IsFlags() const { return m_Flags; }

    /// The address of the `base` part of an instance of this type, or null when it has none.
    void* Upcast(void* instance, const Type& base) const;
    const detail::TypeOperations& Operations() const { return m_Operations; }

private:
    friend class TypeBuilder;
    friend class TypeTable;

    std::string m_Name;
    std::string m_FullName;
    const std::type_info* m_Info = nullptr;
    TypeKind m_Kind = TypeKind::Struct;
    bool m_Registered = false;
    bool m_Abstract = true;
    bool m_Flags = false;
    std::vector<const Type*> m_Bases;
    std::vector<const Type*> m_Ancestors;
    std::vector<std::unique_ptr<Field>> m_OwnFields;
    std::vector<std::unique_ptr<Method>> m_OwnMethods;
    mutable std::optional<std::vector<const Field*>> m_Fields;
    std::vector<Enumerator> m_Enumerators;
    detail::TypeOperations m_Operations;
};

/// The program's types. Any thread may use it; the first use builds it.
class TypeTable {
public:
    /// The registered types, sorted by full name.
    static const std::vector<const Type*>& All();
    /// By full name, or else the first with that simple name; null when there is none.
    static const Type* Find(std::string_view name);
    /// The same among the types that are a `base`.
    static const Type* Find(std::string_view name, const Type& base);

    static Type& Of(const std::type_info& info);
    /// The first call for a type that is no class or struct tells what it is.
    static Type& Of(const std::type_info& info, TypeKind kind, const detail::TypeOperations& operations);

private:
    static void Build();
};

} // namespace engine

#include "engine/reflect/type_of.h"

using engine::TypeOf;
