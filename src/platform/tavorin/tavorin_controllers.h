#pragma once

#include "platform/tavorin/sdk/sdk_events.h"
#include "platform/tavorin/tavorin_manager.h"

/// Drives the SDK, and turns its events into `TavorinMessage`s. The override ID and the test login are ignored.
class TavorinSDKController : public Tavorin::Event::TavorinEventReceiver, public ITavorinController {
public:
    /// What `ToggleButton` was last asked for. A change of user hides the button without changing this.
    bool TavorinButtonVisibility() const { return m_TavorinButtonVisibility; }
    bool TavorinMenuOpen() const { return m_TavorinMenuOpen; }

    void OnTavorinUIVisible() override;
    void OnTavorinUIHidden() override;
    void OnUserStateChange(const Tavorin::TavorinSdk::TavorinSdkState& sdkState) override;

    bool IsAuthenticated() const override { return m_TavorinProfile.has_value(); }
    bool LoggingIn() const override { return m_LoggingIn; }
    std::string UserID() const override { return m_TavorinProfile ? m_TavorinProfile->gamerProfileId : ""; }
    std::string AccessToken() const override { return m_TavorinProfile ? m_TavorinProfile->tavorinAccessToken : ""; }
    void EditorTestLogin(std::string_view overrideID, std::string_view languageCode) override {}
    void ToggleButton(bool value) override;
    Routine Initialize(std::optional<std::string> overrideID) override;
    void Login(LoginCallback onComplete) override;
    void CheckUserAuth() override;

private:
    void ChangeUser(const Tavorin::TavorinSdk::TavorinProfile& profile);

    std::optional<Tavorin::TavorinSdk::TavorinProfile> m_TavorinProfile;
    bool m_TavorinButtonVisibility = false;
    bool m_TavorinMenuOpen = false;
    bool m_LoggingIn = false;
    LoginCallback m_OnComplete;
};

/// For builds without the SDK: it only logs, and never answers a login.
class TavorinDummyController : public ITavorinController {
public:
    bool IsAuthenticated() const override { return false; }
    bool LoggingIn() const override { return false; }
    std::string UserID() const override { return {}; }
    std::string AccessToken() const override { return {}; }
    void EditorTestLogin(std::string_view overrideID, std::string_view languageCode) override;
    void ToggleButton(bool value) override;
    Routine Initialize(std::optional<std::string> overrideID) override;
    void Login(LoginCallback onComplete) override;
    void CheckUserAuth() override;
};
