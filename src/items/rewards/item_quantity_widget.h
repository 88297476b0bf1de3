/*
 * Declares a widget that shows a needed and an owned amount beside an icon, a slider and a
 * tooltip, and keeps a yes-or-no affordability state. One Setup overload takes an item with a
 * count, the other a money price given as text, while SetVisuals takes values the caller has
 * already worked out. State() reads its answer from the state machine.
 */
#pragma once

#include <optional>

#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_state_machine.h"
#include "ui/widgets/quantity_text.h"

namespace engine {
class Image;
class Slider;
} // namespace engine

class InventoryTransaction;
class ItemData;
class ITooltipData;
class TooltipButtonBase;

/// One entry of a cost: what it needs, what the player holds, and whether that is enough.
class ItemQuantityWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(ItemQuantityWidget);

public:
    enum class CanAfford { No, Yes };

    void Setup(const Ref<ItemData>& item, int quantity, std::string displayFormat);
    /// For a price in money.
    void Setup(const std::string& iapCost, std::string displayFormat);
    void SetState(const Ref<ItemData>& item, int quantity);
    void SetVisuals(const std::string& imageID, const std::string& itemQuantity, const std::string& ownedQuantity,
                    bool canAfford, float sliderValue, const Ref<ITooltipData>& tooltip);
    /// Whether the shown quantity is held.
    CanAfford State() const { return m_ActiveState.State(); }
    /// May be empty.
    const Ref<TooltipButtonBase>& GetTooltipButton();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnInventoryUpdated(const InventoryTransaction& transaction);

    Ref<engine::Image> m_ItemIcon;
    // Text has no forward declaration above, unlike Image and Slider, so one of the includes has
    // to declare it.
    Ref<engine::Text> m_ItemQuantity;
    Ref<engine::Text> m_OwnedQuantityText;
    Ref<engine::Slider> m_Slider;
    Ref<TooltipButtonBase> m_TooltipButton;
    Ref<RizevController> m_CanAfford = New<RizevController>();
    Ref<RizevController> m_CantAfford = New<RizevController>();
    RizevStateMachine<CanAfford> m_ActiveState;
    Ref<ItemData> m_ItemData;
    int m_Quantity = 0;
    // Both helpers start empty, so code that reads them must first check that they have been
    // filled.
    std::optional<QuantityText> m_NeededText;
    std::optional<QuantityText> m_OwnedText;
    std::string m_DisplayFormat;
};
