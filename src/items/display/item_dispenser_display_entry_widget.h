#pragma once

#include <vector>

#include "items/display/item_dispenser_display_summary.h"
#include "ui/buttons/uber_button.h"
#include "ui/widgets/quantity_text.h"

class ItemVisDataWidget;
namespace engine {
class Image;
}

/// Shows one tile of a reward preview. A new set-up replaces the entry and what a press does.
class ItemDispenserDisplayEntryWidget : public engine::Behaviour {
    QUOR_TYPE(ItemDispenserDisplayEntryWidget);

public:
    using OnClickDelegate = Delegate<void(const Ref<ItemDispenserDisplayEntryWidget>&)>;
    using PressCallbackType = UberButton::PressCallbackType;

    /// A press opens the entry's tooltip.
    void Setup(const Ref<ItemDispenserDisplaySummaryEntry>& entry, PressCallbackType when);
    void SetupWithCustomOnClick(const Ref<ItemDispenserDisplaySummaryEntry>& entry, const OnClickDelegate& onClick,
                                PressCallbackType when);
    void SetupWithNoClick(const Ref<ItemDispenserDisplaySummaryEntry>& entry);
    /// Opens the tooltip of that widget's entry at it, as a plain set-up's press does.
    static void OpenTooltip(const Ref<ItemDispenserDisplayEntryWidget>& widget);

    const Ref<ItemDispenserDisplaySummaryEntry>& Entry() const { return m_Entry; }
    const Ref<IItemVisData>& VisData() const { return m_Entry->VisData; }
    MinMax Quantity() const { return m_Entry->Quantity; }

protected:
    virtual void OnSetup() {}

private:
    void SetupButton(PressCallbackType when);
    void OnPressed();

    Ref<ItemVisDataWidget> m_VisWidget;
    Ref<engine::Text> m_QuantityText;
    Ref<UberButton> m_Button;

    Ref<ItemDispenserDisplaySummaryEntry> m_Entry;
    OnClickDelegate m_OnClick;
    QuantityText m_Quantity;
};

/// A gear tile that also shows the slot of the row that chose it, or a sign for any slot.
class GenericGearDisplayEntryWidget : public ItemDispenserDisplayEntryWidget {
    QUOR_TYPE(GenericGearDisplayEntryWidget);

protected:
    /// Throws for a tile that a gear row did not make.
    void OnSetup() override;

private:
    Ref<engine::Image> m_AnyImage;
    /// By slot number.
    std::vector<Ref<engine::Image>> m_GearTypeImages;
};
