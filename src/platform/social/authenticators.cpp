/*
 * Implements sign-in through the platform's game services, the social network and Tavorin behind
 * one interface. Each Login stores the caller's callback and starts the service's own login, whose
 * answer comes back through a completion method that calls it. The platform variant keeps its own
 * state and numbers its attempts, while the other two ask their manager for theirs.
 */
#include "platform/social/authenticators.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/device/phone_services.h"
#include "engine/reflect/register.h"
#include "platform/social/social_network_manager.h"
#include "platform/tavorin/tavorin_manager.h"

using engine::GameServices;
namespace Log = engine::Log;

QUOR_ENUM(SocialAuthenticatorType, Undefined, FirstParty, SocialNetwork, Tavorin, Membership);

QUOR_REGISTER(AndroidSocialAuthenticator) {}
QUOR_REGISTER(SocialNetworkAuthenticator) {}
QUOR_REGISTER(TavorinSocialAuthenticator) {}

std::string PlatformSocialAuthenticator::ID() const {
    // ID, UserName and Token are empty until the sign-in holds, so callers need no check of their
    // own.
    return IsAuthenticated() ? GameServices::Current()->UserId() : "";
}

std::string PlatformSocialAuthenticator::UserName() const {
    return IsAuthenticated() ? GameServices::Current()->UserName() : "";
}

bool PlatformSocialAuthenticator::IsAuthenticated() const {
    return GameServices::Current()->IsAuthenticated();
}

std::string PlatformSocialAuthenticator::Token() const {
    return IsAuthenticated() ? GameServices::Current()->IdToken() : "";
}

void PlatformSocialAuthenticator::Login(LoginCallback onComplete) {
    // Set only by a successful answer, so a failed or abandoned attempt does not block the next
    // one. The refused caller is told false although the player is signed in.
    if (m_AuthenticationRan) {
        Log::Info("[PlatformSocialAuthenticator] Cannot authenticate twice");
        if (!onComplete) return Log::Info("[PlatformSocialAuthenticator] There is no callback to tell");
        return onComplete(false);
    }

    Log::Info("[PlatformSocialAuthenticator] Starting authentication");
    // A login begun while another runs takes over: its callback replaces the earlier one, and the
    // earlier answer no longer matches the attempt number.
    m_OnComplete = std::move(onComplete);
    PreAuthenticate();
    // Set before the call, since an answer given within Authenticate would clear it first and
    // leave it stuck at true.
    m_Authenticating = true;
    GameServices::Current()->Authenticate(
        Bind(this, [this, attempt = ++m_Attempt](bool success, const std::string& message) {
            OnAuthenticated(attempt, success, message);
        }));
}

void PlatformSocialAuthenticator::AbandonLogin() {
    m_Authenticating = false;
    // The callback stays stored, but the answer that would have called it no longer matches.
    ++m_Attempt;
}

void PlatformSocialAuthenticator::OnAuthenticated(int attempt, bool success, const std::string& message) {
    Log::Info(Format("[PlatformSocialAuthenticator] Authenticated: {0}, message: {1}", success, message));
    // A late success is dropped as well, leaving m_AuthenticationRan false, so Login can still be
    // called again.
    if (attempt != m_Attempt) return;

    m_AuthenticationRan = success;
    m_Authenticating = false;
    if (success) Log::Info("[PlatformSocialAuthenticator] Logged in with user: " + ID());
    if (m_OnComplete) m_OnComplete(success);
}

void AndroidSocialAuthenticator::PreAuthenticate() {
    Log::Info("[AndroidSocialAuthenticator] Starting the game-services sign-in");
    // The ID token is requested here because Token returns it.
    GameServices::Current()->Activate(
        {.RequestServerAuthCode = true, .ForceRefreshToken = false, .RequestIdToken = true});
}

std::string SocialNetworkAuthenticator::ID() const {
    return SocialNetworkManager::Instance()->GetUserID();
}

bool SocialNetworkAuthenticator::IsAuthenticated() const {
    return SocialNetworkManager::Instance()->IsLoggedIn();
}

std::string SocialNetworkAuthenticator::Token() const {
    return SocialNetworkManager::Instance()->GetAccessToken();
}

bool SocialNetworkAuthenticator::Authenticating() const {
    return SocialNetworkManager::Instance()->LoggingIn();
}

void SocialNetworkAuthenticator::Login(LoginCallback onComplete) {
    // Stored before the check, as OnLoginComplete calls it on both ways. An existing login is
    // answered with false, before Login returns.
    m_OnComplete = std::move(onComplete);
    if (IsAuthenticated()) {
        Log::Info("[SocialNetworkLinker] already logged in to the social network");
        return OnLoginComplete(false);
    }
    SocialNetworkManager::Instance()->Login(Bind(this, &SocialNetworkAuthenticator::OnLoginComplete));
}

void SocialNetworkAuthenticator::OnLoginComplete(bool success) {
    if (success) Log::Info("[FBSocialLinker] Logged in with user: " + ID());
    if (m_OnComplete) m_OnComplete(success);
}

std::string TavorinSocialAuthenticator::ID() const {
    // Unlike the platform's variant, ID and Token pass on what the manager gives without testing
    // for a sign-in.
    return TavorinManager::Instance()->UserID();
}

bool TavorinSocialAuthenticator::IsAuthenticated() const {
    return TavorinManager::Instance()->IsAuthenticated();
}

std::string TavorinSocialAuthenticator::Token() const {
    return TavorinManager::Instance()->AccessToken();
}

bool TavorinSocialAuthenticator::Authenticating() const {
    return TavorinManager::Instance()->LoggingIn();
}

void TavorinSocialAuthenticator::Login(LoginCallback onComplete) {
    // There is no test for an existing login, and the callback is kept after it was called, so it
    // can be called again when the manager reports another user.
    m_OnComplete = std::move(onComplete);
    TavorinManager::Instance()->Login(Bind(this, &TavorinSocialAuthenticator::OnLoginComplete));
}

void TavorinSocialAuthenticator::OnLoginComplete(bool success) {
    if (success) Log::Info("[TavorinSocialAuthenticator] Logged in with user: " + ID() + " username: " + UserName());
    if (m_OnComplete) m_OnComplete(success);
}
