/*
 * Defines the attribution event keys and looks up their platform tokens in the engine settings.
 */
#include "analytics/dispatch/attribution.h"

#include "core/build_config.h"
#include "engine/reflect/register.h"
#include "engine/storage/settings.h"

QUOR_REGISTER(AttributionDirector) {
    type.Mark(PersistentDirector{});
}

// constinit guarantees that these constants are initialized at compile time, so static
// initializers in other files can use them in any order.
constinit const QuorAttributionEvents QuorAttributionEvents::AD_REWARD_GRANTED_KEY{"AD_REWARD_GRANTED_KEY"};
constinit const QuorAttributionEvents QuorAttributionEvents::REVENUE_KEY{"REVENUE_KEY"};
constinit const QuorAttributionEvents QuorAttributionEvents::UNIQUE_PAYMENT_KEY{"UNIQUE_PAYMENT_KEY"};
constinit const QuorAttributionEvents QuorAttributionEvents::TUTORIAL_COMPLETED{"TUTORIAL_COMPLETED"};
constinit const QuorAttributionEvents QuorAttributionEvents::UNIQUE_AD_WATCHER_KEY{"UNIQUE_AD_WATCHER_KEY"};

std::string QuorAttributionEvents::Token() const {
    const bool isIOS = Core::BuildConfig::Current().Platform == Core::BuildPlatform::IOS;
    const engine::Json* tokens = engine::Settings::Find("attributionTokens");
    const engine::Json* byPlatform = tokens ? tokens->Find(m_Name) : nullptr;
    // Every platform but iOS reads the android entry. A gap at any level, be it the setting, the
    // name or the platform, passes a null down to the empty result.
    const engine::Json* token = byPlatform ? byPlatform->Find(isIOS ? "ios" : "android") : nullptr;
    return token ? token->AsString() : std::string();
}
