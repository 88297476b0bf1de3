/*
 * Edits the local backend's control file as JSON: SetBackendControl reads the whole file, changes
 * one key and writes it back, and the scenario command calls it with its two arguments.
 */
#include "network/backend_scenario_command.h"

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/host/scenario_command.h"
#include "engine/storage/settings.h"

void SetBackendControl(const std::string& key, const engine::Json& value) {
    const std::filesystem::path file = engine::Settings::GetString("backendControl");
    engine::Json controls;
    // Parsing the present file first keeps the other keys; when there is no file yet, the edit
    // starts from an empty Json.
    if (exists(file)) controls = engine::Json::Parse(engine::ReadTextFile(file), engine::Json::Comments::Allow);
    controls.Set(key, value);
    engine::WriteFileAtomic(file, controls.Dump(2) + "\n");
}

/// Sets one key of the local backend's control file.
class BackendScenarioCommand : public engine::ScenarioCommand {
public:
    /// A value that is not JSON is a text.
    engine::Json Value() const {
        engine::Json value = Argument(1);
        // The raw text assigned above stands in when parsing fails, so true becomes a boolean
        // while a bare word such as hello stays a string.
        engine::Json::TryParse(Argument(1), value);
        return value;
    }

    bool Step(engine::Scenario&) override {
        SetBackendControl(Argument(0), Value());
        return true;
    }
};

QUOR_SCENARIO_COMMAND(BackendScenarioCommand, "backend KEY VALUE...");
