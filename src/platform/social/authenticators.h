#pragma once

#include "platform/social/social_authenticator.h"

/// Signs in with the platform's own game services. A failed sign-in may be tried again, a successful one may not.
class PlatformSocialAuthenticator : public ISocialAuthenticator {
public:
    std::string ID() const override;
    std::string UserName() const override;
    SocialAuthenticatorType AuthenticatorType() const override { return SocialAuthenticatorType::FirstParty; }
    bool IsAuthenticated() const override;
    std::string Token() const override;
    bool Authenticating() const override { return m_Authenticating; }
    void Login(LoginCallback onComplete) override;
    void AbandonLogin() override;

protected:
    virtual void PreAuthenticate() = 0;

private:
    void OnAuthenticated(int attempt, bool success, const std::string& message);

    bool m_AuthenticationRan = false;
    bool m_Authenticating = false;
    /// Tells the answer to the running attempt from a late one.
    int m_Attempt = 0;
    LoginCallback m_OnComplete;
};

class AndroidSocialAuthenticator : public PlatformSocialAuthenticator {
public:
    float Timeout() const override { return 16; }

protected:
    void PreAuthenticate() override;
};

/// Signs in with the social network.
class SocialNetworkAuthenticator : public ISocialAuthenticator {
public:
    std::string ID() const override;
    std::string UserName() const override { return ID(); }
    SocialAuthenticatorType AuthenticatorType() const override { return SocialAuthenticatorType::SocialNetwork; }
    bool IsAuthenticated() const override;
    std::string Token() const override;
    bool Authenticating() const override;
    void Login(LoginCallback onComplete) override;

private:
    void OnLoginComplete(bool success);

    LoginCallback m_OnComplete;
};

/// Takes the streaming service's profile. Every later change of user completes the login again.
class TavorinSocialAuthenticator : public ISocialAuthenticator {
public:
    std::string ID() const override;
    std::string UserName() const override { return ID(); }
    SocialAuthenticatorType AuthenticatorType() const override { return SocialAuthenticatorType::Tavorin; }
    bool IsAuthenticated() const override;
    /// The profile's access token.
    std::string Token() const override;
    bool Authenticating() const override;
    bool IsEditorEnabled() const override { return true; }
    bool IsReauthenticationRequired() const override { return true; }
    void Login(LoginCallback onComplete) override;

private:
    void OnLoginComplete(bool success);

    LoginCallback m_OnComplete;
};
