#include "engine/base/json.h"
#include "engine/host/scenario_command.h"
#include "network/quor_command.h"
#include "network/rpc/request.h"
#include "network/rpc/service.h"

/// Waits for a session, sends a command with the members of the JSON object given, or with no payload, and waits for
/// the outcome, whichever it is. It goes through the game's online queue, so it waits behind the offline commands
/// that are still unsent.
class SendScenarioCommand : public engine::ScenarioCommand {
    bool Step(engine::Scenario&) override {
        if (m_Request) return m_Request->IsDone() || Waiting("there is no reply");
        const Ref<RPC::Service> service = RPC::Service::Instance();
        if (!service || !service->IsSessionActive()) return Waiting("there is no session");
        const auto command = New<QuorRPC::Command::Online>(Argument(0), QuorRPC::CommandType::Read);
        if (HasArgument(1)) {
            const engine::Json payload = engine::Json::Parse(Argument(1));
            for (const auto& [key, value] : payload.Members()) command->AddToPayload(key, value);
        }
        m_Request = command->Request();
        return !m_Request && Waiting("the command cannot be sent");
    }

    Ref<RPC::RequestBase> m_Request;
};

QUOR_SCENARIO_COMMAND(SendScenarioCommand, "send COMMAND [PAYLOAD]");
