#pragma once

#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/behaviour.h"

namespace engine {
class CanvasGroup;
}

/// One full-screen panel of a splash playlist.
class SplashScreenBehaviour : public engine::Behaviour {
public:
    /// The player goes on to the next panel once this is true.
    virtual bool IsFinished() const { return m_IsFinished; }
    virtual void SetIsFinished(bool finished) { m_IsFinished = finished; }

private:
    bool m_IsFinished = false;
};

/// A panel that fades in, holds and fades out.
class FadeSplashScreenBehaviour : public SplashScreenBehaviour {
    QUOR_TYPE(FadeSplashScreenBehaviour);

    void Start() override;
    Routine Play();
    Routine Fade(float from, float to);

    float m_Duration = 0;
    float m_FadeDuration = 0;
    Ref<engine::CanvasGroup> m_CanvasGroup;
};

/// The templates of the panels to show, in order.
class SplashScreenPlaylist : public engine::DataAsset {
    QUOR_TYPE(SplashScreenPlaylist);

public:
    const std::vector<Ref<SplashScreenBehaviour>>& Screens() const { return m_Screens; }

private:
    std::vector<Ref<SplashScreenBehaviour>> m_Screens;
};
