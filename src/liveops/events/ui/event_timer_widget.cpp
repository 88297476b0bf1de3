/*
 * Shows an event's phase and countdown by polling its source. Update compares the current phase
 * with the cached one, passes a change to SwitchPhase for the label and the visibility, and then
 * lets UpdatePhase write the countdown. Nothing is written until Setup has given a source.
 */
#include "liveops/events/ui/event_timer_widget.h"

#include "core/localization/loc_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "liveops/events/components/event_component_ui.h"

QUOR_REGISTER(EventTimerWidget) {
    QUOR_FIELDS(m_TimerText, m_TimerDurationText, m_HideLabelIfNotPost);
}

void EventTimerWidget::Awake() {
    m_TimerDurationTextHelper = TimerTextHelper(m_TimerDurationText);
}

void EventTimerWidget::Setup(const Ref<IEventTimerController>& uiController) {
    m_UIController = uiController;
}

void EventTimerWidget::Update() {
    if (!m_UIController) return;
    const EventPhase phase = m_UIController->Timing().CurrentPhase();
    // The cache is empty at first, so the first frame with a source counts as a change in whatever
    // phase the event is.
    if (!m_PhaseCache || *m_PhaseCache != phase) {
        SwitchPhase(phase);
        m_PhaseCache = phase;
    }
    UpdatePhase(phase);
}

void EventTimerWidget::UpdatePhase(EventPhase phase) {
    if (phase == EventPhase::Pre) {
        m_TimerDurationTextHelper.Update(m_UIController->Timing().TimeUntilActive());
    } else if (phase == EventPhase::Main) {
        m_TimerDurationTextHelper.Update(m_UIController->Timing().TimeUntilEnd());
    }
}

void EventTimerWidget::SwitchPhase(EventPhase phase) {
    if (m_TimerDurationText)
        m_TimerDurationText->GetSceneObject()->SetActive(phase == EventPhase::Pre || phase == EventPhase::Main);
    if (!m_TimerText) return;
    // With this flag the label shows in Post alone: Ended hides it too, although the switch below
    // has a text for that phase.
    if (m_HideLabelIfNotPost) {
        const bool post = phase == EventPhase::Post;
        m_TimerText->GetSceneObject()->SetActive(post);
        if (!post) return;
    }
    switch (phase) {
        case EventPhase::Pre: m_TimerText->SetText(LocUtil::Localize(TIMER_LOC_PRE)); break;
        case EventPhase::Main: m_TimerText->SetText(LocUtil::Localize(TIMER_LOC_MAIN)); break;
        case EventPhase::Post:
        case EventPhase::Ended:
            // The wrapper's {0} takes the localized text: "Over" would become
            // "<color=#FFC000>Over</color>".
            m_TimerText->SetText(Format(POST_COLOR_WRAPPER, LocUtil::Localize(TIMER_LOC_POST)));
            break;
        case EventPhase::None: m_TimerText->SetText({}); break;
    }
}
