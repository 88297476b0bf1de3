#pragma once

#include "core/util/min_max.h"
#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class ItemData;
class UberButton;
class UIGraphicFilterController;

/// An entry of a list of items, such as the rewards of a run. Every part of it is optional.
class ItemDataListItem : public engine::Behaviour {
    QUOR_TYPE(ItemDataListItem);

public:
    using OnClickDelegate = Delegate<void(const Ref<ItemDataListItem>&)>;

    virtual void Setup(const Ref<ItemData>& itemData, int quantity, const OnClickDelegate& onClick);
    void Setup(const Ref<ItemData>& itemData, MinMax quantity, const OnClickDelegate& onClick);
    const Ref<ItemData>& GetItemData() const { return m_ItemData; }

    /// Negative when this entry comes first: the more special the kind of item, the earlier.
    virtual int CompareTo(const ItemDataListItem& other) const;
    /// Shows the entry at rest, for a screen that skips its animations.
    void FixScaleAndAlpha();

protected:
    virtual void OnAwake() {}
    virtual void OnSetup() {}

private:
    void Awake() final;
    void Show(const Ref<ItemData>& itemData, const std::string& quantity, const OnClickDelegate& onClick);
    void ShowImages();
    void ShowRarity();
    void OnButtonClicked();

    Ref<engine::Image> m_PrimaryImage;
    Ref<engine::Image> m_SecondaryImage;
    Ref<engine::Image> m_BackgroundImage;
    Ref<engine::Text> m_NameText;
    Ref<engine::Text> m_DescriptionText;
    Ref<engine::Text> m_QuantityText;
    Ref<engine::Button> m_Button;
    Ref<UberButton> m_UberButton;
    std::string m_QuantityTextFormat;
    std::string m_DefaultGraphicsFilter;

    std::vector<Ref<UIGraphicFilterController>> m_RarityGraphics;
    Ref<ItemData> m_ItemData;
    OnClickDelegate m_OnClickCallback;
};
