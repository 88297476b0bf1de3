#pragma once

#include <optional>

#include "engine/reflect/register.h"

/// A field that refers to a component or asset which should implement some interface.
class SerializedInterface {
    QUOR_TYPE(SerializedInterface);

public:
    virtual ~SerializedInterface() = default;

    const Ref<Object>& Target() const { return m_Target; }
    virtual const engine::Type& GetInterfaceType() const = 0;
    explicit operator bool() const { return static_cast<bool>(m_Target); }

protected:
    /// Logs an error unless `GetInterfaceType` gives an interface.
    void CheckInterfaceType() const;

private:
    Ref<Object> m_Target;
};

template <class T>
class SerializedInterfaceT : public SerializedInterface {
public:
    QUOR_TEMPLATE_TYPE(SerializedInterfaceT) {}

    SerializedInterfaceT() { CheckInterfaceType(); }

    const engine::Type& GetInterfaceType() const override { return TypeOf<T>(); }

    /// Empty when the target does not implement `T`.
    Ref<T> AsInterface() const { return m_Override ? *m_Override : Cast<T>(Target()); }
    /// Leaves `Target` as it is.
    void SetAsInterface(Ref<T> value) { m_Override = std::move(value); }

private:
    std::optional<Ref<T>> m_Override;
};
