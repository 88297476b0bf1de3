#include "account/server/account_offline_rpc_queue.h"
#include "engine/host/scenario_command.h"
#include "network/rpc/service.h"

/// Waits for a session, and then until the server has confirmed every result that the device has applied and no
/// request is queued or waiting for its reply: a wait on the server's answers rather than on a span of time.
class WaitSyncedScenarioCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        const Ref<RPC::Service> service = RPC::Service::Instance();
        if (!service || !service->IsSessionActive()) return Waiting("there is no session");
        if (AccountOfflineRPCQueue::OutOfSync()) return Waiting("the server has not confirmed every offline command");
        if (service->ProcessingRequests()) return Waiting("requests wait for the server");
        return true;
    }
};

QUOR_SCENARIO_COMMAND(WaitSyncedScenarioCommand, "wait-synced");
