/*
 * Declares the readout that joins an item's count with its optional refill state. The state falls
 * into scene references, the item and generator bound on opening, and what the animation and timer
 * remember between calls.
 */
#pragma once

#include "core/localization/timer_text.h"
#include "items/readouts/readout_base.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Image;
}

class IInventoryQuery;
class IItemGenerationQuery;
class InventoryTransaction;

/// The account's count of an item. For an item that refills, also its maximum and the time to the next batch.
class ReadoutItem : public ReadoutBase, public IRizevControllerSource {
    QUOR_TYPE(ReadoutItem);

public:
    ReadoutItem();

    bool CanItemFlyTo(const ItemData& itemData) const override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

protected:
    /// The item that the readout counts, once opened.
    const Ref<ItemData>& Data() const { return m_Data; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnOpen(const Ref<Object>& init) override;

    void OnInventoryUpdated(const InventoryTransaction& transaction);
    void UpdateQuantity();
    // `newQuantity` is the number to end on; only the sign of `delta` matters.
    void PlayAnimation(int newQuantity, int delta);
    void StopAnimations();
    void UpdateTimer();
    void ShowTimer(bool shown);
    void ShowMax(bool shown);

    Ref<engine::Image> m_Icon;
    Ref<engine::Text> m_QuantityText;
    Ref<engine::Text> m_MaxText;
    Ref<engine::Text> m_TimerText;
    Ref<engine::SceneObject> m_TimerBG;
    Ref<RizevController> m_SetLowerQuantity = New<RizevController>();
    Ref<RizevController> m_SetHigherQuantity = New<RizevController>();
    // Closes the readout on opening when its item has no generator.
    bool m_GeneratorOnly = false;
    // Null until `OnOpen`. It is separate from the base class's item, which `SetItemData` can
    // change without affecting the count.
    Ref<ItemData> m_Data;
    // Null for an item that does not refill, and then `Update` does nothing.
    Ref<IItemGenerationQuery> m_GenerationQuery;
    // Seconds left until the next timer refresh.
    float m_TimeSliceTimer = -1;
    TimerTextHelper m_TimerTextHelper;
    // The last count passed to `PlayAnimation`, from which `UpdateQuantity` works out the
    // direction.
    int m_Quantity = 0;
    // Read only for the comparison with the maximum; the number shown comes from the account's
    // inventory.
    Ref<IInventoryQuery> m_InventoryQuery;
    bool m_SkipFirstAnimation = true;
};
