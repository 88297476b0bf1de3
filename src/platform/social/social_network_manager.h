#pragma once

#include "core/services/director.h"
#include "engine/base/delegate.h"

#include <string>

/// The social network's SDK. Token and id are empty while nobody is logged in.
class ISocialNetworkController : public virtual Object {
public:
    virtual bool LoggingIn() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void Login(Delegate<void(bool)> onComplete) = 0;
    virtual std::string GetAccessToken() const = 0;
    virtual std::string GetUserID() const = 0;
};

/// For builds without that SDK: nobody is logged in, and a login is never answered.
class OfflineSocialNetworkController : public ISocialNetworkController {
public:
    bool LoggingIn() const override { return false; }
    bool IsInitialized() const override { return false; }
    bool IsLoggedIn() const override { return false; }
    void Login(Delegate<void(bool)> onComplete) override {}
    std::string GetAccessToken() const override { return {}; }
    std::string GetUserID() const override { return {}; }
};

/// Owns the social network's controller for the whole run, and forwards to it.
class SocialNetworkManager : public IDirector {
public:
    static Ref<SocialNetworkManager> Instance() { return Director::GetOrCreate<SocialNetworkManager>(); }

    void OnCreate() override;

    bool LoggingIn() const { return m_Controller->LoggingIn(); }
    bool IsInitialized() const { return m_Controller->IsInitialized(); }
    bool IsLoggedIn() const { return m_Controller->IsLoggedIn(); }
    void Login(Delegate<void(bool)> onComplete) { m_Controller->Login(std::move(onComplete)); }
    std::string GetAccessToken() const { return m_Controller->GetAccessToken(); }
    std::string GetUserID() const { return m_Controller->GetUserID(); }

private:
    Ref<ISocialNetworkController> m_Controller;
};
