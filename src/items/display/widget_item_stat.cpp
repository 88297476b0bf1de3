/*
 * Fills two kinds of text line from their records: a stat with its old and new value, and an
 * ability's description. Each `Setup` first demands its own record type through `Require`.
 */
#include "items/display/widget_item_stat.h"

#include "combat/abilities/ability_data.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "meta/progression/progression_stat_data.h"

QUOR_REGISTER(WidgetItemStat) {
    QUOR_FIELDS(m_StatNameTxt, m_NewValueTxt, m_OldValueTxt, m_Arrow);
}

QUOR_REGISTER(WidgetItemAbility) {
    QUOR_FIELDS(m_AbilityDescriptionTxt);
}

void WidgetItemStat::Setup(const Ref<IWidgetItemData>& data) {
    const auto stat = Require<WidgetItemStatData>(data);
    m_StatNameTxt->SetText(stat->LocalizedName);
    m_NewValueTxt->SetText(stat->NewValue);
    m_OldValueTxt->SetText(stat->OldValue);
    // An old value "10" with a new value "12" shows the arrow; "10" with an empty new value hides
    // it.
    m_Arrow->SetActive(!stat->OldValue.empty() && !stat->NewValue.empty());
}

void WidgetItemAbility::Setup(const Ref<IWidgetItemData>& data) {
    const auto line = Require<WidgetItemAbilityData>(data);
    // Without an ability the text is set to empty, so nothing from an earlier record stays on the
    // line.
    m_AbilityDescriptionTxt->SetText(line->Ability ? line->Ability->LocalizedDescription(line->Stats) : std::string());
}
