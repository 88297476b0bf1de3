#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class InventoryTransaction;
class ItemData;
class TooltipButtonBase;

/// An item's icon and how many of it the account holds, kept up to date.
class SimpleReadoutItem : public engine::Behaviour {
    QUOR_TYPE(SimpleReadoutItem);

public:
    void Setup(const Ref<ItemData>& item);
    void UpdateQuantityText();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnInventoryUpdated(const InventoryTransaction& transaction);

    Ref<engine::Text> m_Quantity;
    Ref<engine::Image> m_Icon;
    Ref<TooltipButtonBase> m_TooltipButton;
    Ref<ItemData> m_Data;
};
