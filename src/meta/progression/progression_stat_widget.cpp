/*
 * Turns a progression row and its applied stats into lines of text on an item page. The container
 * picks the stats to show, has GetProgression compute each one's text and gain, and gives both to
 * a widget, which writes them into its text objects. Each line is tried in a column first and
 * moves to a full row when it proves too long there, so the order of filling, measuring and
 * advancing matters. Widgets that get no line are switched off at the end.
 */
#include "meta/progression/progression_stat_widget.h"

#include "combat/abilities/ability_data.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "core/localization/loc_util.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "meta/progression/progression_stat_data.h"

QUOR_ENUM(ProgressionStatWidget::TextStyle, StatNameWithDelta, StatValueOnly);

QUOR_REGISTER(ProgressionStatWidget) {
    QUOR_FIELDS(m_Style, m_MainValue, m_NewValue, m_UpgradeValue);
}

QUOR_REGISTER(ProgressionStatsContainer) {
    QUOR_FIELDS(m_ColumnWidgets, m_FullRowWidgets);
}

namespace {

void SetShown(const Ref<engine::Text>& text, bool shown) {
    if (text) text->GetSceneObject()->SetActive(shown);
}

std::string TextOf(const Ref<engine::Text>& text) {
    return text ? text->GetText() : std::string();
}

} // namespace

ProgressionStat ProgressionStatWidget::GetProgression(const StatData::StatPair& statPair, StatDisplayType displayType,
                                                      const AppliedStats& stats, const AppliedStats* upgradeStats) {
    const SOStat& stat = *statPair.StatType;
    const float value = stats.GetFloat(stat);
    // With 12.5 now and 15 at the next level the gain is 2.5. Without next-level stats it is -1,
    // which Init hides like any gain that is not above 0.
    const float increase = upgradeStats ? upgradeStats->GetFloat(stat) - value : -1.0f;
    switch (displayType) {
        case StatDisplayType::Int: return {engine::ToString(engine::RoundToInt(value)), increase};
        case StatDisplayType::Float: return {Format("{0:N1}", value), increase};
        case StatDisplayType::Percent: return {Format("{0:P1}", value), increase};
        // A localized text has no numeric difference, so its gain is 0 or -1 and the upgrade text
        // stays hidden either way.
        case StatDisplayType::LocString: return {LocUtil::Localize(stats.GetString(stat)), upgradeStats ? 0.0f : -1.0f};
        default: return {std::string(), upgradeStats ? 0.0f : -1.0f};
    }
}

void ProgressionStatWidget::Init(const StatData::StatPair& stat, StatDisplayType displayType,
                                 const ProgressionStat& progressionStat, bool useNewValue) {
    GetSceneObject()->SetActive(true);
    std::string text = progressionStat.Value;
    // Only this branch reads StatType, to put the stat's name around the value. Localized texts
    // and the StatValueOnly style show the value alone.
    if (displayType != StatDisplayType::LocString && m_Style == TextStyle::StatNameWithDelta)
        text = LocUtil::Localize(StatReadoutLocKey, stat.StatType->LocalizedName(), text);
    // A widget without a second text writes to the main one even when the new value is asked for.
    // With both, the main text keeps its old content until UpdateMainValueText copies the new one
    // over.
    const Ref<engine::Text>& target = useNewValue && m_NewValue ? m_NewValue : m_MainValue;
    if (target) target->SetText(text);
    SetShown(m_UpgradeValue, progressionStat.Increase > 0);
    if (m_UpgradeValue) m_UpgradeValue->SetText(LocUtil::Localize(StatIncreaseReadout, progressionStat.Increase));
}

void ProgressionStatWidget::Init(const BaseAbilityData& ability, const Ref<ProgressionStatData>& statData) {
    GetSceneObject()->SetActive(true);
    SetShown(m_UpgradeValue, false);
    if (m_MainValue) m_MainValue->SetText(ability.LocalizedDescription(statData));
}

std::string ProgressionStatWidget::MainValue() const {
    return TextOf(m_MainValue);
}

