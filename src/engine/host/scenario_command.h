#pragma once

#include <string>
#include <vector>

#include "engine/reflect/register.h"

/// Registers a subclass of `ScenarioCommand`, at global scope in a source file of any folder:
/// `QUOR_SCENARIO_COMMAND(WaitStateCommand, "wait-state NAME");`
#define QUOR_SCENARIO_COMMAND(Class, usage)        \
    QUOR_REGISTER(Class) {                         \
        type.Mark(::engine::ScenarioUsage{usage}); \
    }                                              \
    static_assert(std::is_base_of_v<::engine::ScenarioCommand, Class>)

namespace engine {

class Scenario;

/// Marks a `ScenarioCommand` with its name and arguments, as in "drag PATH DX DY". A last argument that ends in "..."
/// takes the rest of the line; one in brackets, as "[SECONDS]", may be left out with those after it.
struct ScenarioUsage {
    std::string Text;
};

/// One line of a scenario.
class ScenarioCommand : public virtual Object {
public:
    /// Runs when the file is read, so that a bad argument throws before anything has happened.
    virtual void Check() const {}
    /// Runs between frames until it returns true or its time is up. An exception fails the scenario.
    virtual bool Step(Scenario& scenario) = 0;

    void SetArguments(std::vector<std::string> arguments) { m_Arguments = std::move(arguments); }
    const std::string& Obstacle() const { return m_Obstacle; }

protected:
    const std::string& Argument(int index) const;
    bool HasArgument(int index) const { return index >= 0 && static_cast<size_t>(index) < m_Arguments.size(); }
    /// Throws `FormatException`.
    float Number(int index) const;
    /// Returns false, and keeps the reason for the report of a time-out.
    bool Waiting(std::string obstacle);

private:
    std::vector<std::string> m_Arguments;
    std::string m_Obstacle;
};

} // namespace engine
