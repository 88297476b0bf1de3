/*
 * Turns SDK callbacks into `TavorinMessage`s and answers logins, with a second controller that
 * just logs. `Initialize` waits for the SDK and then registers for its events. `Login` asks for
 * the user's state, and the reply arrives in `OnUserStateChange`, which updates the held profile,
 * runs the kept callback and ends the login.
 */
#include "platform/tavorin/tavorin_controllers.h"

#include "engine/base/format.h"
#include "engine/base/guarded.h"
#include "platform/tavorin/tavorin_message.h"

namespace TavorinSdk = Tavorin::TavorinSdk;

namespace {

void Log(std::string_view message) {
    engine::Log::Info(Concat("[TavorinSDKController] ", message));
}

void LogDummy(std::string_view message) {
    engine::Log::Info(Concat("[TavorinDummyController]  ", message));
}

} // namespace

void TavorinSDKController::OnTavorinUIVisible() {
    // Set before routing, so listeners that ask `TavorinMenuOpen` get the new state.
    m_TavorinMenuOpen = true;
    Log("tavorin menu opened");
    TavorinMessage::Route(TavorinMessage::Type::UIVisible, NullMessageData::Empty);
}

void TavorinSDKController::OnTavorinUIHidden() {
    m_TavorinMenuOpen = false;
    Log("tavorin menu closed");
    TavorinMessage::Route(TavorinMessage::Type::UIHidden, NullMessageData::Empty);
}

void TavorinSDKController::OnUserStateChange(const TavorinSdk::TavorinSdkState& sdkState) {
    Log("OnUserStateChange start");
    TavorinSdk::HideTavorinAccessButton();

    const auto& profile = sdkState.currentProfile;
    // With user A held, a state for A sends no message and merely refreshes the profile below,
    // while a state for B goes through `ChangeUser`.
    if (profile && (!m_TavorinProfile || profile->gamerProfileId != UserID())) ChangeUser(*profile);
    // The same user comes back with a new access token at each check.
    if (profile) m_TavorinProfile = *profile;

    // Start-up waits for the flag, so a failing callback must not leave it set.
    if (m_OnComplete) engine::RunGuarded([&] { m_OnComplete(profile.has_value()); });
    // Cleared after the callback, inside which `LoggingIn` therefore still reads true if a login
    // was under way.
    m_LoggingIn = false;
    Log("OnUserStateChange end");
}

void TavorinSDKController::ChangeUser(const TavorinSdk::TavorinProfile& profile) {
    // Must come before the assignment: the first-login flag is true just while no profile is held,
    // so storing the profile first would make it false for everyone.
    TavorinMessage::Route(TavorinMessage::Type::UserChange,
                          TavorinMessage::TavorinUserData(profile, !m_TavorinProfile));
    m_TavorinProfile = profile;
    Log("tavorin returned with user " + profile.gamerProfileId);
}

void TavorinSDKController::ToggleButton(bool value) {
    if (value == m_TavorinButtonVisibility) return;
    m_TavorinButtonVisibility = value;
    if (value) {
        TavorinSdk::ShowTavorinAccessButton();
    } else {
        TavorinSdk::HideTavorinAccessButton();
    }
    Log(Format("tavorin setting button to {0}", value));
}

Routine TavorinSDKController::Initialize(std::optional<std::string>) {
    Log("Waiting for SDK Tavorin");
    // `IsInitialized` does not create the implementation, so this wait ends once something else
    // has done so.
    co_await WaitUntil(TavorinSdk::IsInitialized);
    Tavorin::Event::RegisterEventReceiver(*this);
    Log("SDK finished");
}

void TavorinSDKController::Login(LoginCallback onComplete) {
    Log("Starting Tavorin login");
    // The reply comes in a later dispatch, so the callback and flag set below are in place by
    // then. If this call throws, neither is changed.
    CheckUserAuth();
    m_OnComplete = std::move(onComplete);
    m_LoggingIn = true;
}

void TavorinSDKController::CheckUserAuth() {
    TavorinSdk::CheckUserAuth();
    Log("CheckUserAuth");
}

void TavorinDummyController::EditorTestLogin(std::string_view, std::string_view) {
    LogDummy("EditorTestLogin");
}

void TavorinDummyController::ToggleButton(bool value) {
    LogDummy(Format("ToggleButton:{0}", value));
}

Routine TavorinDummyController::Initialize(std::optional<std::string>) {
    LogDummy("Dummy Controller Start");
    co_return;
}

void TavorinDummyController::Login(LoginCallback) {
    LogDummy("Login");
}

void TavorinDummyController::CheckUserAuth() {
    LogDummy("CheckUserAuth");
}