std::string ProgressionStatWidget::UpgradeValue() const {
    return TextOf(m_UpgradeValue);
}

void ProgressionStatWidget::UpdateMainValueText() {
    if (m_NewValue && m_MainValue) m_MainValue->SetText(m_NewValue->GetText());
}

void ProgressionStatWidget::ResetStatTexts() {
    if (m_MainValue) m_MainValue->GetTransform()->SetLocalScale({1, 1, 1});
    if (m_NewValue) m_NewValue->GetTransform()->SetLocalScale({1, 1, 1});
}

void ProgressionStatsContainer::Init(const ProgressionStatData& data, const AppliedStats& stats,
                                     const AppliedStats* upgradeStats, bool useNewValue) {
    // The limit counts shown stats, not slots looked at, so a hidden stat does not use up a place.
    // With 4 column widgets and 6 pairs of which the first is hidden, the limit is 4 and pairs 1
    // to 4 are shown.
    const int limit =
        std::min({CountOf(m_ColumnWidgets), ProgressionStatData::DISPLAY_STAT_COUNT, CountOf(data.Stats())});
    std::vector<std::pair<StatData::StatPair, StatDisplayType>> shown;
    for (int index = 0; index < CountOf(data.Stats()) && CountOf(shown) < limit; ++index) {
        const StatData::StatPair& pair = At(data.Stats(), index);
        const StatDisplayType type = data.DisplayTypeAt(index);
        if (pair.StatType && type != StatDisplayType::Hidden) shown.emplace_back(pair, type);
    }
    int column = 0;
    int fullRow = 0;
    for (const auto& [pair, type] : shown) {
        const ProgressionStat progression = ProgressionStatWidget::GetProgression(pair, type, stats, upgradeStats);
        // The index stays in range because column grows at most once for each shown stat, and
        // there are no more shown stats than column widgets.
        ProgressionStatWidget& widget = *At(m_ColumnWidgets, column);
        widget.Init(pair, type, progression, useNewValue);
        // The column widget has to be filled first, since the length is measured on its texts.
        // When the line moves to a full row, column does not advance, so the next stat overwrites
        // this widget. Once the full rows are used up, a long line stays in its column.
        if (IsTextTooLong(widget) && HasEnoughSpaceForFullRow(fullRow)) {
            At(m_FullRowWidgets, fullRow++)->Init(pair, type, progression, useNewValue);
        } else {
            ++column;
        }
    }
    // This also hides a column widget whose line moved to a full row with no later stat to reuse
    // it.
    for (int index = column; index < CountOf(m_ColumnWidgets); ++index)
        At(m_ColumnWidgets, index)->GetSceneObject()->SetActive(false);
    for (int index = fullRow; index < CountOf(m_FullRowWidgets); ++index)
        At(m_FullRowWidgets, index)->GetSceneObject()->SetActive(false);
}

bool ProgressionStatsContainer::IsTextTooLong(const ProgressionStatWidget& columnWidget) const {
    // Characters are counted rather than bytes, so an accented letter counts once. The limit
    // itself is already too long: 20 and 5 characters fit, 20 and 6 do not.
    return static_cast<int>(engine::Utf8Length(columnWidget.MainValue())) +
               static_cast<int>(engine::Utf8Length(columnWidget.UpgradeValue())) >=
           MaxColumnTextLength;
}

void ProgressionStatsContainer::DeactivateWidgets() {
    for (const auto* list : {&m_ColumnWidgets, &m_FullRowWidgets}) {
        for (const Ref<ProgressionStatWidget>& widget : *list) widget->GetSceneObject()->SetActive(false);
    }
}

int ProgressionStatsContainer::GetActiveWidgetsCount() const {
    int count = 0;
    for (const auto* list : {&m_ColumnWidgets, &m_FullRowWidgets}) {
        for (const Ref<ProgressionStatWidget>& widget : *list) count += widget->GetSceneObject()->ActiveSelf() ? 1 : 0;
    }
    return count;
}
