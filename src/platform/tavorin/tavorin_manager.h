#pragma once

#include "core/services/director.h"
#include "engine/base/delegate.h"
#include "engine/scene/routine.h"

#include <optional>
#include <string>

/// The game's side of the streaming service.
class ITavorinController : public virtual Object {
public:
    using LoginCallback = Delegate<void(bool signedIn)>;

    virtual bool IsAuthenticated() const = 0;
    virtual bool LoggingIn() const = 0;
    /// Both are empty while no profile is held.
    virtual std::string UserID() const = 0;
    /// What proves the profile to the game server.
    virtual std::string AccessToken() const = 0;
    virtual void EditorTestLogin(std::string_view overrideID, std::string_view languageCode) = 0;
    /// Shows or hides the service's access button.
    virtual void ToggleButton(bool value) = 0;
    virtual Routine Initialize(std::optional<std::string> overrideID) = 0;
    /// The callback is kept, and also hears every later change of user.
    virtual void Login(LoginCallback onComplete) = 0;
    virtual void CheckUserAuth() = 0;
};

/// Owns the streaming service's controller for the whole run, and forwards to it.
class TavorinManager : public IDirector {
public:
    static Ref<TavorinManager> Instance() { return Director::GetOrCreate<TavorinManager>(); }

    void OnCreate() override;

    bool IsAuthenticated() const { return m_TavorinSDKController->IsAuthenticated(); }
    bool LoggingIn() const { return m_TavorinSDKController->LoggingIn(); }
    std::string UserID() const { return m_TavorinSDKController->UserID(); }
    std::string AccessToken() const { return m_TavorinSDKController->AccessToken(); }
    /// Waits for the SDK, with no time-out.
    Routine Initialize(std::optional<std::string> overrideID) {
        return m_TavorinSDKController->Initialize(std::move(overrideID));
    }
    void Login(ITavorinController::LoginCallback onComplete) { m_TavorinSDKController->Login(std::move(onComplete)); }
    void ToggleButton(bool value) { m_TavorinSDKController->ToggleButton(value); }
    void EditorTestLogin(std::string_view overrideID, std::string_view languageCode) {
        m_TavorinSDKController->EditorTestLogin(overrideID, languageCode);
    }

private:
    Ref<ITavorinController> m_TavorinSDKController;
};
