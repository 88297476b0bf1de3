#pragma once

#include "engine/base/registered.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/marks.h"
#include "engine/reflect/value.h"

/// Registers a class or struct. It goes in the source file, at global scope, and is followed by a block in which
/// `type` is the `TypeBuilder` and `Self` the class. Bases are found without being listed.
///
///     QUOR_REGISTER(Lantern) {
///         type.Mark(AutoDirector{});
///         QUOR_FIELDS(m_Light, m_Colour);
///         QUOR_FIELD(m_Radius).Key("radius").Mark(Min{0.0f});
///         QUOR_METHOD(Flicker).Mark(DebugMethod{});
///     }
#define QUOR_REGISTER(...)                                                                                    \
    template <>                                                                                               \
    struct QuorTypeDescription<__VA_ARGS__> {                                                                 \
        using Self = __VA_ARGS__;                                                                             \
        static void Describe([[maybe_unused]] ::engine::TypeBuilder& type);                                   \
        static void Run(::engine::TypeBuilder& type) {                                                        \
            QUOR_DESCRIBE_CONSTRUCTION();                                                                     \
            Describe(type);                                                                                   \
        }                                                                                                     \
    };                                                                                                        \
    static const ::engine::Registered<::engine::TypeRegistration> QUOR_JOIN(s_TypeRegistration, __COUNTER__){ \
        {#__VA_ARGS__, &typeid(__VA_ARGS__), &QuorTypeDescription<__VA_ARGS__>::Run}};                        \
    void QuorTypeDescription<__VA_ARGS__>::Describe([[maybe_unused]] ::engine::TypeBuilder& type)

/// The same for a class template, written in the public part of its body: `QUOR_TEMPLATE_TYPE(Range) { ... }`. An
/// instance is described when it is first used as a field or as the base of a registered class. If its own base is
/// such a template too, call `TypeOf<Base>()` in the block.
#define QUOR_TEMPLATE_TYPE(Template)                            \
    using DescribedTemplate = Template;                         \
    static void DescribeTemplate(::engine::TypeBuilder& type) { \
        using Self = Template;                                  \
        QUOR_DESCRIBE_CONSTRUCTION();                           \
        DescribeTemplateFields<Self>(type);                     \
    }                                                           \
    template <class Self>                                       \
    static void DescribeTemplateFields([[maybe_unused]] ::engine::TypeBuilder& type)

#define QUOR_FIELD(member) type.AddField(#member, offsetof(Self, member), &::engine::TypeOf<decltype(Self::member)>)
#define QUOR_FIELDS(...) QUOR_EXPAND(QUOR_EACH_FIELD(__VA_ARGS__)) static_assert(true)
#define QUOR_METHOD(function) type.AddMethod<&Self::function>(#function)

/// Registers an enumeration's names, at global scope in a source file: `QUOR_ENUM(Side, Left, Right);`
#define QUOR_ENUM(E, ...) QUOR_DESCRIBE_ENUM(E, false, __VA_ARGS__)
/// The same for an enumeration whose values combine.
#define QUOR_FLAG_ENUM(E, ...) QUOR_DESCRIBE_ENUM(E, true, __VA_ARGS__)

#define QUOR_DESCRIBE_ENUM(E, flags, ...)                                                                      \
    static const ::engine::Registered<::engine::TypeRegistration> QUOR_JOIN(s_TypeRegistration, __COUNTER__) { \
        {                                                                                                      \
            #E, &typeid(E), [](::engine::TypeBuilder& type) {                                                  \
                using QuorEnum = E;                                                                            \
                using enum QuorEnum;                                                                           \
                type.SetEnumerators<QuorEnum>(#__VA_ARGS__, {__VA_ARGS__}, flags);                             \
            }                                                                                                  \
        }                                                                                                      \
    }

// The lambda is written where the class's friend is, so that it may use a private constructor.
#define QUOR_DESCRIBE_CONSTRUCTION()                                                                   \
    type.SetConstruction<Self>([](auto* tag) -> decltype(new std::remove_pointer_t<decltype(tag)>()) { \
        using Made = std::remove_pointer_t<decltype(tag)>;                                             \
        if constexpr (::engine::detail::AllocatesItself<Made>)                                         \
            return new Made();                                                                         \
        else                                                                                           \
            return ::engine::detail::NewInline<Made>([](void* room) { return new (room) Made(); });    \
    })

#define QUOR_EACH_FIELD(member, ...) \
    QUOR_FIELD(member);              \
    __VA_OPT__(QUOR_EACH_FIELD_AGAIN QUOR_PARENTHESES(__VA_ARGS__))
#define QUOR_EACH_FIELD_AGAIN() QUOR_EACH_FIELD
#define QUOR_PARENTHESES ()
#define QUOR_EXPAND(...) QUOR_EXPAND_16(QUOR_EXPAND_16(QUOR_EXPAND_16(__VA_ARGS__)))
#define QUOR_EXPAND_16(...) QUOR_EXPAND_4(QUOR_EXPAND_4(QUOR_EXPAND_4(QUOR_EXPAND_4(__VA_ARGS__))))
#define QUOR_EXPAND_4(...) QUOR_EXPAND_1(QUOR_EXPAND_1(QUOR_EXPAND_1(QUOR_EXPAND_1(__VA_ARGS__))))
#define QUOR_EXPAND_1(...) __VA_ARGS__

namespace engine {

struct TypeRegistration {
    const char* Name;
    const std::type_info* Info;
    void (*Describe)(TypeBuilder&);
};

/// Fills in one type, inside its registration block. Other types may not be described yet at that time.
class TypeBuilder {
public:
    explicit TypeBuilder(Type& type);

    template <class M>
    TypeBuilder& Mark(M mark) {
        m_Type.AddMark(std::move(mark));
        return *this;
    }

    /// For a base class that has no pure function but is never made itself.
    TypeBuilder& Abstract();
    /// For a type whose C++ name is not the one that content and logs should use.
    TypeBuilder& Named(std::string_view name);

    /// Gives the type a JSON form of its own: `Json write(const T&)` and `T read(const Json&)`, which throws on bad
    /// input.
    template <class T, class Write, class Read>
    TypeBuilder& JsonForm(Write, Read) {
        m_Type.m_Operations.ToJson = [](const void* value) -> std::invoke_result_t<Write, const T&> {
            return Write{}(*static_cast<const T*>(value));
        };
        m_Type.m_Operations.FromJson = [](void* value, const Json& json) { *static_cast<T*>(value) = Read{}(json); };
        return *this;
    }

    /// Rewrites hand-written JSON into an object of the type's fields before it is read. It must pass the plain form
    /// through unchanged. Subclasses inherit it.
    TypeBuilder& Shorthand(Json (*expand)(const Json&));

    Field& AddField(std::string_view name, size_t offset, const Type& (*type)());

    template <auto Function>
    Method& AddMethod(std::string_view name) {
        return AddMethod<Function>(name, Function);
    }

    template <class T, class Make>
    void SetConstruction(Make) {
        m_Type.m_Abstract = std::is_abstract_v<T>;
        if constexpr (requires { typename T::DescribedTemplate; }) TypeOf<T>();
        if constexpr (!std::is_base_of_v<Object, T>) {
            detail::AddValueOperations<T>(m_Type.m_Operations);
        } else if constexpr (std::is_invocable_v<Make, T*>) {
            m_Type.m_Operations.Create = [] { return Ref<Object>::Adopt(Make{}(static_cast<T*>(nullptr))); };
        }
    }

    template <class E>
    void SetEnumerators(std::string_view names, std::initializer_list<E> values, bool flags) {
        TypeOf<E>();
        std::vector<int64_t> numbers;
        for (const E value : values) numbers.push_back(static_cast<int64_t>(value));
        SetEnumerators(names, numbers, flags);
    }

private:
    template <auto Function, class R, class C, class... Args>
    Method& AddMethod(std::string_view name, R (C::*)(Args...)) {
        return AddCall<Function, C, std::remove_cvref_t<Args>...>(name, std::index_sequence_for<Args...>{});
    }
    template <auto Function, class R, class C, class... Args>
    Method& AddMethod(std::string_view name, R (C::*)(Args...) const) {
        return AddCall<Function, C, std::remove_cvref_t<Args>...>(name, std::index_sequence_for<Args...>{});
    }
    template <auto Function, class R, class... Args>
    Method& AddMethod(std::string_view name, R (*)(Args...)) {
        return AddCall<Function, void, std::remove_cvref_t<Args>...>(name, std::index_sequence_for<Args...>{});
    }

    template <auto Function, class C, class... Args, size_t... Index>
    Method& AddCall(std::string_view name, std::index_sequence<Index...>) {
        const auto invoke = [](void* instance, const Value* arguments) {
            if constexpr (std::is_void_v<C>) {
                static_cast<void>(Function(arguments[Index].template As<Args>()...));
            } else {
                static_cast<void>((static_cast<C*>(instance)->*Function)(arguments[Index].template As<Args>()...));
            }
        };
        if constexpr (std::is_void_v<C>) {
            return AddCall(name, nullptr, {&TypeOf<Args>()...}, invoke);
        } else {
            return AddCall(name, &TypeOf<C>(), {&TypeOf<Args>()...}, invoke);
        }
    }

    Method& AddCall(std::string_view name, const Type* instanceType, std::vector<const Type*> parameters,
                    void (*invoke)(void*, const Value*));
    void SetEnumerators(std::string_view names, const std::vector<int64_t>& numbers, bool flags);

    Type& m_Type;
};

} // namespace engine
