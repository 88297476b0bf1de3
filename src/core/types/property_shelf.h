#pragma once

#include <functional>
#include <typeinfo>
#include <unordered_map>

#include "engine/base/delegate.h"

/// One entry of a `PropertyShelf`: a getter and the type that it gives.
class ShelvedProperty {
public:
    /// `getter` writes into a value of `dataType`.
    ShelvedProperty(const std::type_info& dataType, std::function<void(void*)> getter)
        : m_DataType(&dataType), m_Getter(std::move(getter)) {}

    const engine::Type& GetDataType() const;
    /// Another type than the entry's and a failing getter are logged, and give false.
    bool TryGetValue(const std::type_info& dataType, void* data) const;

private:
    const std::type_info* m_DataType;
    std::function<void(void*)> m_Getter;
};

/// Typed values that one feature leaves under a key for another to pick up. There is one shelf per key type.
template <class TKey>
class PropertyShelf {
public:
    template <class TData>
    using GetDelegate = Delegate<TData()>;

    PropertyShelf() = delete;

    /// Replaces the key's entry, whatever its type was.
    template <class TData>
    static void Shelve(const TKey& key, GetDelegate<TData> getter) {
        const auto write = [getter](void* data) { *static_cast<TData*>(data) = getter(); };
        Properties().insert_or_assign(key, ShelvedProperty(typeid(TData), write));
    }
    template <class TData>
    static void Shelve(const TKey& key, TData property) {
        Shelve<TData>(key, GetDelegate<TData>([property] { return property; }));
    }
    static bool Unshelve(const TKey& key) { return Properties().erase(key) != 0; }

    template <class TData>
    static bool TryRetrieve(const TKey& key, TData& data) {
        data = TData{};
        const auto found = Properties().find(key);
        // A copy, because the getter may change the shelf.
        return found != Properties().end() && ShelvedProperty(found->second).TryGetValue(typeid(TData), &data);
    }
    template <class TData>
    static TData Retrieve(const TKey& key) {
        TData data{};
        TryRetrieve(key, data);
        return data;
    }

    /// Null when the key has no entry.
    static const engine::Type* GetDataType(const TKey& key) {
        const auto found = Properties().find(key);
        return found == Properties().end() ? nullptr : &found->second.GetDataType();
    }
    static bool TryGetDataType(const TKey& key, const engine::Type*& dataType) {
        dataType = GetDataType(key);
        return dataType != nullptr;
    }

private:
    static std::unordered_map<TKey, ShelvedProperty>& Properties() {
        static std::unordered_map<TKey, ShelvedProperty> s_Properties;
        return s_Properties;
    }
};
