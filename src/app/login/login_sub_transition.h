#pragma once

#include "app/login/super_login_state_transition.h"

/// Decides where the account's state comes from. Every path leaves the owner with this login's reply or with none.
class LoginSubTransition : public SuperLoginStateTransition::SubTransition {
public:
    using LoginType = ::LoginType;

    explicit LoginSubTransition(SuperLoginStateTransition& owner) : SubTransition(owner) {}

private:
    Routine OnLoad(Ref<SuperLoginStateTransition::Context> context) override;

    /// Ends only when the server has made the account.
    Routine Create();
    /// Asks once for the server's state.
    Routine Stomp();
    Routine Local();
};
