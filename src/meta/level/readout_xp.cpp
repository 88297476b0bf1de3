/*
 * Shows the account's level and the progress to the next, both read afresh from
 * AccountLevelService on opening and, while enabled, whenever the level-up menu reports a step as
 * shown.
 */
#include "meta/level/readout_xp.h"

#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/keys/currency_data.h"
#include "items/keys/material_data.h"
#include "meta/level/account_level_service.h"
#include "meta/level/account_level_up_menu.h"

QUOR_REGISTER(ReadoutXP) {
    QUOR_FIELDS(m_LevelText, m_LevelProgress, m_PortraitImage);
}

bool ReadoutXP::CanItemFlyTo(const ItemData& itemData) const {
    return GetSceneObject()->ActiveInHierarchy() &&
           (dynamic_cast<const MaterialData*>(&itemData) || itemData.ID() == CurrencyData::TalentID);
}

void ReadoutXP::OnEnable() {
    // The event is static and outlives this object, so OnDisable must remove the same binding, or
    // the event would go on calling a readout that is gone.
    AccountLevelUpMenu::OnLevelUpSequenceShown() += Bind(this, &ReadoutXP::OnLevelUpSequenceShown);
}

void ReadoutXP::OnDisable() {
    AccountLevelUpMenu::OnLevelUpSequenceShown() -= Bind(this, &ReadoutXP::OnLevelUpSequenceShown);
}

void ReadoutXP::OnOpen(const Ref<Object>&) {
    m_TopHudTarget = m_PortraitImage->GetTransform();
    Refresh();
}

void ReadoutXP::Refresh() {
    m_LevelText->SetText(AccountLevelService::GetCurrentLevelString());
    m_LevelProgress->SetFillAmount(AccountLevelService::GetCurrentExperienceAsPercent(0));
}
