#pragma once

#include <optional>

#include "core/localization/timer_text.h"
#include "engine/scene/behaviour.h"
#include "liveops/events/event_timing.h"

namespace engine {
class Text;
}

class IEventTimerController;

/// An event's phase label and its countdown: until Main in Pre, until the end of Main in Main. It follows its source
/// in every frame once it is set up, and writes its texts only when they change.
class EventTimerWidget : public engine::Behaviour {
    QUOR_TYPE(EventTimerWidget);

public:
    static constexpr const char* TIMER_LOC_PRE = "TXT_EventTimer_Pre";
    static constexpr const char* TIMER_LOC_MAIN = "TXT_EventTimer_Main";
    static constexpr const char* TIMER_LOC_POST = "TXT_EventTimer_Post";
    static constexpr const char* POST_COLOR_WRAPPER = "<color=#FFC000>{0}</color>";

    virtual void Setup(const Ref<IEventTimerController>& uiController);
    const Ref<IEventTimerController>& UIController() const { return m_UIController; }

protected:
    void Awake() override;
    void Update() override;
    /// Writes the countdown of the phase.
    virtual void UpdatePhase(EventPhase phase);
    /// Shows the countdown and the label of a new phase.
    virtual void SwitchPhase(EventPhase phase);

    Ref<engine::Text> m_TimerText;
    Ref<engine::Text> m_TimerDurationText;
    bool m_HideLabelIfNotPost = false;
    Ref<IEventTimerController> m_UIController;
    TimerTextHelper m_TimerDurationTextHelper;
    std::optional<EventPhase> m_PhaseCache;
};
