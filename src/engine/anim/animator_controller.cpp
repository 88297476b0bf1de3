/*
 * Looks up parameters and states by name, checks a controller for broken links, and registers its
 * types with the reflection macros. Names join the data: a transition holds its target state's
 * name and a condition its parameter's, so the check resolves both through the same two lookups.
 * States are searched within one layer, parameters across the whole controller. The check changes
 * nothing and goes on after a problem, so one call can report several.
 */
#include "engine/anim/animator_controller.h"

#include <fmt/format.h>

#include "engine/anim/animation_clip.h"
#include "engine/reflect/register.h"

namespace engine {

int AnimatorController::FindParameter(std::string_view name) const {
    // With duplicate names the lowest index wins, so a later namesake cannot be reached by name.
    for (size_t i = 0; i < Parameters.size(); ++i)
        if (Parameters[i].Name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    // A layer out of range gives the same -1 as an unknown name, so the result alone does not tell
    // them apart.
    if (layer < 0 || layer >= static_cast<int>(Layers.size())) return -1;
    const auto& states = Layers[static_cast<size_t>(layer)].States;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].Name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> AnimatorController::Problems() const {
    std::vector<std::string> problems;
    for (size_t l = 0; l < Layers.size(); ++l) {
        const AnimatorLayer& layer = Layers[l];
        if (layer.States.empty()) problems.push_back(fmt::format("layer \"{}\" has no states", layer.Name));
        if (!layer.DefaultState.empty() && FindState(static_cast<int>(l), layer.DefaultState) < 0)
            problems.push_back(
                fmt::format("layer \"{}\" starts in the unknown state \"{}\"", layer.Name, layer.DefaultState));
        for (const AnimatorState& state : layer.States) {
            for (const AnimatorTransition& transition : state.Transitions) {
                const std::string where = fmt::format("state \"{}\", transition to \"{}\"", state.Name, transition.To);
                if (FindState(static_cast<int>(l), transition.To) < 0)
                    problems.push_back(fmt::format("{}: no such state", where));
                if (transition.Conditions.empty() && !transition.HasExitTime)
                    problems.push_back(fmt::format("{}: needs a condition or an exit time", where));
                for (const AnimatorCondition& condition : transition.Conditions) {
                    const int index = FindParameter(condition.Parameter);
                    if (index < 0) {
                        problems.push_back(fmt::format("{}: unknown parameter \"{}\"", where, condition.Parameter));
                        // An index of -1 cast to size_t would read far outside Parameters, so the
                        // type check is skipped for this condition.
                        continue;
                    }
                    const auto type = Parameters[static_cast<size_t>(index)].Type;
                    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                    const bool test =
                        condition.Mode == AnimatorConditionMode::If || condition.Mode == AnimatorConditionMode::IfNot;
                    // Both sides must agree: a Bool tested with Greater gives true against false
                    // and is reported, while a Float with Greater gives false twice and passes.
                    // Threshold plays no part.
                    if (flag != test)
                        problems.push_back(fmt::format("{}: the condition does not fit the parameter \"{}\"", where,
                                                       condition.Parameter));
                }
            }
        }
    }
    return problems;
}

} // namespace engine

QUOR_ENUM(engine::AnimatorParameterType, Float, Int, Bool, Trigger);
QUOR_ENUM(engine::AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual);

QUOR_REGISTER(engine::AnimatorParameter) {
    QUOR_FIELDS(Name, Type, Default);
}

QUOR_REGISTER(engine::AnimatorCondition) {
    QUOR_FIELDS(Mode, Parameter, Threshold);
}

QUOR_REGISTER(engine::AnimatorTransition) {
    QUOR_FIELDS(To, Conditions, HasExitTime, ExitTime, Duration, Offset);
}

// The base declares only virtual callbacks, so there is no field to list.
QUOR_REGISTER(engine::StateMachineBehaviour) {}

QUOR_REGISTER(engine::AnimatorState) {
    QUOR_FIELDS(Name, Tag, Clip, Speed, Loop, Transitions, Behaviours);
}

QUOR_REGISTER(engine::AnimatorLayer) {
    QUOR_FIELDS(Name, Weight, Additive, DefaultState, States);
}

QUOR_REGISTER(engine::AnimatorController) {
    QUOR_FIELDS(Parameters, Layers);
}
