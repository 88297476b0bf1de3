/*
 * Fills a stat row with the ready-made texts of its data, and shows the arrow only when the old
 * and the new value are both non-empty.
 */
#include "ui/items/widget_item_stat.h"

#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(WidgetItemStat) {
    QUOR_FIELDS(m_StatNameTxt, m_NewValueTxt, m_OldValueTxt, m_Arrow);
}

void WidgetItemStat::Setup(const Ref<IWidgetItemData>& data) {
    const auto stat = Require<WidgetItemStatData>(data);
    m_StatNameTxt->SetText(stat->LocalizedName);
    m_NewValueTxt->SetText(stat->NewValue);
    m_OldValueTxt->SetText(stat->OldValue);
    m_Arrow->SetActive(!stat->OldValue.empty() && !stat->NewValue.empty());
}
