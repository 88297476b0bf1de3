#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/pools/struct_enumerable.h"
#include "core/util/assets/so_cache_name.h"
#include "engine/reflect/register.h"

namespace Core {

/// What every `SOSet` shares: membership by name hash. An empty entry or item is never a member.
class SOSetBase {
public:
    virtual ~SOSetBase() = default;

    /// Empty entries count too.
    virtual int Count() const = 0;
    /// Indexes the entries, unless that is done; every query calls it.
    void Initialize() const;
    /// As in "SOHitProperties(a, b, )".
    virtual std::string ToString() const;
    /// Whether a member has the name whose `SOCacheName::NameHash` this is: for a caller that keeps only the hash.
    bool HasNameHash(int32_t hash) const;
    /// Writes the name hashes of the members into `hashes`, as many as fit, and answers how many there are.
    size_t NameHashes(std::span<int32_t> hashes) const;

protected:
    /// Null for an empty entry.
    virtual const SOCacheName* Entry(int index) const = 0;

    bool HasMember(const SOCacheName& item) const;
    /// Looks for an entry of `other` that is, or is not, a member.
    bool AnyEntryOf(const SOSetBase& other, bool isMember) const;
    /// False when a member has the item's name already.
    bool AddToIndex(const SOCacheName& item);
    /// The first entry with the item's name, or -1.
    int FindEntry(const SOCacheName& item) const;
    void DropIndex() { m_Hash.reset(); }

    static engine::Json ExpandList(const engine::Json& json);

private:
    mutable std::optional<std::unordered_set<int32_t>> m_Hash;
};

/// A set of named assets, held by value and written in content as a list of names. Register a subclass with an empty
/// `QUOR_REGISTER` block.
template <class T>
class SOSet : public SOSetBase {
public:
    QUOR_TEMPLATE_TYPE(SOSet) {
        QUOR_FIELDS(m_Set);
        type.Shorthand(&ExpandList);
    }

    int Count() const final { return CountOf(m_Set); }
    /// In authored order, empty entries included.
    StructEnumerable::List<Ref<T>> Get() const { return m_Set; }

    bool Contains(const Ref<T>& item) const { return item && HasMember(*item); }
    /// These two pass over the other set's empty entries.
    bool ContainsAny(const SOSet& other) const { return AnyEntryOf(other, true); }
    bool ContainsAll(const SOSet& other) const { return !AnyEntryOf(other, false); }

    void Add(const Ref<T>& item) {
        if (item && AddToIndex(*item)) m_Set.push_back(item);
    }

    /// Removes the first entry with the item's name. The name stays a member while another entry has it.
    void Remove(const Ref<T>& item) {
        if (!Contains(item)) return;
        const int index = FindEntry(*item);
        if (index >= 0) m_Set.erase(m_Set.begin() + index);
        DropIndex();
    }

private:
    const SOCacheName* Entry(int index) const final { return m_Set[index] ? m_Set[index].Get() : nullptr; }

    std::vector<Ref<T>> m_Set;
};

} // namespace Core
