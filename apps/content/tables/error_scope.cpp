/*
 * Turns what goes wrong within a step into entries of the validation report. A thread-local
 * pointer leads the log listener to the set of the innermost running step, and that set is filed
 * once the step is over. An error both logged and thrown with the same text is raised once.
 */
#include "apps/content/tables/error_scope.h"

#include "data/authoring/data_validation_util.h"
#include "engine/base/containers.h"
#include "engine/base/log.h"
#include "engine/base/scoped_value.h"

namespace tables {
namespace {

using Errors = OrderedSet<std::string>;

/// Those of the innermost step.
thread_local Errors* s_Errors = nullptr;

// On a thread that runs no step the pointer is null, and the message is passed over.
void OnLog(engine::LogLevel level, std::string_view message) {
    if (s_Errors && level >= engine::LogLevel::Error) s_Errors->emplace(message);
}

} // namespace

bool ReportFailures(const std::string& sheetName, const std::function<void()>& step) {
    Errors errors;
    const engine::ScopedValue innermost(s_Errors, &errors);
    const engine::Log::ListenerId listener = engine::Log::AddListener(OnLog);
    bool completed = false;
    try {
        step();
        completed = true;
    } catch (const std::exception& error) {
        errors.emplace(error.what());
    }
    engine::Log::RemoveListener(listener);
    for (const std::string& error : errors) DataValidationUtil::Raise(sheetName, error);
    // A step that only logged errors gives true; PackVariant compares error counts to notice
    // those.
    return completed;
}

} // namespace tables
