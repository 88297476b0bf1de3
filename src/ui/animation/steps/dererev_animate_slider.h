#pragma once

#include "ui/animation/dererev.h"

namespace engine {
class Slider;
}

/// Moves the object's slider between the ends of a `RizevFromToPercentContext`. A duration that a context gives stays
/// in the definition, for every controller that shares it.
class DererevAnimateSlider : public DererevTween<DererevAnimateSlider, DererevTimedTween> {
public:
    class Player : public RizevTweenPlayer<DererevAnimateSlider> {
        bool TryPlay(const Ref<IRizevContext>& context) override;
        void OnUpdateTween(float time, float) override;
        void OnEndTween(bool) override;

        Ref<RizevFromToPercentContext> m_Context;
        Ref<engine::Slider> m_Slider;
        float m_Number = 0;
    };

    void SetDuration(float duration) { m_Duration = duration; }

private:
    std::string OnEditorValidate(engine::SceneObject& target) const override;
};
