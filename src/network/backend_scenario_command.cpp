#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/host/scenario_command.h"
#include "engine/storage/settings.h"

/// Sets one key of the local backend's control file, which takes effect with the backend's next request.
class BackendScenarioCommand : public engine::ScenarioCommand {
public:
    /// A value that is not JSON is a text.
    engine::Json Value() const {
        engine::Json value = Argument(1);
        engine::Json::TryParse(Argument(1), value);
        return value;
    }

    bool Step(engine::Scenario&) override {
        const std::filesystem::path file = engine::Settings::GetString("backendControl");
        engine::Json controls;
        if (exists(file)) controls = engine::Json::Parse(engine::ReadTextFile(file), engine::Json::Comments::Allow);
        controls.Set(Argument(0), Value());
        engine::WriteFileAtomic(file, controls.Dump(2) + "\n");
        return true;
    }
};

QUOR_SCENARIO_COMMAND(BackendScenarioCommand, "backend KEY VALUE...");
