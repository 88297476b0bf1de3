#include "account/account_message.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_event_records.h"
#include "analytics/model/analytics_util.h"
#include "core/logging/debug_util.h"
#include "items/inventory_transaction.h"
#include "items/resource_analytics_context.h"

namespace {

using Analytics::Events::ResourceChangedEvent;
using Analytics::Events::ResourceChangedEventArg;

/// Sources whose payments during a run belong to the run's current room.
constexpr std::array<std::string_view, 2> BattlePaymentSources{"ReviveHard", "NpcLuckyWheelAd"};

void OnInventoryUpdatedInternal(const Ref<InventoryTransaction>& transaction,
                                const Ref<IResourceAnalyticsSpecialContext>& specialContext) {
    if (!transaction) throw engine::ArgumentNullException("transaction");
    const std::string overrideID = specialContext ? specialContext->OverrideTransactionID() : std::string();
    const std::string transactionID = overrideID.empty() ? AnalyticsUtil::NewUUID() : overrideID;
    const auto manager = AnalyticsManager::Instance();
    for (const auto& [itemID, delta] : transaction->Delta) {
        const ResourceChangedEventArg arg{.TransactionID = transactionID,
                                          .TransactionDelta = {itemID, delta},
                                          .SpecialContext = specialContext,
                                          .Transaction = transaction};
        std::unique_ptr<ResourceChangedEvent> event;
        if (ResourceChangedEvent::TryCreate(arg, event)) manager->SendEvent(*event);
    }
}

void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction) {
    // Battle loot is reported room by room when the run ends.
    if (transaction->SourceOrDispenserID == "Battle") return;
    if (ContainsItem(BattlePaymentSources, transaction->SourceOrDispenserID)) {
        // TODO(run): report it with the current room's battle context (AnalyticsUtil::GetBattleContext) while a run
        // is under way; until then it carries its own context.
        Core::DebugUtil::LogOnce("[Analytics Manager] A payment during a run is reported without the run's context");
    }
    OnInventoryUpdatedInternal(transaction, transaction->ResourceAnalyticsContext);
}

} // namespace

void AnalyticsManager::SubscribeResourceEvents() {
    m_Subscriptions.Add<AccountMessage>(AccountMessage::Type::InventoryUpdated, &OnInventoryUpdated);
}
