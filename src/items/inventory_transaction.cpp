/*
 * Records signed changes of counts together with the source that caused them, and folds changes
 * from one source into a single record. The constructors fix the signs and stamp the time, and the
 * source is kept as an ID that GetAnalyticsContext turns back into an object on each call. A room
 * keeps a list of such records, and its flattened form relies on TryMergeFromSameSource to keep
 * that list short.
 */
#include "items/inventory_transaction.h"

#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/keys/item_source_data.h"

QUOR_ENUM(InventoryTransaction::DeltaType, Signed, Add, Remove);

// The purchase ID, the activity and the context override are not registered here, unlike these
// three fields.
QUOR_REGISTER(InventoryTransaction) {
    QUOR_FIELD(Delta).Key("delta");
    QUOR_FIELD(SourceOrDispenserID).Key("src");
    QUOR_FIELD(TimeStamp).Key("ts");
}

QUOR_REGISTER(RoomInventoryTransaction) {
    QUOR_FIELDS(m_RoomID, m_Transactions);
}

namespace {

int64_t ForceSign(InventoryTransaction::DeltaType type, int64_t count) {
    using enum InventoryTransaction::DeltaType;
    // Remove turns both 5 and -5 into -5. The count is 64 bits wide because the lowest 32-bit
    // value has no positive counterpart in 32 bits.
    return type == Add ? std::abs(count) : type == Remove ? -std::abs(count) : count;
}

} // namespace

InventoryTransaction::InventoryTransaction(DeltaType type, const Ref<IResourceAnalyticsContext>& source,
                                           std::string itemID, int32_t quantity)
    : InventoryTransaction(type, source, Inventory{{std::move(itemID), quantity}}) {}

InventoryTransaction::InventoryTransaction(DeltaType type, const Ref<IResourceAnalyticsContext>& source,
                                           const Inventory& delta, std::string iapTransactionID)
    : SourceOrDispenserID(source->ID()),
      TimeStamp(Chrono::UtcNowTimestamp()),
      IapTransactionID(std::move(iapTransactionID)) {
    for (const auto& [id, count] : delta) Delta.Increase(id, ForceSign(type, count));
}

InventoryTransaction::InventoryTransaction(const InventoryTransaction& other)
    : InventoryTransaction(DeltaType::Signed, other.GetAnalyticsContext(), other.Delta) {}

Ref<IResourceAnalyticsContext> InventoryTransaction::GetAnalyticsContext() const {
    if (m_AnalyticsContextOverride) return m_AnalyticsContextOverride;
    // A miss is normal here, since the same field may hold the ID of an item source.
    if (const auto dispenser = ItemDispenserDB::GetOrDefault(SourceOrDispenserID)) return dispenser;
    return ItemSourceDB::Get(SourceOrDispenserID);
}

void InventoryTransaction::OverrideAnalyticsContext(const Ref<IResourceAnalyticsContext>& context) {
    m_AnalyticsContextOverride = context;
}

void InventoryTransaction::GetPositiveDeltas(Inventory::Map& deltas) const {
    deltas.clear();
    for (const auto& entry : Delta) {
        if (entry.second > 0) deltas.insert(entry);
    }
}

bool InventoryTransaction::TryMergeFromSameSource(const InventoryTransaction& other) {
    const Ref<IResourceAnalyticsContext> ours = GetAnalyticsContext();
    const Ref<IResourceAnalyticsContext> theirs = other.GetAnalyticsContext();
    // Nothing has been changed yet at this point, so a refused merge leaves both transactions as
    // they were.
    if (ours->Context() != theirs->Context()) return false;

    Add(other.Delta);
    // One dispenser can no longer stand for the sum, so the ID of their shared data takes its
    // place. Merging 2 and 3 of an item from two dispensers leaves one record of 5, still with the
    // time stamp of this transaction.
    if (Is<ItemDispenserData>(ours) && ours->DispenserID() != theirs->DispenserID()) {
        SourceOrDispenserID = ours->GetData()->ID();
    }
    return true;
}

std::string InventoryTransaction::ToString() const {
    std::string text = Format("Source: {0}\nTimeStamp: {1}\n", SourceOrDispenserID, TimeStamp);
    for (const auto& [id, count] : Delta) text += Concat("\t", id, ": ", count, "\n");
    return text;
}

RoomInventoryTransaction::RoomInventoryTransaction(std::string roomID, List transactions)
    : m_RoomID(std::move(roomID)), m_Transactions(std::move(transactions)) {}

void RoomInventoryTransaction::SetRoomID(std::string roomID) {
    if (m_RoomID.empty()) {
        m_RoomID = std::move(roomID);
    } else {
        Core::DebugUtil::Warning(
            "[RoomInventoryTransaction] Attempting to set RoomID on a transaction with an existing RoomID.");
    }
}

void RoomInventoryTransaction::AddToFlattenedTransactionList(const Ref<InventoryTransaction>& transaction) {
    for (const auto& listed : m_Transactions) {
        // The first match takes the deltas and ends the search. The list holds references, so a
        // merge changes the very object that was added earlier.
        if (listed->TryMergeFromSameSource(*transaction)) return;
    }
    AddTransaction(transaction);
}
