#pragma once

#include <string_view>

/// The log lines of the menu framework, which all begin with the manager's tag.
namespace MenuLog {

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);

} // namespace MenuLog
