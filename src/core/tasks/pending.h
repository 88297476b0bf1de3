#pragma once

#include <optional>

#include "engine/base/exception.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"

/// A value that a main-thread operation hands over later. A routine waits for it with `co_await pending`.
template <class T>
class Pending : public virtual Object {
public:
    static Ref<Pending> Done(T value) {
        auto pending = New<Pending>();
        pending->Complete(std::move(value));
        return pending;
    }

    bool IsDone() const { return m_Value.has_value(); }
    /// Throws while it is not done.
    const T& Value() const {
        if (!m_Value) throw engine::InvalidOperationException("The value is not there yet");
        return *m_Value;
    }
    /// A second completion throws.
    void Complete(T value) {
        if (m_Value) throw engine::InvalidOperationException("The value is there already");
        m_Value = std::move(value);
    }

private:
    std::optional<T> m_Value;
};
