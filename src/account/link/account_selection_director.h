#pragma once

#include <string>
#include <string_view>

#include "account/link/link_commands.h"
#include "core/services/director.h"
#include "engine/scene/routine.h"

/// Chooses between the device's account and the one that a sign-in belongs to, and links the two.
class AccountSelectionDirector : public IDirector {
public:
    /// The keys of the older sign-in scheme.
    static constexpr std::string_view BACKEND_PREFS_ID_KEY = "backendguid";
    static constexpr std::string_view CUSTOM_ID_PREFS_KEY = "customguid";

    static Ref<AccountSelectionDirector> Instance() { return Director::GetOrCreate<AccountSelectionDirector>(); }

    /// Leaves the account to log in to in the account record; without one there, the login creates one.
    Routine SelectAccount(SocialAuthenticatorType type);
    /// Ties the selected sign-in to the account. The player settles a conflict.
    /// Without a password, the record's, which must then hold the account.
    Routine LinkAccount(SocialAuthenticatorType type, std::string accountID, std::string password = {});

    void OnCreate() override;

private:
    Routine AuthenticateSelectedSocial(SocialAuthenticatorType type);
    /// Until the selected sign-in has the proof that it can give.
    Routine ProveSelectedSocial(SocialAuthenticatorType type);
    Routine TryGetSocialAccount(SocialAuthenticatorType type);
    Routine TryLinkLocalAccount(SocialAuthenticatorType type, std::string accountID);
    Routine ResolveConflict(SocialAuthenticatorType type, std::string authenticatorID, std::string accountID,
                            std::string password, AccountInfo conflict, AccountInfo local);
    static void CheatAccount();

    static void Log(std::string_view text);
    static void Log(SocialAuthenticatorType type, std::string_view text);
};
