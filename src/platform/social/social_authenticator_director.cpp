/*
 * Keeps one authenticator per kind in a map and runs logins through the selected one. `Init` has
 * to come first: it creates the registered classes, and `Login` does nothing until that is done. A
 * login that has a `Timeout` and is still running when its call returns puts the director on the
 * late updates, which end it once the time is past. Completion and time-out both go through
 * `OnLoginComplete`, which ends the watch and passes on successes only.
 */
#include "platform/social/social_authenticator_director.h"

#include "core/time/chrono.h"
#include "core/types/type_utility.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

namespace Log = engine::Log;

QUOR_REGISTER(SocialAuthenticatorDirector) {
    type.Mark(PersistentDirector{});
}

void SocialAuthenticatorDirector::Init(Callback onComplete) {
    // A second call leaves the authenticators and the callback of the first in place.
    if (m_Initialized) return Log::Error("[SocialAuthenticatorDirector] Should only be called once");

    Log::Info("[SocialAuthenticatorDirector] Init");
    OnComplete = std::move(onComplete);
    for (const engine::Type* type : TypeUtility::GetTypesImplementingInterface(TypeOf<ISocialAuthenticator>())) {
        Add(Cast<ISocialAuthenticator>(type->Create()));
    }
    m_Initialized = true;
}

void SocialAuthenticatorDirector::Add(const Ref<ISocialAuthenticator>& authenticator) {
    const SocialAuthenticatorType type = authenticator->AuthenticatorType();
    // `emplace` does not replace an entry, so of two classes with the same kind the first one
    // created stays and the second is dropped.
    if (m_Authenticators.emplace(type, authenticator).second) return;
    Log::Error(Format("[SocialAuthenticatorDirector] duplicate linker type attempted to be added: {0} of type {1}.",
                      authenticator->TypeName(), type) +
               Format(" already registered {0}", Find(type)->TypeName()));
}

void SocialAuthenticatorDirector::Login(SocialAuthenticatorType type) {
    if (!m_Initialized) return;
    const auto authenticator = Find(type);
    if (!authenticator) {
        return Log::Info(Format("[SocialAuthenticatorDirector] no linker initialized with type {0}", type));
    }

    Log::Info(Format("[SocialAuthenticatorDirector] logging in with selected linker type {0}", type));
    // Set before the login starts, since `OnLoginComplete` may run inside the call and finds the
    // authenticator by this kind.
    m_SelectedType = type;
    authenticator->Login(Bind(this, &SocialAuthenticatorDirector::OnLoginComplete));
    // The login may have completed inside the call.
    if (authenticator->Timeout() > 0 && authenticator->Authenticating()) Chrono::RegisterLate(this);
}

bool SocialAuthenticatorDirector::IsTypeAuthenticated(SocialAuthenticatorType type) const {
    const auto authenticator = Find(type);
    return authenticator && authenticator->IsAuthenticated();
}

bool SocialAuthenticatorDirector::IsAuthenticatorEditorEnabled(SocialAuthenticatorType type) const {
    const auto authenticator = Find(type);
    return authenticator && authenticator->IsEditorEnabled();
}

bool SocialAuthenticatorDirector::IsReauthenticationRequired(SocialAuthenticatorType type) const {
    const auto authenticator = Find(type);
    return authenticator && authenticator->IsReauthenticationRequired();
}

bool SocialAuthenticatorDirector::TryGetSocialAuthenticatorID(SocialAuthenticatorType type, std::string& id) const {
    // An authenticated kind has an entry, so the second `Find` is not empty. In the other case an
    // earlier value in `id` is wiped.
    id = IsTypeAuthenticated(type) ? Find(type)->ID() : "";
    return !id.empty();
}

void SocialAuthenticatorDirector::OnRegistered() {
    m_Watching = true;
    // An absolute time: with 100 s elapsed and a `Timeout` of 30 this is 130. The login is still
    // waited for at exactly 130, and given up on the first late update after it.
    m_TimeOut = engine::Time::Elapsed() + SelectedSocialAuthenticator()->Timeout();
}

void SocialAuthenticatorDirector::OnLateUpdate(double) {
    const auto authenticator = SelectedSocialAuthenticator();
    if (!authenticator->Authenticating() || authenticator->Timeout() <= 0 || m_TimeOut >= engine::Time::Elapsed())
        return;

    Log::Warning("[SocialLinkManager] Timed out");
    // `AbandonLogin` does not call back, so the director completes the login itself. With `false`
    // that just ends the watch.
    authenticator->AbandonLogin();
    OnLoginComplete(false);
}

Ref<ISocialAuthenticator> SocialAuthenticatorDirector::Find(SocialAuthenticatorType type) const {
    const auto* authenticator = FindValue(m_Authenticators, type);
    return authenticator ? *authenticator : nullptr;
}

void SocialAuthenticatorDirector::OnLoginComplete(bool success) {
    const auto authenticator = SelectedSocialAuthenticator();
    // A login that completed inside its own call was not registered, so `m_Watching` is still
    // false and there is nothing to deregister.
    if (authenticator->Timeout() > 0 && std::exchange(m_Watching, false)) Chrono::DeregisterLate(this);
    if (success && OnComplete) OnComplete(authenticator);
}
