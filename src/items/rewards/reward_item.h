#pragma once

#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
} // namespace engine

class ItemData;
class SOGraphicFilter;
class UIGraphicFilterController;

/// One reward: its icon, optionally its amount, and its rarity colour.
class RewardItem : public engine::Behaviour {
    QUOR_TYPE(RewardItem);

public:
    enum class AnimationType { Intro, Outro };

    void Init(const std::pair<std::string, int32_t>& pair, bool showQuantity);
    /// An ID that names no item logs an error and shows nothing new.
    void Init(const std::string& itemID, int32_t amount, bool showQuantity);
    void Init(const ItemData& item, int32_t amount, const Ref<SOGraphicFilter>& graphicFilter, bool showQuantity);
    /// Ends when the animation does.
    Routine PlayAnimation(AnimationType type, float waitTime);

private:
    void Awake() override;

    Ref<engine::Image> m_ItemIcon;
    Ref<engine::Text> m_QuantityText;
    Ref<RizevController> m_SummaryIntro = New<RizevController>();
    Ref<RizevController> m_SummaryOutro = New<RizevController>();
    std::vector<Ref<UIGraphicFilterController>> m_RarityGraphics;
    Ref<engine::CanvasGroup> m_CanvasGroup;
};
