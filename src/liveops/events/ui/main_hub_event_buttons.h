#pragma once

#include <string>
#include <vector>

#include "core/messaging/message_subscriptions.h"
#include "engine/base/delegate.h"
#include "hub/main_hub_button.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Slider;
class Text;
class Transform;
} // namespace engine

class EventState;
class EventTimerWidget;
class GameMenu;

/// A bar under an event's hub button that shows an amount growing towards a maximum, then hides itself.
class MainHubEventButtonProgressBar : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(MainHubEventButtonProgressBar);

public:
    void PrepareProgressBar(float minValue, float lastAmount, float currentAmount, int32_t maxValue,
                            Delegate<void()> onProgressBarHide);
    void PlayProgressBarAnimation(float lastAmount, float currentAmount, int32_t maxValue);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    static constexpr float AnimationSeconds = 0.75f;

    void Awake() override;
    void OnAnimationEnded();
    Routine HideAfterDelay();

    Ref<engine::Slider> m_ProgressBar;
    Ref<engine::Text> m_ProgressText;
    float m_DelayToHide = 0.5f;
    Ref<RizevController> m_AnimateProgressBarController = New<RizevController>();
    Delegate<void()> m_OnProgressBarHide;
};

/// The hub's button of one live event: its picture, its timer and its marker. A press opens the event's menu.
class MainHubEventButtonWidget : public MainHubButton {
    QUOR_TYPE(MainHubEventButtonWidget);

public:
    void Initialize(const Ref<EventState>& eventState);
    /// Where currency flies to.
    Ref<engine::Transform> FlyToButton() const;
    void ShowProgressBar(float minAmount, float lastAmount, float currentAmount, int32_t maxAmount,
                         Delegate<void()> onProgressComplete);
    const Ref<EventState>& State() const { return m_EventState; }
    void SetBreadcrumbTags(std::vector<std::string> tags);

private:
    void OnActivePressed() override;

    Ref<EventTimerWidget> m_TimerWidget;
    Ref<MainHubEventButtonProgressBar> m_ButtonProgressBar;
    Ref<EventState> m_EventState;
};

/// The hub's strip of event buttons: one for each event in Main or Post that has button data, in the account's order.
/// Buttons are copies of a hidden template, reused in order and hidden when not needed.
class MainHubEventButtons : public engine::Behaviour {
    QUOR_TYPE(MainHubEventButtons);

public:
    void Rebuild();
    const std::vector<Ref<MainHubEventButtonWidget>>& Widgets() const { return m_Widgets; }
    int32_t Count() const { return m_Index; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnEventMessage(const Ref<EventState>& eventState);
    void OnMenuShown(const GameMenu& menu);
    void TryShow(const Ref<EventState>& eventState);

    Ref<MainHubEventButtonWidget> m_SourceWidget;
    std::vector<Ref<MainHubEventButtonWidget>> m_Widgets;
    int32_t m_Index = 0;
    MessageSubscriptions m_Subscriptions;
};
