/*
 * Registers the animation step types and answers, for authoring, whether a step suits an object
 * and how long it runs.
 */
#include "ui/animation/dererev.h"

#include "engine/reflect/register.h"

QUOR_ENUM(RizevDurationType, Arbitrary, Infinite, Fixed);

QUOR_REGISTER(DererevBase) {}

QUOR_REGISTER(DererevTimedTween) {
    QUOR_FIELDS(m_Duration);
}

QUOR_REGISTER(DererevLoopableTween) {
    QUOR_FIELDS(m_Loop, m_UpdateBeforeStart);
}

bool DererevBase::EditorValidate(engine::SceneObject& sceneObject, std::string& error) const {
    error = OnEditorValidate(sceneObject);
    return error.empty();
}

RizevDurationType DererevBase::GetEditorDuration(float& seconds) const {
    seconds = -1;
    return RizevDurationType::Arbitrary;
}

RizevDurationType DererevTweenBase::GetEditorDuration(float& seconds) const {
    // -1 stands for no fixed length: a 2 s tween gives 2 and Fixed, but -1 and Infinite once it
    // loops.
    seconds = Loop() ? -1 : Duration();
    return Loop() ? RizevDurationType::Infinite : RizevDurationType::Fixed;
}
