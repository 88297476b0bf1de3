#pragma once

#include <string>

#include "engine/base/ref.h"

namespace engine {
class Animator;
class SceneObject;
} // namespace engine

/// Drives an item's animator with an on, an off and a tick trigger. Held by value by the effects and items that show
/// such a state; it changes no animation unless both the on and the off trigger are named.
struct TrapEffectAnimatorController {
    /// Finds the first animator on the object or below it.
    void OnInitialize(const engine::SceneObject& object);
    /// Sets the on trigger and resets the off one.
    void OnStart();
    /// Sets the off trigger and resets the on one.
    void OnStop();
    void OnTick();

    std::string m_OnAnimatorTrigger;
    std::string m_OffAnimatorTrigger;
    std::string m_TickAnimatorTrigger;
    Ref<engine::Animator> m_Animator;
};
