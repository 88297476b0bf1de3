/*
 * Keeps one popup object across scenes and refills it for each message. Open writes the texts,
 * starts the animation, stores the callbacks and starts a pause; a button press goes through
 * Answer, which undoes this in a fixed order and then runs the matching callback. The coroutine
 * versions wait until no message is shown, open theirs and wait again. The static functions reach
 * the object through s_Singleton, which OnAwake sets and OnDestroy clears.
 */
#include "ui/popups/system_popup.h"

#include "core/game_util.h"
#include "core/localization/loc_util.h"
#include "core/util/util.h"
#include "engine/base/guid.h"
#include "engine/base/registered.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "ui/buttons/uber_button.h"

using Core::TimeScaleManager;

QUOR_REGISTER(SystemPopup) {
    QUOR_FIELDS(m_RootObject, m_TitleText, m_BodyText, m_AcceptButton, m_AcceptText, m_DeclineButton, m_DeclineText,
                m_DevBody, m_DevBodyText, m_BugButton, m_JiraButton);
}

void SystemPopup::Open(std::string_view title, std::string_view body, std::string_view accept, const Action& onAccept,
                       std::string_view declineText, const Action& onDecline, std::string_view,
                       std::string_view devBody, PopupMenuType popupType) {
    const Ref<SystemPopup> popup = s_Singleton;
    // IsOpen is already false during the close animation, so a new message may take over the popup
    // at that point.
    if (!popup || popup->IsOpen()) return;
    popup->SetMessage(title, body, popupType);
    popup->SetDevBody(devBody);
    popup->SystemMenuBase::Open();
    popup->SetAnswers(accept, onAccept, declineText, onDecline);
    popup->m_RootObject->SetActive(true);
    // m_PauseID holds a single handle, so an earlier pause has to end before the new handle
    // overwrites it.
    popup->EndPause();
    // Before the first state has its clock there is no game time to stop: start-up can fail that early.
    if (TimeScaleManager::Exists()) popup->m_PauseID = TimeScaleManager::StartTimeEvent(0, false);
}

// Takes its texts by value because the coroutine outlives the call, and views could dangle while
// it waits. It passes no callbacks, so a caller that needs the answer reads Result afterwards.
Routine SystemPopup::OpenAsync(std::string title, std::string body, std::string accept, std::string declineText,
                               PopupMenuType popupType) {
    co_await WaitWhile(&IsMenuOpen);
    Open(title, body, accept, nullptr, declineText, nullptr, {}, {}, popupType);
    // Not just until it is closed: another message that waited may be open by the time this looks again.
    const std::string opening = s_Singleton ? s_Singleton->m_UUID : "";
    co_await WaitWhile([&] { return IsMenuOpen() && s_Singleton->m_UUID == opening; });
}

void SystemPopup::DevOpen(std::string_view devTitle, std::string_view devBody, const Action& onConfirm,
                          PopupMenuType popupType) {
    // Repeats the tests that Open makes, because otherwise the line after Open would hide the body
    // of a message that someone else is showing.
    if (Core::Util::IsRelease() || !s_Singleton || s_Singleton->IsOpen()) return;
    Open(devTitle, {}, {}, onConfirm, {}, nullptr, devTitle, devBody, popupType);
    // The developer body says it all.
    s_Singleton->m_BodyText->GetSceneObject()->SetActive(false);
}

Routine SystemPopup::DevOpenAsync(std::string devTitle, std::string devBody) {
    if (Core::Util::IsRelease()) co_return;
    co_await WaitWhile(&IsMenuOpen);
    DevOpen(devTitle, devBody);
    co_await WaitWhile(&IsMenuOpen);
}

std::string SystemPopup::Language() const {
    return engine::Localizer::CurrentLanguageCode();
}

void SystemPopup::OnAwake() {
    s_Singleton = this;
    engine::KeepAcrossScenes(GetSceneObject());
    m_AcceptButton->RegisterOnActivePressed(Bind(this, &SystemPopup::OnAccept));
    m_DeclineButton->RegisterOnActivePressed(Bind(this, &SystemPopup::OnDecline));
    m_BugButton->RegisterOnActivePressed(Bind(this, &SystemPopup::OnBug));
    m_JiraButton->RegisterOnActivePressed(Bind(this, &SystemPopup::OnJira));
    m_RootObject->SetActive(false);
}

void SystemPopup::OnDestroy() {
    // An instance that has been replaced must not clear the reference to its successor.
    if (s_Singleton == this) s_Singleton = nullptr;
    // Without this the pause would outlive the popup, with nobody left to end it.
    EndPause();
}

void SystemPopup::OnClosed() {
    // Waits for the end of the close animation. If a new message opens before that, the base class
    // skips this call and the root stays visible.
    m_RootObject->SetActive(false);
}

void SystemPopup::SetMessage(std::string_view title, std::string_view body, PopupMenuType popupType) {
    m_TitleText->SetText(Concat(GameUtil::IsTavorinBuild() ? "QX " : "", title));
    m_BodyText->SetText(std::string(body));
    // Undoes what DevOpen may have hidden, since the same object serves each message.
    m_BodyText->GetSceneObject()->SetActive(true);
    m_DevBody->SetActive(false);
    m_ID = AnalyticsID(popupType);
    // A fresh value for each message lets OpenAsync tell its own from a later one.
    m_UUID = engine::Guid::NewGuid().ToString();
}

void SystemPopup::SetDevBody(std::string_view devBody) {
    if (Core::Util::IsRelease() || devBody.empty()) return;
    m_DevBodyText->SetText(std::string(devBody));
    m_DevBody->SetActive(true);
}

void SystemPopup::SetAnswers(std::string_view accept, const Action& onAccept, std::string_view declineText,
                             const Action& onDecline) {
    m_AcceptText->SetText(accept.empty() ? LocUtil::Localize("Menu_Okay") : std::string(accept));
    m_OnAccept = onAccept;
    m_DeclineButton->GetSceneObject()->SetActive(!declineText.empty());
    m_DeclineText->SetText(std::string(declineText));
    m_OnDecline = onDecline;
}

void SystemPopup::Answer(CloseResult result) {
    // The buttons still work during the close animation.
    if (!IsOpen()) return;
    // Stored before Close, which routes a message carrying this popup, so that a receiver reading
    // ActionDone gets the new answer.
    m_Result = result;
    // A local copy, because the members are cleared next and the callback may open a message that
    // fills them again.
    const Action callback = result == CloseResult::Accept ? m_OnAccept : m_OnDecline;
    m_OnAccept = m_OnDecline = nullptr;
    // Before anything that may open the next message, which starts a pause of its own.
    EndPause();
    Close();
    // Runs last: Open ignores calls while IsOpen holds, so a callback could not show the next
    // message before Close.
    if (callback) callback();
}

void SystemPopup::EndPause() {
    // The handle is cleared as it is read, so a second call finds INVALID_HANDLE and does nothing.
    const int32_t pause = std::exchange(m_PauseID, TimeScaleManager::INVALID_HANDLE);
    if (pause != TimeScaleManager::INVALID_HANDLE && TimeScaleManager::Exists()) TimeScaleManager::EndTimeEvent(pause);
}

void SystemPopup::OnBug() {
    for (const DeveloperTools* tools : engine::Registered<DeveloperTools>::All()) tools->CopyDebugInfo();
}

void SystemPopup::OnJira() {
    for (const DeveloperTools* tools : engine::Registered<DeveloperTools>::All()) tools->OpenBugEmail();
}
