/*
 * Fills a perk's card from the perk's ability, and answers a press with the owner's callback or,
 * if none is set, with the ability's tooltip.
 */
#include "run/ui/pause_perk_widget.h"

#include "combat/abilities/ability_data.h"
#include "engine/reflect/register.h"
#include "meta/outfits/outfit_perk_data.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(PausePerkWidget) {}

void PausePerkWidget::Setup(const Ref<OutfitPerkSetData>& perk, const OnClickDelegate& callback) {
    Rearm();
    m_Data = perk;
    m_OnClickCallback = callback;
    // Both `perk` and its ability must exist, as neither is checked before use.
    const Ref<AbilityData> ability = perk->Ability();
    SetFace(ability->SpriteName(), ability->LocalizedName(), ability->LocalizedDescription());
}

void PausePerkWidget::OnPressed() {
    if (m_OnClickCallback) return m_OnClickCallback(m_Data, this);
    if (m_Data) TooltipData::TryOpenMenu(m_Data->Ability(), TooltipTransform(), false);
}
