#pragma once

#include "network/online_button.h"

class InventoryTransaction;
class QuorAdRequest;

/// The button of a rewarded ad: active while the network is reachable and the account can pay the watch cost, the ad
/// key included, so it follows the inventory and the network. It sits under an `AdButtonToggleWidget`.
class AdButton : public OnlineButton {
    QUOR_TYPE(AdButton);

public:
    void Initialize(const Ref<QuorAdRequest>& request);
    /// Reports the offer when the button is then active.
    void InternalInitialize(const Ref<QuorAdRequest>& request);
    void OnAdClicked();

protected:
    bool ShouldBeActive() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reset() override;

private:
    void ValidateButton() const;
    void OnInventoryUpdated(const InventoryTransaction&) { UpdateIsActive(); }

    Ref<QuorAdRequest> m_QuorAdRequest;
};
