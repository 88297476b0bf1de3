/*
 * Lets a test write animation steps as text, play them and move time on in fixed frames. Play has
 * to come first, as it sets the object that Get searches and the controller.
 */
#pragma once

#include <string_view>

#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "ui/animation/rizev_behaviour.h"

/// Builds an object whose animation holds the given steps, plays it, and steps sixteenths of a second.
class AnimationStepTest : public EngineTest {
protected:
    void Play(std::string_view steps, std::string_view components = "", const Ref<IRizevContext>& context = nullptr) {
        m_Object = test::BuildObject(Concat("{ RizevBehaviour: { Controller: [", steps, "] },", components, "}"));
        m_Controller = Get<RizevBehaviour>()->Controller();
        m_Controller->Play(context);
    }

    // Time is rounded to whole frames: 0.5 makes 8 steps, 0.1 makes 2 (0.125 seconds), and 0.03
    // makes none.
    static void Advance(float seconds) { Step(engine::RoundToInt(seconds * 16), 1.0f / 16); }

    template <class T>
    Ref<T> Get() const {
        return m_Object->GetComponentInChildren<T>();
    }

    Ref<engine::SceneObject> m_Object;
    Ref<RizevController> m_Controller;
};
