#include "engine/host/scenario_command.h"
#include "network/rpc/command.h"
#include "network/rpc/request.h"
#include "network/rpc/service.h"

/// Waits for a session, sends a command with no payload in it, and waits for the outcome, whichever it is.
class SendScenarioCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        if (m_Request) return m_Request->IsDone() || Waiting("there is no reply");
        const Ref<RPC::Service> service = RPC::Service::Instance();
        if (!service || !service->IsSessionActive()) return Waiting("there is no session");
        m_Request = New<RPC::Command>(Argument(0), RPC::Command::Flags{.RequireSession = true})->Request();
        return false;
    }

    Ref<RPC::RequestBase> m_Request;
};

QUOR_SCENARIO_COMMAND(SendScenarioCommand, "send COMMAND");
