#pragma once

#include <functional>
#include <string>

namespace tables {

/// Runs one step of an import, and files what it throws or logs as an error under `sheetName`. Steps may nest. Gives
/// false when the step threw.
bool ReportFailures(const std::string& sheetName, const std::function<void()>& step);

} // namespace tables
