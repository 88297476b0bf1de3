/*
 * Gives scenario commands checked access to their arguments, and lets a waiting one leave a reason
 * for the report of a time-out.
 */
#include "engine/host/scenario_command.h"

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/base/strings.h"

namespace engine {

const std::string& ScenarioCommand::Argument(int index) const {
    return At(m_Arguments, index);
}

float ScenarioCommand::Number(int index) const {
    float number = 0;
    // An infinity or a NaN is refused even if it parses.
    if (!TryParse(Argument(index), number) || !std::isfinite(number)) {
        throw FormatException(fmt::format("\"{}\" is not a number", Argument(index)));
    }
    return number;
}

bool ScenarioCommand::Waiting(std::string obstacle) {
    m_Obstacle = std::move(obstacle);
    return false;
}

} // namespace engine
