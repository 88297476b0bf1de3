#pragma once

#include <string_view>

/// The end of the start-up analytics, in whichever state the game first reaches. Later transitions report nothing.
namespace BootFlow {

void ReportStep(std::string_view step);
/// False when the start-up analytics were not running.
bool End();

} // namespace BootFlow
