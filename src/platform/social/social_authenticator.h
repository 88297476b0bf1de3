#pragma once

#include "engine/base/delegate.h"

#include <string>

/// The kinds of outside identity that an account can be linked to.
enum class SocialAuthenticatorType : int32_t { Undefined = -1, FirstParty, SocialNetwork, Tavorin, Membership };

/// Signs in with one kind of outside identity. Every registered class is found by the director.
class ISocialAuthenticator : public virtual Object {
public:
    using LoginCallback = Delegate<void(bool success)>;

    /// Both are empty while nobody is signed in.
    virtual std::string ID() const = 0;
    virtual std::string UserName() const = 0;
    virtual SocialAuthenticatorType AuthenticatorType() const = 0;
    virtual bool IsAuthenticated() const = 0;
    /// What proves the sign-in to the game server, which checks it with the identity's service: a secret, empty while
    /// nobody is signed in or when the service gave none.
    virtual std::string Token() const = 0;
    /// In seconds; 0 or less waits for ever.
    virtual float Timeout() const { return 0; }
    virtual bool Authenticating() const = 0;
    virtual bool IsEditorEnabled() const { return false; }
    /// Whether a stored local account may not be used without signing in again.
    virtual bool IsReauthenticationRequired() const { return false; }
    virtual void Login(LoginCallback onComplete) = 0;
    /// Gives the running login up, without calling back. One with a `Timeout` must stop `Authenticating` here.
    virtual void AbandonLogin() {}
};
