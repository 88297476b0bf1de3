/*
 * Answers membership from an index of name hashes that is built from the entries on the first
 * query. Queries go through `HasNameHash`, which builds the index when it is absent. `AddToIndex`
 * keeps it in step with an added entry, and `DropIndex` makes the next query rebuild it. Code that
 * changes the entries in another way has to drop the index too.
 */
#include "core/util/assets/so_set.h"

#include "engine/base/format.h"
#include "engine/base/json.h"

namespace Core {

void SOSetBase::Initialize() const {
    if (m_Hash) return;
    m_Hash.emplace();
    for (int i = 0; i < Count(); ++i) {
        if (const SOCacheName* entry = Entry(i)) m_Hash->insert(entry->NameHash());
    }
}

std::string SOSetBase::ToString() const {
    std::string text = engine::TypeTable::Of(typeid(*this)).FullName() + "(";
    for (int i = 0; i < Count(); ++i) text += Concat(Entry(i) ? Entry(i)->Name() : "null", ", ");
    return text + ")";
}

bool SOSetBase::HasMember(const SOCacheName& item) const {
    return HasNameHash(item.NameHash());
}

bool SOSetBase::HasNameHash(int32_t hash) const {
    Initialize();
    return m_Hash->contains(hash);
}

// A result above `hashes.size()` tells the caller that the span was too small. The order is that
// of the hash set, not the authored one.
size_t SOSetBase::NameHashes(std::span<int32_t> hashes) const {
    Initialize();
    size_t count = 0;
    for (const int32_t hash : *m_Hash) {
        if (count < hashes.size()) hashes[count] = hash;
        ++count;
    }
    return count;
}

bool SOSetBase::AnyEntryOf(const SOSetBase& other, bool isMember) const {
    for (int i = 0; i < other.Count(); ++i) {
        const SOCacheName* entry = other.Entry(i);
        if (entry && HasMember(*entry) == isMember) return true;
    }
    return false;
}

bool SOSetBase::AddToIndex(const SOCacheName& item) {
    Initialize();
    return m_Hash->insert(item.NameHash()).second;
}

int SOSetBase::FindEntry(const SOCacheName& item) const {
    for (int i = 0; i < Count(); ++i) {
        if (Entry(i) && Entry(i)->NameHash() == item.NameHash()) return i;
    }
    return -1;
}

engine::Json SOSetBase::ExpandList(const engine::Json& json) {
    return json.IsArray() ? engine::Json::Object({{"m_Set", json}}) : json;
}

} // namespace Core
