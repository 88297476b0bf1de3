#pragma once

#include "engine/reflect/enum.h"
#include "engine/scene/behaviour.h"

class ItemData;

/// The kinds of resource that the top bar shows. `None` has a bit too, so that no mask is empty.
enum class Readout {
    None = 1,
    XP = 2,
    HardCurrency = 4,
    SoftCurrency = 8,
    Energy = 16,
    OutfitMaterial = 32,
    BattleSoftCurrency = 64,
    Talent = 128,
    EventEnergy = 256,
};
QUOR_FLAG_OPERATORS(Readout);

namespace ReadoutExtensions {
/// Empty for `None` and for a combination.
Ref<ItemData> GetCorrespondingItem(Readout readout);
} // namespace ReadoutExtensions

/// Shows how much the player has of one resource. Collected items fly to it.
class ReadoutBase : public engine::Behaviour {
    QUOR_TYPE(ReadoutBase);

public:
    void Initialize(Readout readout);
    void Open();
    void Close();

    Readout GetReadout() const { return m_Readout; }
    const Ref<engine::Transform>& TopHudTarget() const { return m_TopHudTarget; }
    const Ref<ItemData>& GetItemData() const { return m_ItemData; }
    void SetItemData(const Ref<ItemData>& item) { m_ItemData = item; }

    virtual bool CanItemFlyTo(const ItemData& itemData) const = 0;

protected:
    virtual void OnOpen(const Ref<Object>& init) = 0;

    Readout m_Readout = Readout::None;
    Ref<engine::Transform> m_TopHudTarget;

private:
    Ref<ItemData> m_ItemData;
};

/// Gives the tooltip button of a readout the readout's item.
class ReadoutItemToolTip : public engine::Behaviour {
    QUOR_TYPE(ReadoutItemToolTip);

    void Start() override;
};
