#pragma once

#include "core/util/assets/so_cache_name.h"
#include "engine/reflect/register.h"

/// The base of data assets that a reference may leave empty.
class SOBase : public Core::SOCacheName {};

/// The base of data assets that a reference must name.
class SOBaseNonNull : public Core::SOCacheName {};

/// One tuned value that many assets and components share.
template <class T>
class SOValue : public SOBase {
public:
    QUOR_TEMPLATE_TYPE(SOValue) { QUOR_FIELDS(m_Value); }

    const T& Value() const { return m_Value; }

protected:
    T m_Value{};
};

class SOIntValue : public SOValue<int> {};
class SOFloatValue : public SOValue<float> {};

/// In content, a value reference may be written as just the asset's name, and an `SOValueRef` as just its number.
struct SOValueRefBase {
    static engine::Json ExpandShorthand(const engine::Json& json);
};

/// A value of its own, or that of a shared asset when it names one.
template <class TAsset, class T>
class SOValueRef : public SOValueRefBase {
public:
    QUOR_TEMPLATE_TYPE(SOValueRef) {
        type.Shorthand(&ExpandShorthand);
        QUOR_FIELDS(m_Reference, m_Value);
    }

    explicit SOValueRef(T defaultValue = {}) : m_Value(std::move(defaultValue)) {}

    T Value() const { return m_Reference ? m_Reference->Value() : m_Value; }

private:
    Ref<TAsset> m_Reference;
    T m_Value;
};

using SOInt = SOValueRef<SOIntValue, int>;
using SOFloat = SOValueRef<SOFloatValue, float>;

struct SOValueRefNonNullBase {};

/// A reference that is meant to name a value asset, with a fallback for when it does not.
template <class TAsset, class T>
class SOValueRefNonNull : public SOValueRefNonNullBase {
public:
    QUOR_TEMPLATE_TYPE(SOValueRefNonNull) {
        type.Shorthand(&SOValueRefBase::ExpandShorthand);
        QUOR_FIELDS(m_Reference);
    }

    SOValueRefNonNull() = default;
    explicit SOValueRefNonNull(Ref<TAsset> reference) : m_Reference(std::move(reference)) {}
    virtual ~SOValueRefNonNull() = default;

    bool IsNull() const { return !m_Reference; }
    T Value() const { return m_Reference ? m_Reference->Value() : NullValue(); }
    std::string Name() const { return m_Reference ? m_Reference->Name() : NullName(); }
    std::string ToString() const { return Name(); }
    bool operator==(const SOValueRefNonNull& other) const {
        return IsNull() ? other.IsNull() : m_Reference == other.m_Reference;
    }

protected:
    virtual T NullValue() const { return {}; }
    virtual std::string NullName() const { return "NULL"; }

private:
    Ref<TAsset> m_Reference;
};

/// A reference that is meant to name an asset whose identity is all that matters, such as a tag.
template <class TAsset>
class SOBaseValueRef : public SOValueRefNonNullBase {
public:
    QUOR_TEMPLATE_TYPE(SOBaseValueRef) {
        type.Shorthand(&SOValueRefBase::ExpandShorthand);
        QUOR_FIELDS(m_Reference);
    }

    SOBaseValueRef() = default;
    explicit SOBaseValueRef(Ref<TAsset> reference) : m_Reference(std::move(reference)) {}
    virtual ~SOBaseValueRef() = default;

    bool IsNull() const { return !m_Reference; }
    const Ref<TAsset>& Reference() const { return m_Reference; }
    std::string Name() const { return m_Reference ? m_Reference->Name() : NullName(); }
    std::string ToString() const { return Name(); }

protected:
    virtual std::string NullName() const { return "NULL"; }

private:
    Ref<TAsset> m_Reference;
};

struct SORefBase {};

/// A reference to a data asset that stands for one shared default instance while it is empty.
template <class T>
class SORef : public SORefBase {
public:
    QUOR_TEMPLATE_TYPE(SORef) {
        type.Shorthand(&SOValueRefBase::ExpandShorthand);
        QUOR_FIELDS(m_Reference);
    }

    SORef() = default;
    explicit SORef(Ref<T> reference) : m_Reference(std::move(reference)) {}
    virtual ~SORef() = default;

    const Ref<T>& Instance() const { return m_Reference ? m_Reference : DefaultInstance(); }
    std::string ToString() const { return Instance()->Name(); }
    bool operator==(const SORef& other) const {
        return m_Reference ? m_Reference == other.m_Reference : !other.m_Reference;
    }

protected:
    virtual void InitializeDefaultInstance(T&) const {}

private:
    const Ref<T>& DefaultInstance() const {
        static Ref<T> instance;
        if (!instance) {
            instance = New<T>();
            instance->SetName("None");
            InitializeDefaultInstance(*instance);
        }
        return instance;
    }

    Ref<T> m_Reference;
};
