#pragma once

#include "app/login/super_login_state_transition.h"

/// Makes a live account of the server's reply or of the device's state, and brings the session up to date. For a
/// banned account it never ends.
class AccountSetupSubTransition : public SuperLoginStateTransition::SubTransition {
public:
    explicit AccountSetupSubTransition(SuperLoginStateTransition& owner) : SubTransition(owner) {}

private:
    Routine OnLoad(Ref<SuperLoginStateTransition::Context> context) override;

    void InitializeAccount();
    Routine SynchronizeSession();
};
