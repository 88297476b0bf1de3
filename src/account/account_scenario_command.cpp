#include "account/account_record.h"
#include "engine/base/files.h"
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

QUOR_SCENARIO_COMMAND(SaveAccountCommand, "save-account FILE...");
