/*
 * Has an account selected through a social sign-in and then requests the login state. A Tavorin
 * build repeats its own sign-in until it succeeds. Other builds try once, with the type from the
 * context or, without one, first party. That single try may fail and the load still ends normally,
 * so the login is requested either way.
 */
#include "account/link/account_link_state_transition.h"

#include "account/link/account_selection_director.h"
#include "analytics/telemetry/bootstrap_analytics.h"
#include "analytics/telemetry/loading_analytics_director.h"
#include "app/config/endpoint_manager.h"
#include "app/states/game_state_manager.h"
#include "core/game_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/player_prefs.h"
#include "platform/social/social_authenticator_director.h"
#include "platform/tavorin/quor_tavorin_event_director.h"
#include "ui/popups/system_popup.h"

namespace {

Routine SelectTavorinProfile() {
    Director::Create<QuorTavorinEventDirector>();
    for (;;) {
        co_await AccountSelectionDirector::Instance()->SelectAccount(SocialAuthenticatorType::Tavorin);
        const Ref<ISocialAuthenticator> profile = SocialAuthenticatorDirector::Instance()->Tavorin();
        if (profile && profile->IsAuthenticated()) {
            // Set before the routine returns, so the login that follows already works with this
            // profile's preference keys.
            PlayerPrefs::SetKeyPrefix(profile->ID());
            co_return;
        }
        Core::DebugUtil::DevException("[AccountLinkStateTransition] Somehow user did not sign into Tavorin");
        // A sign-in may fail without waiting for anything.
        co_await NextFrame();
    }
}

Routine SayNotSignedIn() {
    co_await SystemPopup::OpenAsync(LocUtil::Localize("SysMsg_SignInFailed_Title"),
                                    LocUtil::Localize("SysMsg_SignInFailed_Body"), LocUtil::Localize("Menu_Okay"));
}

} // namespace

bool AccountLinkStateTransition::IsInternetRequired() const {
    return EndpointManager::Instance()->IsInternetRequired();
}

Routine AccountLinkStateTransition::OnLoad(Ref<Object> stateChangeData) {
    BootflowAnalyticsDirector::Instance()->SetOrigin(BootflowAnalyticsDirector::Origin::Other, false);
    Log("AcountLinkStateTransition Start");
    LoadingAnalyticsDirector::Instance()->StartLoadingTimer(LoadingTimeKey::AccountLinkState);
    if (GameUtil::IsTavorinBuild()) {
        co_await SelectTavorinProfile();
    } else {
        const auto context = Cast<Context>(stateChangeData);
        // The context does two jobs: it picks the type, and its presence marks the sign-in as one
        // the player asked for, which decides below whether a failure is shown.
        const SocialAuthenticatorType type = context ? context->AuthenticatorType : SocialAuthenticatorType::FirstParty;
        co_await AccountSelectionDirector::Instance()->SelectAccount(type);
        // Only a sign-in that the player asked for is worth a word: the one at start-up is tried quietly.
        if (context && !SocialAuthenticatorDirector::Instance()->IsTypeAuthenticated(type)) co_await SayNotSignedIn();
    }
    // The timer stops after the failure popup has been awaited, so that wait counts towards the
    // measured time.
    LoadingAnalyticsDirector::Instance()->EndLoadingTimer(LoadingTimeKey::AccountLinkState);
    Log("AcountLinkStateTransition End");
}

Routine AccountLinkStateTransition::OnFinish(Ref<Object>) {
    GameStateManager::RequestState(GameState::Login);
    co_return;
}
