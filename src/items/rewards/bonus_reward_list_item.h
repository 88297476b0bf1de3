#pragma once

#include "items/display/item_data_list_item.h"
#include "ui/animation/rizev_controller.h"

class BonusBadge;

/// Plays the flourish of one kind of item on a reward entry.
class BonusRewardFXWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(BonusRewardFXWidget);

public:
    /// Nothing for no item, or for a kind without a flourish.
    void PlayItemTypeFX(const Ref<ItemData>& itemData);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;

    Ref<RizevController> m_RelicFXController = New<RizevController>();
    Ref<RizevController> m_WeaponFXController = New<RizevController>();
    Ref<RizevController> m_AmuletFXController = New<RizevController>();
    Ref<RizevController> m_BackpackFXController = New<RizevController>();
    Ref<RizevController> m_BraceletFXController = New<RizevController>();
    Ref<RizevController> m_RingFXController = New<RizevController>();
    Ref<RizevController> m_OreFXController = New<RizevController>();
    Ref<RizevController> m_OutfitFXController = New<RizevController>();
    Ref<RizevController> m_RunesFXController = New<RizevController>();
};

/// A reward entry of a finished run that adds the run's loot bonus for its item, with a badge and a count-up.
class BonusRewardListItem : public ItemDataListItem, public IRizevControllerSource {
    QUOR_TYPE(BonusRewardListItem);

public:
    void Setup(const Ref<ItemData>& itemData, int quantity, const OnClickDelegate& onClick) override;
    /// Applies and shows the bonus, at once when `skipAnimation`, then plays the item's flourish.
    void CheckBonuses(bool skipAnimation);
    /// The summed loot bonus of the hero's abilities for this item, as a fraction; -1 for none.
    float GetBonus() const;
    int GetBonusAmountAdded(float bonusPercentage) const;
    int InitialQuantity() const { return m_InitialQuantity; }
    int FinalQuantity() const { return m_FinalQuantity; }
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

protected:
    void OnAwake() override;
    void OnDisable() override;

private:
    void UpdateQuantity();
    void PlayBonusAnimation(int newQuantity, int delta);

    Ref<RizevController> m_SetBonusQuantity = New<RizevController>();
    Ref<BonusRewardFXWidget> m_BonusRewardFXWidget;
    Ref<BonusBadge> m_BonusBadge;
    int32_t m_InitialQuantity = 0;
    int32_t m_FinalQuantity = 0;
    OnClickDelegate m_OnClick;
};
