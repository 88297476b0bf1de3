/*
 * Shows one widget for each toast that the menu is opened with, and closes the menu by a countdown
 * or a press. OnOpen grows the list of widgets to the number of toasts, has them filled through
 * the widget's Initialize and starts the countdown. Widgets stay in the list for later opens, so
 * Initialize first resets what an earlier toast may have left. The countdown is stopped on closing
 * and before a new one starts.
 */
#include "liveops/challenges/challenge_overlay_menu.h"

#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/text.h"
#include "ui/animation/rizev_context.h"
#include "ui/buttons/uber_button.h"
#include "ui/util/ui_util.h"

QUOR_REGISTER(ChallengeOverlayWidget) {
    QUOR_FIELDS(m_HeaderText, m_ToastText, m_ProgressBarText, m_Checkmark, m_ProgressBar, ProgressBarController,
                CompleteController);
}

QUOR_REGISTER(ChallengeOverlayMenu) {
    QUOR_FIELDS(m_Widget, m_Button, m_AutoCloseSeconds);
}

namespace {

// A target of 0 or less counts as reached and gives a full bar. 3 of 4 gives 0.75, and a value
// above the target gives more than 1.
float Fraction(int32_t value, int32_t target) {
    return target > 0 ? static_cast<float>(value) / static_cast<float>(target) : 1.0f;
}

} // namespace

void ChallengeOverlayWidget::Awake() {
    ProgressBarController->Initialize(m_ProgressBar ? m_ProgressBar->GetSceneObject() : GetSceneObject());
    CompleteController->Initialize(GetSceneObject());
}

void ChallengeOverlayWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {ProgressBarController, CompleteController});
}

void ChallengeOverlayWidget::Initialize(const IChallengeToastData& toast) {
    m_Checkmark->SetActive(false);
    GetTransform()->SetLocalScale(Vector3(1));
    m_HeaderText->SetText(toast.LocalizedTitle());
    m_ToastText->SetText(toast.LocalizedToast());
    m_ProgressBarText->SetText(Format("{0}/{1}", toast.EndingValue(), toast.TargetValue()));
    const int32_t target = toast.TargetValue();
    ProgressBarController->Play(New<RizevFromToPercentContext>(Fraction(toast.StartingValue(), target),
                                                               Fraction(toast.EndingValue(), target), FillSeconds));
    // The fill plays either way; the checkmark and the completion animation need an ending value
    // of at least the target.
    if (toast.EndingValue() < target) return;
    m_Checkmark->SetActive(true);
    CompleteController->Play();
}

void ChallengeOverlayMenu::Awake() {
    OverlayMenuT::Awake();
    m_Widget->GetSceneObject()->SetActive(false);
    // The template is itself the first widget, so a single toast needs no copy.
    m_Widgets = {m_Widget};
    m_Button->RegisterOnActivePressed(Bind(this, &ChallengeOverlayMenu::OnButtonClicked));
}

void ChallengeOverlayMenu::OnOpen(const Ref<ChallengeOverlayData>& data) {
    if (!data || data->ChallengeToastData.empty()) {
        return Core::DebugUtil::DevException("[ChallengeOverlayMenu] menuData.ChallengeToastData is null or empty.");
    }
    // Copies are made before any toast animates, so that none copies another's animation in mid-play.
    while (m_Widgets.size() < data->ChallengeToastData.size())
        m_Widgets.push_back(Instantiate(m_Widget, m_Widget->GetTransform()->Parent()));
    UIUtil::DisplayWithExpandableWidgetList(
        data->ChallengeToastData,
        [](const Ref<IChallengeToastData>& toast, ChallengeOverlayWidget& widget) { widget.Initialize(*toast); },
        m_Widgets);
    // A countdown left from an earlier open would close this one too soon.
    m_AutoClose.Stop();
    m_AutoClose = StartRoutine(AutoClose(m_AutoCloseSeconds));
}

void ChallengeOverlayMenu::OnClosing() {
    m_AutoClose.Stop();
}

void ChallengeOverlayMenu::OnButtonClicked() {
    // A press in a state not listed here is ignored.
    const State state = MenuState();
    if (state == State::Open || state == State::Opening || state == State::Background || state == State::Defocused)
        CloseMenu();
}

Routine ChallengeOverlayMenu::AutoClose(float seconds) {
    co_await engine::WaitRealSeconds(seconds);
    CloseMenu();
}
