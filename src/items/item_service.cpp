/*
 * Rolls dispensers locally, or has the server use dispensers and make exchanges and then applies
 * what it granted. A local use ends with a result and routes nothing. Each use through the server
 * has a helper object that holds the context and callbacks until the reply comes. The helper turns
 * the reply into one transaction, attaches the analytics data, routes it to the account and only
 * then calls the listener. Dispenser requests are sent once, while an exchange runs as a task that
 * repeats its request until it succeeds.
 */
#include "items/item_service.h"

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/quor_account.h"
#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "core/services/director_marks.h"
#include "core/tasks/task_manager.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/exchange/exchange_item_data.h"
#include "items/inventory_transaction.h"
#include "items/item_commands.h"
#include "network/quor_rpc_helper.h"

using QuorRPC::Command::ExchangeItemRequest;
using QuorRPC::Command::UseItemDispenserRequest;
using QuorRPC::Command::UseItemDispensersRequest;

QUOR_REGISTER(ItemService) {
    type.Mark(GameStateDirectorCreate{GameState::Login}).Mark(GameStateDirectorPersist{GameState::InGame});
}

namespace {

// The result is never null, so callers can use it without a check.
Ref<ItemDispenserData> RequireDispenser(const std::string& id) {
    if (auto dispenser = ItemDispenserDB::GetOrDefault(id)) return dispenser;
    throw engine::ArgumentException(Concat("ItemDispenser '", id, "' does not exist in Data!"));
}

Ref<InventoryTransaction> ToTransaction(const UseItemDispenserResponse& response,
                                        const Ref<IResourceAnalyticsContext>& source) {
    // Signed keeps the signs that the server sent, so a negative count in the reply takes items
    // away. The source must not be null, because the transaction reads its ID.
    return New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, source, response.rewards.items);
}

void ApplyToAccount(const Ref<InventoryTransaction>& transaction) {
    // Routing is what changes the holdings, so a transaction must be filled in completely before
    // it comes here.
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, transaction);
}

/// Reports an activity under the transaction ID that it had at one moment.
class FixedTransactionIDContext : public IResourceAnalyticsSpecialContext {
public:
    // The transaction ID is read once, here, while UUID and SubContext still ask the activity on
    // each call. The activity must not be null.
    explicit FixedTransactionIDContext(const Ref<IResourceAnalyticsSpecialContext>& activity)
        : m_Activity(activity), m_TransactionID(activity->OverrideTransactionID()) {}

    std::string OverrideTransactionID() const override { return m_TransactionID; }
    std::string UUID() const override { return m_Activity->UUID(); }
    std::string SubContext() const override { return m_Activity->SubContext(); }

private:
    Ref<IResourceAnalyticsSpecialContext> m_Activity;
    std::string m_TransactionID;
};

/// Sees one use of a dispenser through to its reply.
class AsyncDispenserHelper : public virtual Object {
public:
    AsyncDispenserHelper(AsyncDispenserContext context, ItemService::UseDispenserAsyncSuccessDelegate onSuccess)
        : m_Context(std::move(context)), m_OnSuccess(std::move(onSuccess)) {}

    bool OnSuccess(const Ref<UseItemDispenserRequest>& request, const Ref<UseItemDispenserResponse>& response) {
        const auto result = ItemDispenserResult::FromServerResponse(request->Dispenser, *response);
        // The dispenser itself serves as the source, so the transaction stores its ID.
        const auto transaction = ToTransaction(*response, request->Dispenser);
        transaction->ResourceAnalyticsContext = m_Context.AnalyticsContext;
        // The activity may move on to another transaction ID after this use. Wrapping it fixes the
        // present one, so a later reading of the transaction still gets the ID that belonged to
        // this reply. Without an override there is nothing to fix, and the activity is attached as
        // it is.
        if (!m_Context.OverrideTransactionID().empty()) {
            transaction->ResourceAnalyticsContext = New<FixedTransactionIDContext>(m_Context.AnalyticsContext);
        }
        ApplyToAccount(transaction);
        // The account is already up to date here, so a listener that reads the holdings sees the
        // rewards.
        if (m_OnSuccess) m_OnSuccess(result);
        return true;
    }

private:
    AsyncDispenserContext m_Context;
    ItemService::UseDispenserAsyncSuccessDelegate m_OnSuccess;
};

