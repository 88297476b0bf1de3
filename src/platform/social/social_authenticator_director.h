#pragma once

#include "core/services/director.h"
#include "core/time/updatable.h"
#include "engine/base/containers.h"
#include "platform/social/social_authenticator.h"

/// Holds one authenticator of each kind, starts logins and times them out.
class SocialAuthenticatorDirector : public IDirector, public ILateUpdatable {
public:
    using Callback = Delegate<void(const Ref<ISocialAuthenticator>&)>;

    static Ref<SocialAuthenticatorDirector> Instance() { return Director::GetOrCreate<SocialAuthenticatorDirector>(); }

    /// `onComplete` hears every successful login, and may be empty.
    void Init(Callback onComplete);
    /// Selects the kind and starts its login, which is over once it is no longer `Authenticating`.
    void Login(SocialAuthenticatorType type);
    void Select(SocialAuthenticatorType type) { m_SelectedType = type; }

    /// Each is empty when no authenticator of that kind is registered.
    Ref<ISocialAuthenticator> SelectedSocialAuthenticator() const { return Find(m_SelectedType); }
    Ref<ISocialAuthenticator> FirstParty() const { return Find(SocialAuthenticatorType::FirstParty); }
    Ref<ISocialAuthenticator> Tavorin() const { return Find(SocialAuthenticatorType::Tavorin); }

    bool IsTypeAuthenticated(SocialAuthenticatorType type) const;
    bool IsAuthenticatorEditorEnabled(SocialAuthenticatorType type) const;
    bool IsReauthenticationRequired(SocialAuthenticatorType type) const;
    bool TryGetSocialAuthenticatorID(SocialAuthenticatorType type, std::string& id) const;

    Callback OnComplete;

private:
    void OnRegistered() override;
    void OnLateUpdate(double deltaTime) override;

    Ref<ISocialAuthenticator> Find(SocialAuthenticatorType type) const;
    void Add(const Ref<ISocialAuthenticator>& authenticator);
    void OnLoginComplete(bool success);

    OrderedMap<SocialAuthenticatorType, Ref<ISocialAuthenticator>> m_Authenticators;
    SocialAuthenticatorType m_SelectedType = SocialAuthenticatorType::FirstParty;
    bool m_Initialized = false;
    /// Registered for the late updates, which watch for the time-out.
    bool m_Watching = false;
    double m_TimeOut = 0;
};
