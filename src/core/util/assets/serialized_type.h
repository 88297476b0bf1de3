#pragma once

#include <string>

#include "engine/reflect/type.h"

/// A field that names a class. Content writes it as the class's name.
class SerializedType {
public:
    SerializedType() = default;
    SerializedType(const engine::Type* type);
    SerializedType(const engine::Type& type) : SerializedType(&type) {}
    explicit SerializedType(std::string name) : m_Type(std::move(name)) {}

    /// Null when the name is empty or names no type.
    const engine::Type* Value() const;
    operator const engine::Type*() const { return Value(); }
    const std::string& Name() const { return m_Type; }

private:
    std::string m_Type;
    mutable const engine::Type* m_Value = nullptr;
};
