#pragma once

#include <functional>

#include "engine/scene/behaviour.h"
#include "store/ads/ad_transaction_request.h"

class AdButton;
class CostButton;
class UberButton;

/// An ad offer: its ad button, or in the streaming-service build a free button that pays the same cost without a
/// video.
class AdButtonToggleWidget : public engine::Behaviour {
    QUOR_TYPE(AdButtonToggleWidget);

public:
    using AvailabilityTest = std::function<bool()>;

    /// A missing request throws `ArgumentNullException` ("adRequest").
    void Initialize(const Ref<QuorAdRequest>& request);
    /// A test that answers false hides both buttons, and leaves the widget shown.
    void Initialize(const Ref<QuorAdRequest>& request, const AvailabilityTest& isAvailable);
    /// False deactivates the button in use.
    void SetActive(bool active);
    /// Shows or hides the button in use.
    void SetActiveGOCurrent(bool shown);
    const Ref<UberButton>& CurrentButton() const { return m_CurrentButton; }

private:
    void InternalInitialize(const Ref<QuorAdRequest>& request, const AvailabilityTest& isAvailable);
    void ShowButtons(bool ad, bool free);
    void OnFreePressed();
    void OnFreeInactivePressed();

    Ref<AdButton> m_AdButton;
    Ref<CostButton> m_AdFreeButton;
    Ref<UberButton> m_CurrentButton;
    Ref<QuorAdRequest> m_Request;
};