/// Sees one use of several dispensers through to its reply.
class AsyncMultipleDispensersHelper : public virtual Object {
public:
    explicit AsyncMultipleDispensersHelper(ItemService::UseMultipleDispensersAsyncSuccessDelegate onSuccess)
        : m_OnSuccess(std::move(onSuccess)) {}

    bool OnSuccess(const Ref<UseItemDispensersRequest>& request, const Ref<UseItemDispenserResponse>& response) {
        // The reply is one sum for the whole batch, so it becomes one transaction under the common
        // source rather than one for each dispenser. The listener likewise gets the plain counts.
        ApplyToAccount(ToTransaction(*response, request->Source));
        if (m_OnSuccess) m_OnSuccess(response->rewards.items);
        return true;
    }

private:
    ItemService::UseMultipleDispensersAsyncSuccessDelegate m_OnSuccess;
};

/// Repeats one exchange until the server has made it.
class AsyncItemExchangeHelper : public virtual Object {
public:
    AsyncItemExchangeHelper(ExchangeItemContext context, ItemService::ExhangeItemAsyncSuccessDelegate onSuccess,
                            RPC::ErrorCallback onError)
        : m_Context(std::move(context)), m_OnSuccess(std::move(onSuccess)), m_OnError(std::move(onError)) {}

    Routine Run() {
        // Send is passed as a function because each attempt needs a new request. The listener is
        // not called from the request itself but from OnSuccess, after the repeating is over.
        return QuorRPCHelper::MustCompleteRequest<Request>(Bind(this, &AsyncItemExchangeHelper::Send),
                                                           "[AsyncItemExchangeHelper]",
                                                           Bind(this, &AsyncItemExchangeHelper::OnSuccess));
    }

private:
    using Request = RPC::RequestResponse<UseItemDispenserResponse>;

    Ref<Request> Send() {
        // The success callback is null because Run handles success. The error callback goes with
        // each attempt, so it can run several times for one exchange: two failures before a
        // success report two errors and one result.
        return New<ExchangeItemRequest>(m_Context.ExchangeItemData->ID(), m_Context.NeededQuantity)
            ->RequestResponseWithOverlay<UseItemDispenserResponse>(nullptr, m_OnError);
    }

    /// Runs once the request is over, so an error in a listener cannot have the exchange sent again.
    void OnSuccess(const Ref<Request>& request) {
        // ExchangeItemAsync has refused a null source before this helper was made.
        const auto transaction = ToTransaction(*request->Response(), m_Context.Source);
        transaction->IapTransactionID = m_Context.TransactionIAPID;
        // The strings are copied out of the context, so this identity does not depend on the
        // activity any longer.
        transaction->ResourceAnalyticsContext =
            New<ExchangeAnalyticsContext>(m_Context.UUID, m_Context.OverrideSourceID, m_Context.OverrideTransactionID);
        ApplyToAccount(transaction);
        // The listener gets the same transaction that was routed, not a copy, and must leave it
        // unchanged.
        if (m_OnSuccess) m_OnSuccess(New<ItemExchangeResult>(m_Context.ExchangeItemData, transaction));
    }

    ExchangeItemContext m_Context;
    ItemService::ExhangeItemAsyncSuccessDelegate m_OnSuccess;
    RPC::ErrorCallback m_OnError;
};

} // namespace

Ref<ItemDispenserResult> ItemService::UseDispenser(std::string_view dispenserID) const {
    const Ref<ItemDispenserData> dispenser = ItemDispenserDB::GetOrDefault(dispenserID);
    // The lookup returns null for an unknown ID, and the other overload would dereference it, so
    // the check has to come first. The exception differs from the ArgumentException of the
    // asynchronous calls.
    if (!dispenser) throw engine::KeyNotFoundException(Concat("Can't find ItemDispenserData with ID: ", dispenserID));
    return UseDispenser(dispenser);
}

