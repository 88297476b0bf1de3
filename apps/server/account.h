#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/json.h"
#include "items/inventory.h"

namespace server {

class Tables;
class TableSets;

/// Reads an object of item ID to count. Throws for anything else, and for a count beyond 32 bits.
Inventory ReadInventory(const engine::Json& json);
engine::Json WriteInventory(const Inventory& inventory);

/// The server's copy of one player's state. It lives for one message.
class Account {
public:
    /// Clients cannot start a session on a payload timestamp of 0.
    static constexpr int64_t FirstPayloadTimestamp = 1;

    explicit Account(const TableSets& variants) : m_Variants(&variants) {}
    Account(const TableSets& variants, const engine::Json& stored);
    engine::Json ToJson() const;

    const Tables& GetTables() const;

    const Inventory& Items() const { return m_Items; }
    int32_t Count(std::string_view itemID) const;
    /// Adds signed changes as the client does: a count stays between 0 and the item limit, and an entry that is spent
    /// down remains.
    void Apply(const Inventory& delta);
    /// Takes the positive amounts away, or throws a `Refusal` when the account lacks any of them.
    void Spend(const Inventory& costs);

    /// An object that belongs to one feature, empty at first. The reference lasts until another feature's is made.
    engine::Json& State(std::string_view feature);
    /// The feature's object, or null when it has none yet.
    const engine::Json* FindState(std::string_view feature) const { return m_Features.Find(feature); }

    std::string ID;
    std::string Variant;
    bool IsTavorin = false;
    int64_t CreationTime = 0;
    int32_t CreationAssetVersion = 0;
    std::string CreationBuildVersion;
    /// The highest "payload_ts" of the last batch.
    int64_t LastPayloadTimestamp = FirstPayloadTimestamp;
    /// Seconds since 1970 by generator ID: the "timestamps" of a login reply.
    OrderedMap<std::string, int64_t> Timestamps;

private:
    int32_t ItemLimit() const;

    const TableSets* m_Variants;
    Inventory m_Items;
    engine::Json m_Features = engine::Json::Object();
};

} // namespace server
