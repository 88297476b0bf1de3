#pragma once

#include <optional>
#include <string>
#include <vector>

#include "combat/stats/stat_value.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

class AppliedStats;
class ProgressionStatData;
class SOStat;

namespace engine {
class Text;
class Transform;
} // namespace engine

/// Anchors of a burst kept for one stat.
struct StatSpecificKickerPositionSet {
    QUOR_TYPE(StatSpecificKickerPositionSet);

    const Ref<SOStat>& StatType() const { return m_StatType; }
    const std::vector<Ref<engine::Transform>>& Positions() const { return m_Positions; }

    Ref<SOStat> m_StatType;
    std::vector<Ref<engine::Transform>> m_Positions;
};

/// One label of a burst: a plus sign and an amount, perhaps with the stat's name.
class StatKickerItem : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(StatKickerItem);

public:
    void SetupKicker(const Ref<SOStat>& stat, float amount, bool showName);
    void SetupKicker(const std::string& statType, int amount);
    void PlayKicker() { m_KickerRizev->Play(); }
    const Ref<SOStat>& Stat() const { return m_Stat; }
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;

    Ref<engine::Text> m_StatTypeText;
    Ref<engine::Text> m_AmountText;
    Ref<RizevController> m_KickerRizev = New<RizevController>();
    Ref<SOStat> m_Stat;
};

/// After an upgrade, one kicker for each shown stat that went up, scattered over the panel's anchors: a stat's own
/// anchors when it has a set, else a free general one; a kicker without a place stays where it was made, unplayed.
class StatUpgradeBurst : public engine::Behaviour {
    QUOR_TYPE(StatUpgradeBurst);

public:
    /// Without an upgrade set every stat counts as 0 there.
    void PlayStatUpgradeBurst(const Ref<AppliedStats>& original, const Ref<AppliedStats>& upgrade,
                              const ProgressionStatData& statRow, bool showNames);
    void CleanUp();
    std::optional<Vector3> GetAvailableKickerPosition(const SOStat& stat);
    std::optional<Vector3> GetSpecificPosition(const SOStat& stat) const;
    const std::vector<Ref<StatKickerItem>>& Kickers() const { return m_StatKickerList; }

private:
    Ref<StatKickerItem> m_KickerTemplate;
    std::vector<Ref<engine::Transform>> m_KickerPositions;
    std::vector<StatSpecificKickerPositionSet> m_SpecificKickerPositions;
    std::vector<Ref<engine::Transform>> m_AvailableKickerPositions;
    Ref<AppliedStats> m_Original;
    Ref<AppliedStats> m_Upgrade;
    std::vector<Ref<StatKickerItem>> m_StatKickerList;
};

/// One stat of a set as a whole number, which animates up or down when it changes; the first readout only shows it.
/// The animations are given the new value, so that a counting step can run up or down to it.
class StatReadoutWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(StatReadoutWidget);

public:
    void UpdateReadout(const Ref<AppliedStats>& stats);
    /// Writes the value, rounded to the nearest whole number.
    void SetStat();
    float Value() const { return m_Value; }
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void OnDisable() override;

    StatValue::Unit::Float m_StatValue{0};
    Ref<RizevController> m_IncreaseStat = New<RizevController>();
    Ref<RizevController> m_DecreaseStat = New<RizevController>();
    Ref<engine::Text> m_Text;
    float m_Value = 0;
    bool m_Initialized = false;
};
