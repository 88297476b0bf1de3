#include "store/ads/ad_manager.h"

#include "core/game_util.h"
#include "core/player_prefs.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(QuorAdDirector) {
    type.Mark(PersistentDirector{});
}

bool AdManager::AdAcceptanceResolved() const {
    return PlayerPrefs::HasKey(AD_ACCEPTED_PREF);
}

void AdManager::SetAdAcceptance(bool accepted) {
    m_AcceptedAds = accepted;
    PlayerPrefs::SetInt(AD_ACCEPTANCE_PREF, accepted ? 1 : 0);
    PlayerPrefs::SetInt(AD_ACCEPTED_PREF, accepted ? 1 : 0);
    // TODO(store): pass the answer to the ad controller.
}

bool QuorAdDirector::IsAdsEnabled() {
    return !GameUtil::IsTavorinBuild();
}
