/*
 * Shows the id of a first-party login in a text. `Awake` has to run before the first click,
 * because the director ignores a login until `Init` is done.
 */
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "platform/social/social_authenticator_director.h"

/// For trying the first-party sign-in by hand, in a scene of its own.
class SocialAuthenticatorTester : public engine::Behaviour {
    QUOR_TYPE(SocialAuthenticatorTester);

    void Awake() override {
        SocialAuthenticatorDirector::Instance()->Init(Bind(this, &SocialAuthenticatorTester::ShowIdentity));
    }

    void LoginClicked() { SocialAuthenticatorDirector::Instance()->Login(SocialAuthenticatorType::FirstParty); }

    // Reached on success only: a failed or timed-out login leaves the text as it was.
    void ShowIdentity(const Ref<ISocialAuthenticator>& authenticator) {
        if (authenticator) m_ReadoutText->SetText(authenticator->ID());
    }

    Ref<engine::Text> m_ReadoutText;
};

QUOR_REGISTER(SocialAuthenticatorTester) {
    QUOR_FIELDS(m_ReadoutText);
    QUOR_METHOD(LoginClicked);
}
