#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "items/consumables/consumable_data.h"
#include "network/rpc/error.h"

/// Switches on the consumables chosen before a run, through their activation dispensers on the server, and calls
/// back once every one of them is confirmed. While requests are out, a new start is ignored; after an error, a new
/// start sends only the consumables that the server has not confirmed yet, so none is spent twice.
class ConsumablesActivation : public virtual Object {
public:
    using Done = engine::Delegate<void()>;

    /// The analytics context of an activation: the opening of the popup that chose it.
    class ConsumablesContext : public IResourceAnalyticsSpecialContext {
    public:
        explicit ConsumablesContext(std::string uuid) : m_UUID(std::move(uuid)) {}
        std::string OverrideTransactionID() const override { return {}; }
        std::string UUID() const override { return m_UUID; }
        std::string SubContext() const override { return "na"; }

    private:
        std::string m_UUID;
    };

    /// False, and nothing is sent, while earlier requests are still out. Consumables that an earlier start has
    /// confirmed are not sent again; with nothing left to send, `onDone` is called at once.
    bool Start(const std::vector<Ref<ConsumableData>>& selection, const std::string& uuid, Done onDone);
    bool IsPending() const { return !m_Pending.empty(); }
    bool IsConfirmed(const ConsumableData& consumable) const { return m_Confirmed.contains(consumable.ID()); }

private:
    class Request;

    void OnConfirmed(const Ref<ConsumableData>& consumable);
    void OnRefused(const Ref<ConsumableData>& consumable);

    /// By consumable ID, so that each reply settles its own consumable whatever the order of the replies.
    std::map<std::string, Ref<ConsumableData>, std::less<>> m_Pending;
    std::map<std::string, Ref<ConsumableData>, std::less<>> m_Confirmed;
    bool m_Failed = false;
    Done m_OnDone;
};
