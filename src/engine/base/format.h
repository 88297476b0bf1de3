#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

// The one formatter, the same in every locale.
//
// Numbers take the forms D, X, F, N, P, E, G and R with an optional precision, or a picture such as "00" or "#,0.##".
// With no form a float prints the shortest text that reads back equal. Flags print "True" and "False", enumerations
// their name, vectors "(1.00, 2.00)", an empty optional or reference nothing, and any other type through its
// `ToString(form)` or `ToString()` member.
namespace engine {

/// The registered name of an enumeration's value, or its number.
std::string EnumName(const std::type_info& type, int64_t value);

/// The separators that number forms print.
struct NumberStyle {
    std::string_view GroupSeparator = ",";
    std::string_view DecimalSeparator = ".";
};

/// A view of one value to print. It must not outlive that value.
class FormatArg {
public:
    template <class T>
    FormatArg(const T& value) {
        Set(value);
    }

    void AppendTo(std::string& text, std::string_view form = {}, const NumberStyle& style = {}) const;

private:
    enum class Kind : uint8_t { Text, Signed, Unsigned, Single, Double, Enum, Custom };

    template <class T>
    void Set(const T& value) {
        if constexpr (std::is_null_pointer_v<T>) {
            m_Text = {};
        } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
            if (value) m_Text = value;
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            m_Text = value;
        } else if constexpr (std::is_same_v<T, bool>) {
            m_Text = value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            m_Text = {&value, 1};
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            m_Kind = std::is_enum_v<T> ? Kind::Enum : std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned;
            m_Integer = static_cast<int64_t>(value);
            m_Size = sizeof(T);
            if constexpr (std::is_enum_v<T>) m_Object = &typeid(T);
        } else if constexpr (std::is_floating_point_v<T>) {
            m_Kind = std::is_same_v<T, float> ? Kind::Single : Kind::Double;
            m_Real = static_cast<double>(value);
        } else if constexpr (requires { value.ToString(std::string_view()); }) {
            SetCustom(value, [](const void* p, std::string_view form) -> std::string {
                return static_cast<const T*>(p)->ToString(form);
            });
        } else if constexpr (requires { value.ToString(); }) {
            SetCustom(value, [](const void* p, std::string_view) -> std::string {
                return static_cast<const T*>(p)->ToString();
            });
        } else if constexpr (requires { value.x, T::length(); }) {
            SetCustom(value, [](const void* p, std::string_view form) {
                double items[4] = {};
                for (int i = 0; i < T::length(); ++i) items[i] = (*static_cast<const T*>(p))[i];
                return PrintVector(items, T::length(), std::is_integral_v<decltype(T::x)>, form);
            });
        } else if constexpr (requires { *value; }) {
            if (value) Set(*value);
        } else if constexpr (requires { value.Name(); }) {
            SetCustom(value,
                      [](const void* p, std::string_view) { return std::string(static_cast<const T*>(p)->Name()); });
        } else {
            m_Text = value.TypeName();
        }
    }

    using Printer = std::string (*)(const void*, std::string_view);

    template <class T>
    void SetCustom(const T& value, Printer print) {
        m_Kind = Kind::Custom;
        m_Object = &value;
        m_Print = print;
    }

    static std::string PrintVector(const double* items, int count, bool integral, std::string_view form);

    Kind m_Kind = Kind::Text;
    uint8_t m_Size = 0;
    std::string_view m_Text;
    int64_t m_Integer = 0;
    double m_Real = 0;
    const void* m_Object = nullptr;
    Printer m_Print = nullptr;
};

/// `Format` with arguments that are only known at run time.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);
std::string ConcatList(std::initializer_list<FormatArg> pieces);

/// Fills each "{index[,width][:form]}"; "{{" and "}}" are braces. Throws `FormatException` for a malformed format or
/// an index with no argument. Spare arguments are ignored.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::initializer_list<FormatArg> list{FormatArg(args)...};
    return FormatList(format, {list.begin(), list.size()});
}

template <class... Args>
std::string Concat(const Args&... pieces) {
    return ConcatList({FormatArg(pieces)...});
}

std::string ToString(const FormatArg& value, std::string_view form = {}, const NumberStyle& style = {});

} // namespace engine

using engine::Concat;
using engine::Format;
