#pragma once

#include <vector>

#include "app/loading/splash_screen_behaviour.h"

class DownloadWarningWidget;
class LoadingScreenTipsData;
namespace engine {
class Button;
class Text;
} // namespace engine

/// The panel of a change of game state: what is being loaded or downloaded, and tips. It never finishes by itself.
class LoadingScreenBehaviour : public SplashScreenBehaviour {
    QUOR_TYPE(LoadingScreenBehaviour);

public:
    static constexpr float TEXT_UPDATE_PERIOD = 0.1f;
    static constexpr float SHOW_BYTES_TEXT_DURATION = 0.5f;

    /// No tip comes again before all have been shown.
    void ShowTip();

private:
    void Awake() override;
    void Update() override;

    void RefreshStatus();
    void RefreshTip();
    void InitializeTips();
    bool IsWarningShowing() const;
    void ShowTipContainer(bool show) const;

    Ref<engine::Text> m_LoadingAndDownloadingText;
    Ref<engine::SceneObject> m_TipContainer;
    Ref<engine::Text> m_TipText;
    Ref<engine::Button> m_TapButton;
    Ref<DownloadWarningWidget> m_DownloadWarning;

    uint64_t m_Downloaded = 0;
    float m_TimeSinceDownloadFinished = SHOW_BYTES_TEXT_DURATION;
    float m_TextUpdateTimer = -1;
    /// Those not yet shown in this cycle.
    std::vector<Ref<LoadingScreenTipsData>> m_TipsData;
    Ref<LoadingScreenTipsData> m_CurrentTip;
    float m_TipDisplayTimer = -1;
};
