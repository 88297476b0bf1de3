#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/base/exception.h"

namespace engine {

class JavaInstance;
class JavaValue;
using JavaArguments = std::vector<JavaValue>;

/// A missing class, method or field, a value of the wrong type, or a failure on the Java side.
class JavaException : public Exception {
public:
    using Exception::Exception;
};

/// The game's handle of a Java object or class. Unlike a `Ref` it may be copied and used on any thread.
class JavaObject {
public:
    JavaObject() = default;
    template <class T>
    JavaObject(std::shared_ptr<T> instance) : m_Instance(std::move(instance)) {}

    static JavaObject Create(const std::string& className, const JavaArguments& arguments);
    static JavaObject Create(const std::string& className);
    /// The handle whose methods and fields are the static ones of the class.
    static JavaObject Class(const std::string& className);
    static JavaObject CurrentActivity();

    /// `R` is `void` or anything that `JavaValue::As` gives.
    template <class R = void, class... Args>
    R Call(const std::string& method, const Args&... arguments) const;
    template <class R>
    R Get(const std::string& field) const;

    /// The other side of the handle; throws for a null one.
    JavaInstance& Instance() const;
    explicit operator bool() const { return m_Instance != nullptr; }
    bool operator==(const JavaObject&) const = default;

private:
    std::shared_ptr<JavaInstance> m_Instance;
};

/// What crosses the bridge: null, a primitive, a string, an array of bytes, strings or objects, or an object.
class JavaValue {
public:
    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(std::optional<std::string> text) {
        if (text) m_Value = std::move(*text);
    }
    JavaValue(const char* text) : m_Value(std::string(text)) {}
    JavaValue(std::string text) : m_Value(std::move(text)) {}
    JavaValue(bool value) : m_Value(value) {}
    JavaValue(int32_t value) : m_Value(value) {}
    JavaValue(int64_t value) : m_Value(value) {}
    JavaValue(float value) : m_Value(value) {}
    JavaValue(double value) : m_Value(value) {}
    JavaValue(std::vector<uint8_t> bytes) : m_Value(std::move(bytes)) {}
    JavaValue(std::vector<std::string> texts) : m_Value(std::move(texts)) {}
    JavaValue(std::vector<JavaObject> objects) : m_Value(std::move(objects)) {}
    JavaValue(JavaObject object) {
        if (object) m_Value = std::move(object);
    }

    bool IsNull() const { return m_Value.index() == 0; }

    /// `T` is one of the types that a value is made from. Null reads as an empty string, array, handle or optional;
    /// any other mismatch throws.
    template <class T>
    T As() const {
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return IsNull() ? T{} : T{As<std::string>()};
        } else {
            if (const T* value = std::get_if<T>(&m_Value)) return *value;
            if (IsNull() && !std::is_arithmetic_v<T>) return T{};
            throw JavaException("The Java value is not of the type asked for");
        }
    }

private:
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, std::vector<uint8_t>,
                 std::vector<std::string>, std::vector<JavaObject>, JavaObject>
        m_Value;
};

/// An object as the Java side sees it: named methods and fields. The in-process stand-ins of plug-ins are made of
/// these, and so are the game's callback proxies, which carry the name of the interface they implement. It is safe
/// on any thread; methods run on the caller's.
class JavaInstance {
public:
    using Method = std::function<JavaValue(const JavaArguments&)>;

    explicit JavaInstance(std::string className) : m_ClassName(std::move(className)) {}
    virtual ~JavaInstance() = default;

    const std::string& ClassName() const { return m_ClassName; }

    void Define(const std::string& name, Method method);
    /// Defines a method that returns nothing.
    void DefineVoid(const std::string& name, std::function<void(const JavaArguments&)> method);
    /// Defines a method that always returns `value`.
    void DefineGetter(const std::string& name, JavaValue value);
    JavaValue Invoke(const std::string& name, const JavaArguments& arguments) const;

    JavaValue Field(const std::string& name) const;
    void SetField(const std::string& name, JavaValue value);

private:
    const std::string m_ClassName;
    mutable std::mutex m_Mutex;
    std::map<std::string, Method> m_Methods;
    std::map<std::string, JavaValue> m_Fields;
};

/// What stands behind a class name. Either part may be absent.
struct JavaClassDefinition {
    std::function<JavaObject(const JavaArguments&)> Construct;
    JavaObject Statics;
};

/// Makes a class known to the bridge, in place of any earlier one of that name.
void DefineJavaClass(const std::string& className, JavaClassDefinition definition);

template <class R, class... Args>
R JavaObject::Call(const std::string& method, const Args&... arguments) const {
    const JavaValue result = Instance().Invoke(method, JavaArguments{JavaValue(arguments)...});
    if constexpr (!std::is_void_v<R>) return result.As<R>();
}

template <class R>
R JavaObject::Get(const std::string& field) const {
    return Instance().Field(field).As<R>();
}

} // namespace engine
