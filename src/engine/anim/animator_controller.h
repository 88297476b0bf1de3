#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/asset.h"

namespace engine {

class Animator;
class AnimationClip;
struct AnimatorStateInfo;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A value that transitions test. A trigger is a flag that the transition which takes it clears.
struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Trigger;
    /// For a bool or trigger, anything but 0 is set.
    float Default = 0;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// `If` and `IfNot` test a bool or trigger; the others compare a number with `Threshold`.
struct AnimatorCondition {
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    std::string Parameter;
    float Threshold = 0;
};

/// A way out of a state: taken when all its conditions hold and, with an exit time, once the state's normalised
/// time has reached it. A transition needs one or the other.
struct AnimatorTransition {
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    /// Normalised: 1 is the end of the first play of the clip. Below 1, a looping state takes it in every loop.
    float ExitTime = 1;
    /// Seconds of cross-fade; at or below 0.00001 the switch is immediate.
    float Duration = 0;
    /// Where the next state starts, normalised.
    float Offset = 0;
};

/// Called by the animator as it enters, updates and leaves the state that holds it. Each animator has its own copies,
/// so a behaviour may keep state of its own.
class StateMachineBehaviour : public virtual Object {
public:
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {}
};

struct AnimatorState {
    std::string Name;
    std::string Tag;
    Ref<AnimationClip> Clip;
    float Speed = 1;
    /// Unless it is set, the clip says whether the state loops.
    std::optional<bool> Loop;
    std::vector<AnimatorTransition> Transitions;
    std::vector<Ref<StateMachineBehaviour>> Behaviours;
};

struct AnimatorLayer {
    std::string Name;
    /// The first layer always counts fully.
    float Weight = 1;
    bool Additive = false;
    /// Empty for the first state.
    std::string DefaultState;
    std::vector<AnimatorState> States;
};

/// The state machines of an animator: parameters, and layers of states joined by transitions.
class AnimatorController : public Asset {
    QUOR_TYPE(AnimatorController);

public:
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorLayer> Layers;

    /// -1 when there is none.
    int FindParameter(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;
    /// What is wrong with it, one line each: transitions to unknown states, unknown parameters, conditions that do
    /// not fit their parameter, transitions with neither conditions nor exit time. Empty when nothing is.
    std::vector<std::string> Problems() const;
};

} // namespace engine
