#pragma once

#include "app/states/game_state_transition.h"
#include "platform/social/social_authenticator.h"

/// Runs before a login: signs in, and chooses the account to log in to.
class AccountLinkStateTransition : public GameStateTransition {
public:
    /// May go with a request for `AccountLink`. The Tavorin flavour always uses its own sign-in.
    struct Context : virtual Object {
        explicit Context(SocialAuthenticatorType type) : AuthenticatorType(type) {}

        SocialAuthenticatorType AuthenticatorType;
    };

    explicit AccountLinkStateTransition(GameState state) : GameStateTransition(state) {}

    bool IsInternetRequired() const override;

private:
    Routine OnLoad(Ref<Object> stateChangeData) override;
    Routine OnFinish(Ref<Object> stateChangeData) override;
};
