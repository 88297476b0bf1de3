#pragma once

#include "core/services/director.h"
#include "engine/base/delegate.h"
#include "items/dispensers/async_dispenser_context.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/loot/item_table_pull.h"
#include "network/rpc/error.h"

struct ExchangeItemContext;

/// The one way to use a dispenser or an exchange. A local use only rolls, and leaves the account to the caller. A use
/// through the server is applied to the account before its callback runs; whether it is affordable is the caller's
/// check. Every callback may be empty.
class ItemService : public IDirector {
public:
    using UseDispenserAsyncSuccessDelegate = Delegate<void(const Ref<ItemDispenserResult>&)>;
    using UseDispenserAsyncErrorDelegate = Delegate<void(RPC::ErrorType, int)>;
    using UseMultipleDispensersAsyncSuccessDelegate = Delegate<void(const Inventory& deltas)>;
    using ExhangeItemAsyncSuccessDelegate = Delegate<void(const Ref<ItemExchangeResult>&)>;

    /// Throws `KeyNotFoundException` for an unknown ID.
    Ref<ItemDispenserResult> UseDispenser(std::string_view dispenserID) const;
    Ref<ItemDispenserResult> UseDispenser(const Ref<ItemDispenserData>& dispenser) const;
    /// Also replaces the contents of `rewards` with the result's.
    Ref<ItemDispenserResult> UseDispenser(const Ref<ItemDispenserData>& dispenser, Inventory& rewards) const;

    /// These two throw `ArgumentException` for an unknown ID before anything is sent, and never try again.
    void UseDispenserAsync(const AsyncDispenserContext& context, UseDispenserAsyncSuccessDelegate onSuccess = nullptr,
                           UseDispenserAsyncErrorDelegate onError = nullptr) const;
    void UseMultipleDispensersAsync(const AsyncMultipleDispensersContext& context,
                                    UseMultipleDispensersAsyncSuccessDelegate onSuccess = nullptr,
                                    UseDispenserAsyncErrorDelegate onError = nullptr) const;
    /// Reports each failure, and tries again until it succeeds.
    void ExchangeItemAsync(const ExchangeItemContext& context, ExhangeItemAsyncSuccessDelegate onSuccess = nullptr,
                           UseDispenserAsyncErrorDelegate onError = nullptr) const;

    ItemTablePullContext GetItemTablePullContext() const;
};

/// An activity's identity for analytics, fixed when it is made.
class ExchangeAnalyticsContext : public IResourceAnalyticsSpecialContext {
public:
    ExchangeAnalyticsContext(std::string uuid, std::string subContext, std::string overrideTransactionID);

    std::string OverrideTransactionID() const override { return m_OverrideTransactionID; }
    std::string UUID() const override { return m_UUID; }
    std::string SubContext() const override { return m_SubContext; }

private:
    std::string m_UUID;
    std::string m_SubContext;
    std::string m_OverrideTransactionID;
};
