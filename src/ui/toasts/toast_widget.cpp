/*
 * Runs a toast through entrance, countdown and exit. Setup stores the data, resets the timer and
 * plays the entrance; Update adds up frame time until the duration is passed, then plays the exit.
 * The end of the exit deactivates the object and calls back the owner.
 */
#include "ui/toasts/toast_widget.h"

#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/text.h"
#include "ui/toasts/toast_data.h"

QUOR_REGISTER(ToastWidgetBase) {
    QUOR_FIELDS(m_OnOpen, m_OnClose);
}

QUOR_REGISTER(ToastWidget) {
    QUOR_FIELDS(m_TitleText, m_DescriptionContainer, m_DescriptionText);
}

void ToastWidgetBase::Setup(const Ref<IToastData>& data, const Delegate<void()>& onClose) {
    // First, as the end of an exit that is cut short would hide the new toast.
    m_OnCloseCallback = nullptr;
    m_OnClose->Stop();

    m_ToastData = data;
    m_OnCloseCallback = onClose;
    m_Timer = 0;
    m_Leaving = false;
    GetSceneObject()->SetActive(true);
    m_OnOpen->Play();
    OnSetup();
}

void ToastWidgetBase::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_OnOpen, m_OnClose});
}

void ToastWidgetBase::Awake() {
    m_OnOpen->Initialize(GetSceneObject());
    m_OnClose->Initialize(GetSceneObject());
    m_OnClose->RegisterActionOnEnd(Bind(this, &ToastWidgetBase::OnCloseFinished));
    // When Setup has already stored data, hiding here would take that toast away.
    if (!m_ToastData) GetSceneObject()->SetActive(false);
}

void ToastWidgetBase::Update() {
    // Also true before the first Setup, when there is no data to read a duration from.
    if (m_Leaving) return;
    m_Timer += engine::Time::DeltaTime();
    if (m_Timer <= m_ToastData->Duration()) return;
    m_Leaving = true;
    m_OnOpen->Stop();
    m_OnClose->Play();
}

void ToastWidgetBase::OnCloseFinished() {
    GetSceneObject()->SetActive(false);
    // Emptied before the call, because the owner may call Setup on this same widget from inside
    // it, and clearing afterwards would lose the new callback.
    if (const auto callback = std::exchange(m_OnCloseCallback, nullptr)) callback();
}

void ToastWidget::OnSetup() {
    const std::string description = m_ToastData->LocalizedDescription();
    m_TitleText->SetText(m_ToastData->LocalizedTitle());
    m_DescriptionText->SetText(description);
    m_DescriptionContainer->SetActive(!description.empty());
}
