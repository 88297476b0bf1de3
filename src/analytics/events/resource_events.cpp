/*
 * Reports inventory changes as resource events, at most one per item in a transaction. Most
 * transactions are reported as soon as the inventory updates. Battle loot is skipped there and
 * sent through CreateBattleTransaction instead, with a context for the room it came from. Both
 * routes end in the same helper, which creates and sends the events.
 */
#include "account/account_message.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_event_records.h"
#include "analytics/model/analytics_util.h"
#include "items/inventory_transaction.h"
#include "items/resource_analytics_context.h"
#include "rooms/traps/room_complete.h"
#include "run/battle_result.h"

namespace {

using Analytics::Events::ResourceChangedEvent;
using Analytics::Events::ResourceChangedEventArg;

/// Sources whose payments during a run belong to the run's current room.
constexpr std::array<std::string_view, 2> BattlePaymentSources{"ReviveHard", "NpcLuckyWheelAd"};

void OnInventoryUpdatedInternal(const Ref<InventoryTransaction>& transaction,
                                const Ref<IResourceAnalyticsSpecialContext>& specialContext) {
    if (!transaction) throw engine::ArgumentNullException("transaction");
    const std::string overrideID = specialContext ? specialContext->OverrideTransactionID() : std::string();
    // Chosen once before the loop, so all items of a transaction share one ID. A context can
    // supply its own ID in place of a new one.
    const std::string transactionID = overrideID.empty() ? AnalyticsUtil::NewUUID() : overrideID;
    const auto manager = AnalyticsManager::Instance();
    for (const auto& [itemID, delta] : transaction->Delta) {
        const ResourceChangedEventArg arg{.TransactionID = transactionID,
                                          .TransactionDelta = {itemID, delta},
                                          .SpecialContext = specialContext,
                                          .Transaction = transaction};
        std::unique_ptr<ResourceChangedEvent> event;
        // TryCreate may decline an item, in which case only that item is skipped.
        if (ResourceChangedEvent::TryCreate(arg, event)) manager->SendEvent(*event);
    }
}

void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction) {
    // Battle loot is reported room by room when the run ends.
    if (transaction->SourceOrDispenserID == "Battle") return;
    if (ContainsItem(BattlePaymentSources, transaction->SourceOrDispenserID)) {
        // During a run it belongs to the run's current room.
        if (const Ref<IResourceAnalyticsSpecialContext> battle = AnalyticsUtil::GetBattleContext())
            return OnInventoryUpdatedInternal(transaction, battle);
    }
    // Payments from the battle sources also end up here when no battle context exists, and then
    // keep their own context.
    OnInventoryUpdatedInternal(transaction, transaction->ResourceAnalyticsContext);
}

} // namespace

void AnalyticsManager::CreateBattleTransaction(BattleResult& result, const std::string& uuid,
                                               const std::string& chapterID) {
    for (const BattleResult::RoomTransactions& room : result.GetRoomTransactions()) {
        // A room entry may have no room object; its index still identifies it.
        const std::string roomID = room.Room ? room.Room->RoomID : std::string();
        const Ref<IResourceAnalyticsSpecialContext> context =
            AnalyticsUtil::CreateBattleContext(uuid, chapterID, room.Index, roomID);
        // Calls the helper directly, since OnInventoryUpdated would drop transactions whose source
        // is "Battle".
        for (const Ref<InventoryTransaction>& transaction : *room.Transactions)
            OnInventoryUpdatedInternal(transaction, context);
    }
}

void AnalyticsManager::SubscribeResourceEvents() {
    m_Subscriptions.Add<AccountMessage>(AccountMessage::Type::InventoryUpdated, &OnInventoryUpdated);
}
