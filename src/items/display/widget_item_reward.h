#pragma once

#include "items/display/widget_item_list.h"
#include "ui/animation/rizev_controller.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/widgets/quantity_text.h"

namespace engine {
class CanvasGroup;
class Image;
} // namespace engine

class ItemData;
class SOGraphicFilter;
class UberButton;
class UIGraphicFilterController;

/// So many of one item, and that item's tooltip.
class WidgetItemRewardData : public IWidgetItemData, public virtual ITooltipData {
public:
    WidgetItemRewardData(const Ref<::ItemData>& item, int amount, const Ref<SOGraphicFilter>& graphicFilter);
    /// An ID that names no item logs an error, and leaves the record empty.
    WidgetItemRewardData(const std::string& itemID, int amount);
    WidgetItemRewardData(const std::pair<std::string, int>& item, bool /*showQuantity*/)
        : WidgetItemRewardData(item.first, item.second) {}

    void Init(const Ref<::ItemData>& item, int amount, const Ref<SOGraphicFilter>& graphicFilter);

    std::string LocalizedTitle() const override;
    std::string LocalizedDescription(const TextArguments& arguments) const override;

    std::string ItemIcon;
    int Amount = 0;
    Ref<SOGraphicFilter> GraphicFilter;
    Ref<::ItemData> ItemData;
};

/// A reward with its icon, amount and rarity colour. Its button, if it has one, opens the item's tooltip.
class WidgetItemReward : public engine::Behaviour, public IWidgetItem, public IRizevControllerSource {
    QUOR_TYPE(WidgetItemReward);

public:
    enum class AnimationType { Intro, Outro };

    Ref<engine::SceneObject> GetAttachedObject() const override { return GetSceneObject(); }
    void Setup(const Ref<IWidgetItemData>& data) override;
    /// Ends when the animation does.
    Routine PlayAnimation(AnimationType type, float waitTime);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void ShowBackground();
    void OpenTooltip();

    Ref<UberButton> m_Button;
    Ref<engine::Image> m_ItemIcon;
    Ref<engine::Image> m_BackgroundImage;
    QuantityText m_Quantity;
    std::vector<Ref<UIGraphicFilterController>> m_RarityGraphics;
    Ref<RizevController> m_SummaryIntro = New<RizevController>();
    Ref<RizevController> m_SummaryOutro = New<RizevController>();
    Ref<RizevController> m_SummaryGlow = New<RizevController>();
    Ref<WidgetItemRewardData> m_Data;
    Ref<engine::CanvasGroup> m_CanvasGroup;
};
