/*
 * Shows stat changes in two ways: as a burst of kickers after an upgrade, and as a single readout
 * that animates when its value moves. A burst removes the kickers of the one before, makes a copy
 * of the template for each stat that rose, and only then gives the copies their places and plays
 * them. General anchors are used up from a list refilled for each burst, while a stat's own
 * anchors can be picked again. The readout remembers its last value and compares each new one with
 * it to choose between its two animations.
 */
#include "meta/progression/stat_upgrade_burst.h"

#include <cmath>

#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "meta/progression/progression_stat_data.h"
#include "ui/animation/rizev_context.h"

QUOR_REGISTER(StatSpecificKickerPositionSet) {
    QUOR_FIELDS(m_StatType, m_Positions);
}

QUOR_REGISTER(StatKickerItem) {
    QUOR_FIELDS(m_StatTypeText, m_AmountText, m_KickerRizev);
}

QUOR_REGISTER(StatUpgradeBurst) {
    QUOR_FIELDS(m_KickerTemplate, m_KickerPositions, m_SpecificKickerPositions);
}

QUOR_REGISTER(StatReadoutWidget) {
    QUOR_FIELDS(m_StatValue, m_IncreaseStat, m_DecreaseStat, m_Text);
}

// Kickers.

void StatKickerItem::Awake() {
    m_KickerRizev->Initialize(GetSceneObject());
}

void StatKickerItem::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_KickerRizev);
}

void StatKickerItem::SetupKicker(const Ref<SOStat>& stat, float amount, bool showName) {
    m_Stat = stat;
    if (m_StatTypeText) m_StatTypeText->SetText(showName && stat ? stat->LocalizedKickerName() : std::string());
    // The general number form, with at most seven significant digits.
    if (m_AmountText) m_AmountText->SetText(Concat("+", Format("{0:G7}", amount)));
}

// This form takes a ready text and leaves m_Stat as it was.
void StatKickerItem::SetupKicker(const std::string& statType, int amount) {
    if (m_StatTypeText) m_StatTypeText->SetText(statType);
    if (m_AmountText) m_AmountText->SetText(Concat("+", amount));
}

// The burst.

void StatUpgradeBurst::PlayStatUpgradeBurst(const Ref<AppliedStats>& original, const Ref<AppliedStats>& upgrade,
                                            const ProgressionStatData& statRow, bool showNames) {
    CleanUp();
    m_Original = original;
    m_Upgrade = upgrade;
    if (!m_KickerTemplate || !original) return;
    // The template is switched on only while it is being copied, so that the kickers are made from
    // an active object and the template itself does not stay in view.
    m_KickerTemplate->GetSceneObject()->SetActive(true);
    // Placing kickers removes anchors from this list, so each burst has to start from the full set
    // again.
    m_AvailableKickerPositions = m_KickerPositions;
    const int count = std::min(original->Count(), CountOf(statRow.Stats()));
    for (int index = 0; index < count; ++index) {
        const Ref<SOStat>& stat = At(statRow.Stats(), index).StatType;
        if (!stat) continue;
        const StatDisplayType display = statRow.DisplayTypeAt(index);
        // Hidden stats and localized texts get no kicker, since there is no amount to show for
        // them.
        if (display != StatDisplayType::Int && display != StatDisplayType::Float && display != StatDisplayType::Percent)
            continue;
        const float increase = (upgrade ? upgrade->GetFloat(*stat) : 0) - original->GetFloat(*stat);
        // The negated comparison skips a NaN as well as zero and losses.
        if (!(increase > 0)) continue;
        // A gain of 2.7 is shown as +2, while 0.35 keeps its fraction, which cutting off would
        // turn into +0.
        const float amount = increase >= 1 ? std::trunc(increase) : increase;
        const Ref<StatKickerItem> kicker = Instantiate(m_KickerTemplate, GetTransform());
        kicker->SetupKicker(stat, amount, showNames);
        m_StatKickerList.push_back(kicker);
    }
    m_KickerTemplate->GetSceneObject()->SetActive(false);
    for (const Ref<StatKickerItem>& kicker : m_StatKickerList) {
        // The stat can be dereferenced because the loop above adds a kicker only for a stat that
        // is set.
        const std::optional<Vector3> position = GetAvailableKickerPosition(*kicker->Stat());
        if (!position) continue;
        kicker->GetTransform()->SetPosition(*position);
        kicker->PlayKicker();
    }
}

void StatUpgradeBurst::CleanUp() {
    for (const Ref<StatKickerItem>& kicker : m_StatKickerList) {
        if (kicker) engine::Destroy(kicker->GetSceneObject());
    }
    m_StatKickerList.clear();
}

std::optional<Vector3> StatUpgradeBurst::GetSpecificPosition(const SOStat& stat) const {
    for (const StatSpecificKickerPositionSet& set : m_SpecificKickerPositions) {
        if (set.StatType().Get() != &stat) continue;
        // A set without anchors gives the same answer as no set, so the caller goes on to the
        // general anchors in both cases.
        if (set.Positions().empty()) return std::nullopt;
        const int pick = engine::Random::Range(0, CountOf(set.Positions()));
        return At(set.Positions(), pick)->Position();
    }
    return std::nullopt;
}

std::optional<Vector3> StatUpgradeBurst::GetAvailableKickerPosition(const SOStat& stat) {
    if (const auto specific = GetSpecificPosition(stat)) return specific;
    if (m_AvailableKickerPositions.empty()) return std::nullopt;
    const int pick = engine::Random::Range(0, CountOf(m_AvailableKickerPositions));
    const Vector3 position = At(m_AvailableKickerPositions, pick)->Position();
    // Taking the anchor out keeps two kickers of a burst from sharing it. With 3 general anchors
    // and 5 stats that have none of their own, the first 3 kickers are placed and the last 2 get
    // no position.
    m_AvailableKickerPositions.erase(m_AvailableKickerPositions.begin() + pick);
    return position;
}

// The readout.

void StatReadoutWidget::Awake() {
    m_IncreaseStat->Initialize(GetSceneObject());
    m_DecreaseStat->Initialize(GetSceneObject());
    // Both animations end in SetStat, so the text finishes on the rounded value whatever a
    // counting step wrote last.
    m_IncreaseStat->RegisterActionOnEnd(Bind(this, &StatReadoutWidget::SetStat));
    m_DecreaseStat->RegisterActionOnEnd(Bind(this, &StatReadoutWidget::SetStat));
}

void StatReadoutWidget::OnDisable() {
    m_IncreaseStat->Stop();
    m_DecreaseStat->Stop();
}

void StatReadoutWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.push_back(m_IncreaseStat);
    controllers.push_back(m_DecreaseStat);
}

void StatReadoutWidget::UpdateReadout(const Ref<AppliedStats>& stats) {
    const float previous = m_Value;
    m_Value = m_StatValue.GetValue(stats);
    // The exchange sets the flag and returns its old state, so only the first call stops here.
    // Without it the first value would animate from the initial 0.
    if (!std::exchange(m_Initialized, true)) return SetStat();
    // A difference this small is treated as rounding noise and starts no animation, though m_Value
    // has already taken the new number.
    if (std::abs(m_Value - previous) < 0.00001f) return;
    (m_Value > previous ? m_IncreaseStat : m_DecreaseStat)->Play(New<RizevValueContext>(m_Value));
}

void StatReadoutWidget::SetStat() {
    if (m_Text) m_Text->SetText(engine::ToString(engine::RoundToInt(m_Value)));
}
