#pragma once

#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Image;
}

class AnalyticsButtonBehaviour;
class FeatureTokenData;
class UIBreadcrumbBehaviour;
class UberButton;

/// A button on the hub's home screen.
class MainHubButton : public engine::Behaviour {
    QUOR_TYPE(MainHubButton);

protected:
    void Start() override;
    virtual void OnActivePressed() {}

    Ref<UberButton> m_Button;
    Ref<engine::Image> m_Image;
    /// For the buttons that file their marker under tags of their own.
    Ref<UIBreadcrumbBehaviour> m_Breadcrumb;
    Ref<AnalyticsButtonBehaviour> m_AnalyticsButton;
};

/// The button of a feature that unlocks later. Until then a press says when.
class MainHubLockedButton : public MainHubButton {
    QUOR_TYPE(MainHubLockedButton);

public:
    /// The lock image is evaluated here only.
    void Initialize(const Ref<FeatureTokenData>& tokenData, Delegate<void()> onButtonPressed);
    bool IsUnlocked() const;
    void DisplayLockedTooltip() const;

private:
    void OnActivePressed() override;

    Ref<engine::Image> m_LockImage;
    std::string m_TooltipTitle;
    std::string m_TooltipDescription;
    Ref<FeatureTokenData> m_FeatureTokenData;
    Delegate<void()> UnlockedPressed;
};
