#include "engine/host/scenario_command.h"
#include "network/rpc/service.h"
#include "store/purchases/account_store.h"
#include "store/store_menu_utility.h"
#include "ui/popups/generic_confirm_menu.h"

namespace {

/// Presses the shop's purchase button of a store item once the store is live, and accepts the question that a gem
/// spend asks, as the player would.
class BuyCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        if (m_Asked) {
            const Ref<GenericConfirmMenu> ask = StoreMenuUtility::OpenSpendConfirmation();
            if (!ask) return Waiting("the shop's question is not open yet");
            ask->OnAcceptButtonClicked();
            return true;
        }
        const Ref<AccountStore> store = Director::Get<AccountStore>();
        if (!store || !store->IsAvailable()) return Waiting("the store has no records yet");
        const Ref<RPC::Service> service = RPC::Service::Instance();
        if (!service || !service->IsSessionActive()) return Waiting("there is no session");
        if (store->IsPurchaseInProgress()) return Waiting("another purchase is under way");
        Ref<StoreItemData> item;
        if (!store->TryGetStoreItem(Argument(0), item))
            throw engine::InvalidOperationException("There is no store item " + Argument(0));
        // Its button would do nothing now (outside its period, at its limit, cooling down, locked): a scenario that
        // counts on the purchase says so rather than going on as if it had bought.
        if (!store->IsItemPurchasable(*item))
            throw engine::InvalidOperationException("The store item " + Argument(0) + " cannot be bought now");
        m_Asked = StoreMenuUtility::HandleShopPurchaseButtonClick(item);
        return !m_Asked || Waiting("the shop asks before it spends gems");
    }

    bool m_Asked = false;
};

/// Waits until no purchase is under way.
class WaitPurchaseCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const Ref<AccountStore> store = Director::Get<AccountStore>();
        return store && !store->IsPurchaseInProgress() ? true : Waiting("a purchase is under way");
    }
};

/// Waits until the store has its records and is not asking the server for new ones.
class WaitStoreCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const Ref<AccountStore> store = Director::Get<AccountStore>();
        if (!store || !store->IsAvailable()) return Waiting("the store has no records");
        return !store->IsRefreshing() || Waiting("the store is refreshing its records");
    }
};

} // namespace

QUOR_SCENARIO_COMMAND(BuyCommand, "buy STORE_ITEM");
QUOR_SCENARIO_COMMAND(WaitPurchaseCommand, "wait-purchase");
QUOR_SCENARIO_COMMAND(WaitStoreCommand, "wait-store");
