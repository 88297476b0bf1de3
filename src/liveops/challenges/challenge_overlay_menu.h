#pragma once

#include <vector>

#include "liveops/challenges/challenge_toast_data.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

class UberButton;

/// One toast: whose challenge, its text, and a bar that fills from where the challenge stood to where it stands, with
/// the completion animation when the target is reached.
class ChallengeOverlayWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(ChallengeOverlayWidget);

public:
    static constexpr float FillSeconds = 0.5f;

    void Initialize(const IChallengeToastData& toast);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    Ref<RizevController> ProgressBarController = New<RizevController>();
    Ref<RizevController> CompleteController = New<RizevController>();

private:
    void Awake() override;

    Ref<engine::Text> m_HeaderText;
    Ref<engine::Text> m_ToastText;
    Ref<engine::Text> m_ProgressBarText;
    Ref<engine::SceneObject> m_Checkmark;
    /// The bar that the progress animation fills; the widget's own slider when not set.
    Ref<engine::Slider> m_ProgressBar;
};

/// The challenges a run advanced, one toast each, shown together when the battle's summary opens it. It closes by
/// itself after some seconds of real time, or on a tap.
class ChallengeOverlayMenu : public OverlayMenuT<ChallengeOverlayData> {
    QUOR_TYPE(ChallengeOverlayMenu);

public:
    const std::vector<Ref<ChallengeOverlayWidget>>& Widgets() const { return m_Widgets; }

private:
    void Awake() override;
    void OnOpen(const Ref<ChallengeOverlayData>& data) override;
    void OnClosing() override;
    void OnButtonClicked();
    Routine AutoClose(float seconds);

    Ref<ChallengeOverlayWidget> m_Widget;
    Ref<UberButton> m_Button;
    float m_AutoCloseSeconds = 4;

    std::vector<Ref<ChallengeOverlayWidget>> m_Widgets;
    RoutineHandle m_AutoClose;
};
