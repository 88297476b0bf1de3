#pragma once

#include "core/services/director.h"

/// The ad service. It keeps the player's consent to targeted ads.
class AdManager : public IDirector {
public:
    static constexpr std::string_view AD_ACCEPTANCE_PREF = "AdAcceptance";
    static constexpr std::string_view AD_ACCEPTED_PREF = "AdAccepted";

    bool AcceptedAds() const { return m_AcceptedAds; }
    bool AdAcceptanceResolved() const;
    /// Stores the answer under both keys, so that the settings show what the service acts on.
    void SetAdAcceptance(bool accepted);
    // TODO(store): the controller, the requests and the consent dialog, whose answer goes through SetAdAcceptance.

private:
    bool m_AcceptedAds = false;
};

/// The game's ad director.
class QuorAdDirector : public AdManager {
public:
    static Ref<QuorAdDirector> Instance() { return Director::GetOrCreate<QuorAdDirector>(); }
    static bool IsAdsEnabled();
};