Ref<ItemDispenserResult> ItemService::UseDispenser(const Ref<ItemDispenserData>& dispenser) const {
    Inventory items;
    // Each call makes a new result instance and rolls it into an empty inventory, so nothing
    // carries over from an earlier use. The caller has to route the items if the account is to get
    // them.
    dispenser->CreateResultInstance()->GetItems(items);
    return New<ItemDispenserResult>(dispenser, std::move(items), ItemDispenserResult::CostInDeltas::No);
}

Ref<ItemDispenserResult> ItemService::UseDispenser(const Ref<ItemDispenserData>& dispenser, Inventory& rewards) const {
    Ref<ItemDispenserResult> result = UseDispenser(dispenser);
    rewards = result->GetRewards();
    return result;
}

void ItemService::UseDispenserAsync(const AsyncDispenserContext& context, UseDispenserAsyncSuccessDelegate onSuccess,
                                    UseDispenserAsyncErrorDelegate onError) const {
    const auto helper = New<AsyncDispenserHelper>(context, std::move(onSuccess));
    // The dispenser is looked up while the request is being made, so an unknown ID throws before
    // anything is sent and without calling onError.
    New<UseItemDispenserRequest>(RequireDispenser(context.DispenserID))
        ->RequestResponseWithOverlay<UseItemDispenserRequest, UseItemDispenserResponse>(
            Bind(helper, &AsyncDispenserHelper::OnSuccess), std::move(onError));
}

void ItemService::UseMultipleDispensersAsync(const AsyncMultipleDispensersContext& context,
                                             UseMultipleDispensersAsyncSuccessDelegate onSuccess,
                                             UseDispenserAsyncErrorDelegate onError) const {
    // Every ID is checked before the request exists, so one unknown ID stops the whole batch
    // instead of part of it.
    for (const std::string& id : context.DispenserIDs) RequireDispenser(id);
    // Without a source, what the server grants could not be applied.
    if (!context.AnalyticsContext) throw engine::ArgumentNullException("AnalyticsContext");

    const auto helper = New<AsyncMultipleDispensersHelper>(std::move(onSuccess));
    New<UseItemDispensersRequest>(context)
        ->RequestResponseWithOverlay<UseItemDispensersRequest, UseItemDispenserResponse>(
            Bind(helper, &AsyncMultipleDispensersHelper::OnSuccess), std::move(onError));
}

void ItemService::ExchangeItemAsync(const ExchangeItemContext& context, ExhangeItemAsyncSuccessDelegate onSuccess,
                                    UseDispenserAsyncErrorDelegate onError) const {
    // Its reply could not be applied without a source, though the server would have made the trade.
    if (!context.Source || !context.ExchangeItemData) {
        // Neither callback runs on this path, since no helper or task has been made yet.
        return Core::DebugUtil::DevException("[ItemService] An exchange needs its row and the source that it is for");
    }
    // The helper keeps its own copy of the context, because the task goes on after this call
    // returns and may send the exchange several times.
    const auto helper = New<AsyncItemExchangeHelper>(context, std::move(onSuccess), std::move(onError));
    Core::TaskManager::Instance()->CreateTask(helper->Run())->Start();
}

ItemTablePullContext ItemService::GetItemTablePullContext() const {
    // The editor gets a fixed level and returns before the account is touched.
    if (Core::BuildConfig::Current().IsEditor) return {.PlayerLevel = 1};
    // The level is held as a quantity of a key, so an account with 12 of that key pulls as level
    // 12.
    return {.PlayerLevel = QuorAccount::Inventory()->GetKeyQuantity(KeyData::AccountLevelID)};
}

// The three arguments are all strings, so the compiler accepts them in a wrong order. The exchange
// helper passes its override source ID as the subcontext.
ExchangeAnalyticsContext::ExchangeAnalyticsContext(std::string uuid, std::string subContext,
                                                   std::string overrideTransactionID)
    : m_UUID(std::move(uuid)),
      m_SubContext(std::move(subContext)),
      m_OverrideTransactionID(std::move(overrideTransactionID)) {}
