/*
 * Shows a reward entry whose count grows by the player's loot bonus for that item, and plays an
 * effect chosen by the item's kind. Setup records the base count; a later CheckBonuses sums the
 * matching ability modifiers, derives the final count and shows it at once or through the quantity
 * controller. The base count is left alone by this, so repeated checks start from the same number.
 * The effect widget only maps an item to one of its controllers and plays it.
 */
#include "items/rewards/bonus_reward_list_item.h"

#include "combat/abilities/ability_collection_behaviour.h"
#include "combat/abilities/upgrades/event_upgrades.h"
#include "core/logging/debug_util.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "hub/reward_badges.h"
#include "items/keys/item_data.h"
#include "items/keys/material_data.h"
#include "meta/gear/gear_data.h"
#include "meta/talents/talent_data.h"
#include "ui/animation/rizev_context.h"

QUOR_REGISTER(BonusRewardFXWidget) {
    QUOR_FIELDS(m_RelicFXController, m_WeaponFXController, m_AmuletFXController, m_BackpackFXController,
                m_BraceletFXController, m_RingFXController, m_OreFXController, m_OutfitFXController,
                m_RunesFXController);
}

QUOR_REGISTER(BonusRewardListItem) {
    QUOR_FIELDS(m_SetBonusQuantity, m_BonusBadge, m_InitialQuantity, m_FinalQuantity);
    QUOR_FIELD(m_BonusRewardFXWidget).Key("bonusRewardFXWidget");
}

// Takes its controllers from AddControllers, so one added to that list is initialized here as
// well.
void BonusRewardFXWidget::Awake() {
    std::vector<Ref<RizevController>> controllers;
    AddControllers(controllers);
    for (const auto& controller : controllers) controller->Initialize(GetSceneObject());
}

void BonusRewardFXWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_RelicFXController, m_WeaponFXController, m_AmuletFXController,
                                           m_BackpackFXController, m_BraceletFXController, m_RingFXController,
                                           m_OreFXController, m_OutfitFXController, m_RunesFXController});
}

// Tests for a talent, then gear, then a material, and plays at most one effect. A talent uses the
// relic controller, and the three ore types share one.
void BonusRewardFXWidget::PlayItemTypeFX(const Ref<ItemData>& itemData) {
    if (!itemData) return;
    if (Is<TalentData>(itemData)) return m_RelicFXController->Play();
    if (const auto gear = Cast<GearData>(itemData)) {
        switch (gear->Slot()) {
            case GearSlot::Weapon: m_WeaponFXController->Play(); return;
            case GearSlot::Backpack: m_BackpackFXController->Play(); return;
            case GearSlot::Ring: m_RingFXController->Play(); return;
            case GearSlot::Bracelet: m_BraceletFXController->Play(); return;
            case GearSlot::Amulet: m_AmuletFXController->Play(); return;
            case GearSlot::Relic:
            case GearSlot::None: return;
        }
        return;
    }
    if (const auto material = Cast<MaterialData>(itemData)) {
        switch (material->GetMaterialType()) {
            case MaterialType::BasicOre:
            case MaterialType::RareOre:
            case MaterialType::EpicOre: m_OreFXController->Play(); return;
            case MaterialType::Runes: m_RunesFXController->Play(); return;
            case MaterialType::OutfitPiece: m_OutfitFXController->Play(); return;
            case MaterialType::None: return;
        }
    }
}

void BonusRewardListItem::OnAwake() {
    m_SetBonusQuantity->Initialize(GetSceneObject());
}

void BonusRewardListItem::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_SetBonusQuantity);
}

void BonusRewardListItem::OnDisable() {
    m_SetBonusQuantity->Stop();
}

// Keeps onClick because CheckBonuses has to hand it to the base class again when it redraws the
// entry with the larger count.
void BonusRewardListItem::Setup(const Ref<ItemData>& itemData, int quantity, const OnClickDelegate& onClick) {
    m_InitialQuantity = quantity;
    m_FinalQuantity = quantity;
    m_OnClick = onClick;
    ItemDataListItem::Setup(itemData, quantity, onClick);
}

// Modifiers for the same item add up rather than multiply: 0.25 and 0.5 give 0.75. The found flag
// keeps a sum of 0 distinct from no match, which returns -1.
float BonusRewardListItem::GetBonus() const {
    float bonus = 0;
    bool found = false;
    for (const Ref<SOAbilityLootModCurrency>& modifier :
         AbilityCollectionBehaviour::GetMainPlayerAbilities<SOAbilityLootModCurrency>()) {
        if (modifier->ItemID() != GetItemData()->ID()) continue;
        bonus += modifier->ModifierValue();
        found = true;
    }
    return found ? bonus : -1;
}

// A base of 40 with a bonus of 0.25 adds 10. Rounding can also give 0, as for 2 with 0.2, which is
// 0.4.
int BonusRewardListItem::GetBonusAmountAdded(float bonusPercentage) const {
    return engine::RoundToInt(static_cast<double>(m_InitialQuantity) * bonusPercentage);
}

void BonusRewardListItem::CheckBonuses(bool skipAnimation) {
    // Both -1 and 0 fail this test, so the count and the badge then stay as they are.
    if (const float bonus = GetBonus(); bonus > 0) {
        m_FinalQuantity = m_InitialQuantity + GetBonusAmountAdded(bonus);
        if (m_BonusBadge) m_BonusBadge->Setup(bonus, skipAnimation);
        if (skipAnimation) {
            // Calls the base Setup because this class's own would store the final count in
            // m_InitialQuantity: with 10 and a bonus of 0.5, a second check would then go from 15
            // to 23 instead of staying at 15.
            ItemDataListItem::Setup(GetItemData(), m_FinalQuantity, m_OnClick);
        } else {
            UpdateQuantity();
        }
    }
    if (!GetItemData() || !m_BonusRewardFXWidget) {
        return Core::DebugUtil::DevException(
            Format("ERROR! {0}.CheckBonuses - Item Data or Bonus Reward FX Widget is NULL!", GetSceneObject()->Name()));
    }
    m_BonusRewardFXWidget->PlayItemTypeFX(GetItemData());
}

void BonusRewardListItem::UpdateQuantity() {
    if (m_SetBonusQuantity->IsPlaying()) m_SetBonusQuantity->Stop();
    PlayBonusAnimation(m_FinalQuantity, m_FinalQuantity - m_InitialQuantity);
}

// A bonus that rounds to nothing starts no count-up. The controller is given the final count;
// delta only decides whether it plays.
void BonusRewardListItem::PlayBonusAnimation(int newQuantity, int delta) {
    if (delta > 0) m_SetBonusQuantity->Play(New<RizevValueContext>(newQuantity));
}
