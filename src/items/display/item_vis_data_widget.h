#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class RectTransform;
class Text;
} // namespace engine

class IItemVisData;
class TooltipButtonBase;
class UIGraphicFilterController;

/// Shows the images, texts, filters, effect and tooltip of an item. Every part of it is optional.
class ItemVisDataWidget : public engine::Behaviour {
    QUOR_TYPE(ItemVisDataWidget);

public:
    void Setup(const Ref<IItemVisData>& data);
    const Ref<IItemVisData>& Data() const { return m_Data; }

private:
    void ReplaceEffect();

    Ref<engine::Image> m_PrimaryImage;
    Ref<engine::Image> m_SecondaryImage;
    Ref<engine::Text> m_NameText;
    Ref<engine::Text> m_DescriptionText;
    std::vector<Ref<UIGraphicFilterController>> m_PrimaryGraphicControllers;
    std::vector<Ref<UIGraphicFilterController>> m_SecondaryGraphicControllers;
    Ref<engine::RectTransform> m_AdditionalFXParent;
    Ref<TooltipButtonBase> m_TooltipButton;

    Ref<engine::SceneObject> m_FxInstance;
    Ref<IItemVisData> m_Data;
};
