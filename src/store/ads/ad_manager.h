#pragma once

#include "core/services/director.h"
#include "store/ads/rewarded_ad_controller.h"

/// The ad service. It keeps the player's consent to targeted ads.
class AdManager : public IDirector {
public:
    static constexpr std::string_view AD_ACCEPTANCE_PREF = "AdAcceptance";
    static constexpr std::string_view AD_ACCEPTED_PREF = "AdAccepted";

    bool AcceptedAds() const { return m_AcceptedAds; }
    bool AdAcceptanceResolved() const;
    /// Stores the answer under both keys, so that the settings show what the service acts on.
    void SetAdAcceptance(bool accepted);
    // TODO(store): the consent dialog, whose answer goes through SetAdAcceptance.

    /// Given by the platform layer; none leaves every video unavailable.
    void SetRewardedAdController(const Ref<IRewardedAdController>& controller) { m_Controller = controller; }
    const Ref<IRewardedAdController>& RewardedAdController() const { return m_Controller; }
    bool IsRewardedVideoAvailable() const { return m_Controller && m_Controller->IsRewardedVideoAvailable(); }

private:
    bool m_AcceptedAds = false;
    Ref<IRewardedAdController> m_Controller;
};

/// The game's ad director.
class QuorAdDirector : public AdManager {
public:
    static Ref<QuorAdDirector> Instance() { return Director::GetOrCreate<QuorAdDirector>(); }
    static bool IsAdsEnabled();
};
