#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class EventVisData;
class UberButton;

/// An event's texts, images and colours, as its looks row gives them, with the button of its help.
class EventVisDataWidget : public engine::Behaviour {
    QUOR_TYPE(EventVisDataWidget);

public:
    static constexpr float kTopBannerAlpha = 0.83984375f;
    static constexpr float kRewardFooterAlpha = 0.5859375f;
    /// Once per account, for every event: whether the help was opened.
    static constexpr const char* DidSeeHowToKey = "DidSeeEventMilestoneHowTo";

    /// Throws `ArgumentNullException` without a row.
    void Setup(const Ref<EventVisData>& visData);
    void SetDescriptionTextActive(bool active) const;
    const Ref<EventVisData>& VisData() const { return m_VisData; }

private:
    void Awake() override;
    void OnHowToPressed();

    Ref<engine::Text> m_NameText;
    Ref<engine::Text> m_DescriptionText;
    Ref<engine::Text> m_IntroDescriptionText;
    Ref<engine::Text> m_OutroDescriptionText;
    Ref<engine::Text> m_ExchangePostPhaseDescriptionText;
    Ref<engine::Text> m_TypeText;
    Ref<engine::Image> m_PrimaryImage;
    Ref<engine::Image> m_SecondaryImage;
    Ref<engine::Image> m_TopBanner;
    Ref<engine::Image> m_BottomBanner;
    Ref<engine::Image> m_RewardBackground;
    Ref<engine::Image> m_RewardFooter;
    Ref<UberButton> m_HowToButton;
    Ref<engine::SceneObject> m_HowToFX;
    Ref<EventVisData> m_VisData;
};
