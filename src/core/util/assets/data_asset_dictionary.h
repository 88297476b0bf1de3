#pragma once

#include <optional>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/reflect/register.h"
#include "engine/scene/asset.h"

namespace Core {

/// The base of every entry class.
struct DataAssetDictionaryForEditor {};

/// One authored entry of a `DataAssetAutoDictionary`. `DictKey` is the asset's class, `DictValue` any field type.
template <class DictKey, class DictValue>
struct DataAssetDictionary : DataAssetDictionaryForEditor {
    QUOR_TEMPLATE_TYPE(DataAssetDictionary) { QUOR_FIELDS(key, value); }

    Ref<DictKey> key;
    DictValue value{};
};

/// What every `DataAssetAutoDictionary` shares.
class AutoDictionaryForEditor {
protected:
    /// Named assets are the same key when they are `Equals`; others only when they are one object.
    struct SameKey {
        bool operator()(const Ref<engine::DataAsset>& a, const Ref<engine::DataAsset>& b) const;
    };
    struct KeyHash {
        size_t operator()(const Ref<engine::DataAsset>& key) const;
    };

    /// In the authoring tool the entries may change at any time.
    static bool MayKeepTable();
    static void ReportNullKey();
    static void ReportDuplicateKey(const engine::DataAsset& key);
    [[noreturn]] static void ThrowMissingKey(const Ref<engine::DataAsset>& key);
    static engine::Json ExpandList(const engine::Json& json);
};

/// A table from data assets to values, held by value and written in content as a list of `{key, value}`. Of equal keys
/// the first counts. Register a subclass, and its `ParentClass` of entries, with empty `QUOR_REGISTER` blocks.
template <class ParentClass, class DictKey, class DictValue>
class DataAssetAutoDictionary : public AutoDictionaryForEditor {
    static_assert(std::is_base_of_v<DataAssetDictionary<DictKey, DictValue>, ParentClass>);

public:
    QUOR_TEMPLATE_TYPE(DataAssetAutoDictionary) {
        QUOR_FIELDS(serializedList);
        type.Shorthand(&ExpandList);
    }

    /// Builds the table from the entries, unless that is done; every look-up calls it.
    void Init() const {
        if (m_Dict && MayKeepTable()) return;
        m_Dict.emplace();
        for (const ParentClass& entry : serializedList) {
            if (!entry.key) {
                ReportNullKey();
            } else if (!m_Dict->try_emplace(entry.key, entry.value).second) {
                ReportDuplicateKey(*entry.key);
            }
        }
    }

    /// Call it after changing `serializedList`.
    void Dirty() { m_Dict.reset(); }

    /// Throws `KeyNotFoundException`.
    DictValue Get(const Ref<DictKey>& key) const {
        DictValue value{};
        if (!TryGet(key, value)) ThrowMissingKey(key);
        return value;
    }

    bool TryGet(const Ref<DictKey>& key, DictValue& value) const {
        Init();
        const auto found = m_Dict->find(key);
        value = found == m_Dict->end() ? DictValue{} : found->second;
        return found != m_Dict->end();
    }

    /// Writes into the entries. An empty key is ignored.
    void Set(const Ref<DictKey>& key, DictValue value) {
        if (!key) return;
        Dirty();
        for (ParentClass& entry : serializedList) {
            if (!entry.key || !SameKey()(entry.key, key)) continue;
            entry.value = std::move(value);
            return;
        }
        ParentClass added;
        added.key = key;
        added.value = std::move(value);
        serializedList.push_back(std::move(added));
    }

    /// The pairs, in authored order. Look nothing up while walking them.
    auto begin() const {
        Init();
        return m_Dict->cbegin();
    }
    auto end() const {
        if (!m_Dict) Init();
        return m_Dict->cend();
    }

    std::vector<ParentClass> serializedList;

private:
    mutable std::optional<tsl::ordered_map<Ref<DictKey>, DictValue, KeyHash, SameKey>> m_Dict;
};

} // namespace Core
