#pragma once

#include <string>
#include <vector>

#include "combat/stats/stat_data.h"
#include "engine/scene/behaviour.h"

class AppliedStats;
class BaseAbilityData;
class ProgressionStatData;
enum class StatDisplayType;

namespace engine {
class Text;
}

/// The text shown for a stat, and its gain at the next level (-1 without next-level stats).
struct ProgressionStat {
    std::string Value;
    float Increase = -1;
};

/// One stat line: the stat's name and value, and the gain of the next level when there is one.
class ProgressionStatWidget : public engine::Behaviour {
    QUOR_TYPE(ProgressionStatWidget);

public:
    enum class TextStyle { StatNameWithDelta = 0, StatValueOnly = 1 };
    static constexpr const char* StatReadoutLocKey = "StatReadout";
    static constexpr const char* StatIncreaseReadout = "StatIncreaseReadout";

    static ProgressionStat GetProgression(const StatData::StatPair& statPair, StatDisplayType displayType,
                                          const AppliedStats& stats, const AppliedStats* upgradeStats);
    void Init(const StatData::StatPair& stat, StatDisplayType displayType, const ProgressionStat& progressionStat,
              bool useNewValue);
    void Init(const BaseAbilityData& ability, const Ref<ProgressionStatData>& statData);
    std::string MainValue() const;
    std::string UpgradeValue() const;
    /// What the widget's animations call.
    void UpdateMainValueText();
    void ResetStatTexts();

private:
    TextStyle m_Style = TextStyle::StatNameWithDelta;
    Ref<engine::Text> m_MainValue;
    Ref<engine::Text> m_NewValue;
    Ref<engine::Text> m_UpgradeValue;
};

/// The stat lines of an item page: column widgets, and full-row widgets for texts too long for a column.
class ProgressionStatsContainer : public engine::Behaviour {
    QUOR_TYPE(ProgressionStatsContainer);

public:
    static constexpr int MaxColumnTextLength = 26;

    void Init(const ProgressionStatData& data, const AppliedStats& stats, const AppliedStats* upgradeStats,
              bool useNewValue);
    bool IsTextTooLong(const ProgressionStatWidget& columnWidget) const;
    bool HasEnoughSpaceForFullRow(int index) const { return index < CountOf(m_FullRowWidgets); }
    void DeactivateWidgets();
    int GetActiveWidgetsCount() const;

private:
    std::vector<Ref<ProgressionStatWidget>> m_ColumnWidgets;
    std::vector<Ref<ProgressionStatWidget>> m_FullRowWidgets;
};
