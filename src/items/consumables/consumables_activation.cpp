/*
 * Sends one dispenser request per chosen consumable and tracks the replies until all are settled.
 * Start moves consumables into m_Pending; each reply takes its own out again, and a confirmed one
 * goes on to m_Confirmed. The callback runs only if no request of that start was refused.
 */
#include "items/consumables/consumables_activation.h"

#include "engine/reflect/register.h"
#include "items/item_service.h"

/// One activation request, which knows the consumable that its reply settles.
class ConsumablesActivation::Request : public virtual Object {
public:
    Request(Ref<ConsumableData> consumable, Weak<ConsumablesActivation> owner)
        : m_Consumable(std::move(consumable)), m_Owner(std::move(owner)) {}

    void OnSuccess(const Ref<ItemDispenserResult>&) {
        // The weak reference drops a reply whose owner is gone; the Ref taken from it keeps the
        // owner alive while the callback runs.
        if (const Ref<ConsumablesActivation> owner = m_Owner) owner->OnConfirmed(m_Consumable);
    }
    void OnError(RPC::ErrorType, int) {
        if (const Ref<ConsumablesActivation> owner = m_Owner) owner->OnRefused(m_Consumable);
    }

private:
    Ref<ConsumableData> m_Consumable;
    Weak<ConsumablesActivation> m_Owner;
};

bool ConsumablesActivation::Start(const std::vector<Ref<ConsumableData>>& selection, const std::string& uuid,
                                  Done onDone) {
    if (IsPending()) return false;
    m_OnDone = std::move(onDone);
    m_Failed = false;
    std::vector<Ref<ConsumableData>> toSend;
    for (const auto& consumable : selection) {
        // The emplace also filters out a consumable that is listed twice in the selection. Every
        // entry is pending before the first request leaves, so an early reply can't find the map
        // empty and finish too soon.
        if (!IsConfirmed(*consumable) && m_Pending.emplace(consumable->ID(), consumable).second)
            toSend.push_back(consumable);
    }
    if (toSend.empty()) {
        if (m_OnDone) m_OnDone();
        return true;
    }
    const auto items = Director::GetOrCreate<ItemService>();
    for (const auto& consumable : toSend) {
        const auto request = New<Request>(consumable, Weak<ConsumablesActivation>(this));
        items->UseDispenserAsync(
            AsyncDispenserContext(consumable->ActivateDispenserID(), New<ConsumablesContext>(uuid)),
            Bind(request, &Request::OnSuccess), Bind(request, &Request::OnError));
    }
    return true;
}

void ConsumablesActivation::OnConfirmed(const Ref<ConsumableData>& consumable) {
    m_Pending.erase(consumable->ID());
    m_Confirmed.emplace(consumable->ID(), consumable);
    ConsumablesMessage::Route(ConsumablesMessage::Type::Used, consumable);
    // With two requests out, one refused and one confirmed, the callback stays unused in either
    // order of replies.
    if (!IsPending() && !m_Failed && m_OnDone) m_OnDone();
}

void ConsumablesActivation::OnRefused(const Ref<ConsumableData>& consumable) {
    // The popup stays as it is; the next start sends this one again.
    m_Pending.erase(consumable->ID());
    m_Failed = true;
}
