#include <algorithm>
#include <vector>

#include "account/account_inventory.h"
#include "account/account_record.h"
#include "account/server/account_offline_rpc_queue.h"
#include "core/services/director.h"
#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/host/scenario_command.h"
#include "network/rpc/service.h"

/// Waits for a session, and writes the ID of its account to a file.
class SaveAccountCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const Ref<RPC::Service> service = RPC::Service::Instance();
        if (!service || !service->IsSessionActive()) return Waiting("there is no session");
        engine::WriteFileAtomic(Argument(0), AccountRecordDirector::Record()->AccountID() + "\n");
        return true;
    }
};

/// Waits until the account's inventory is in sync with the server, and writes each item held, "ID|count" a line in
/// the order of the IDs' bytes, as the backend's store lists them, so that the two can be compared.
class SaveInventoryCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
        if (!inventory) return Waiting("there is no account inventory");
        if (AccountOfflineRPCQueue::OutOfSync()) return Waiting("the server may lack some of its results");
        std::vector<std::pair<std::string, int32_t>> held(inventory->Counts().begin(), inventory->Counts().end());
        std::erase_if(held, [](const auto& item) { return item.second == 0; });
        std::ranges::sort(held);
        std::string text;
        for (const auto& [id, count] : held) text += Concat(id, "|", count, "\n");
        engine::WriteFileAtomic(Argument(0), text);
        return true;
    }
};

QUOR_SCENARIO_COMMAND(SaveAccountCommand, "save-account FILE...");
QUOR_SCENARIO_COMMAND(SaveInventoryCommand, "save-inventory FILE...");
