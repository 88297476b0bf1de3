/*
 * Looks up which ability selection a wave offers and supplies the colours and tooltip it is shown
 * with. Groups are collections of rows in ascending wave order; validation checks that order and
 * the lookup by wave relies on it. A group row points to its visual data by ID, and the visual
 * data in turn to its tooltip.
 */
#include "rooms/encounters/wave_ability_selection.h"

#include "data/authoring/validate_attributes.h"
#include "engine/base/color.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(WaveAbilitySelectionGroupData) {
    QUOR_FIELDS(m_WaveAbilitySelectionGroupID, m_Wave, m_Selections, m_Options, m_AbilitySetID, m_StartNextWaveDelay,
                m_WaveAbilitySelectionVisDataID);
}

QUOR_REGISTER(WaveAbilitySelectionGroupDB) {}

QUOR_REGISTER(WaveAbilitySelectionVisData) {
    QUOR_FIELD(m_BackgroundImage).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELDS(m_BackgroundColor, m_HeaderColor, m_ToolTipDataID);
}

QUOR_REGISTER(WaveAbilitySelectionVisDB) {}

Ref<WaveAbilitySelectionVisData> WaveAbilitySelectionGroupData::VisData() const {
    return WaveAbilitySelectionVisDB::Get(m_WaveAbilitySelectionVisDataID);
}

bool WaveAbilitySelectionGroupDB::TryGetByWave(std::string_view groupID, int wave,
                                               Ref<WaveAbilitySelectionGroupData>& data) {
    data = nullptr;
    const auto group = GetCollection(groupID);
    if (!group) return false;
    for (const Ref<WaveAbilitySelectionGroupData>& row : *group) {
        // With rows for waves 2 and 5, a request for 5 skips the first and takes the second, while
        // a request for 3 stops at 5 and finds nothing.
        if (row->Wave() < wave) continue;
        if (row->Wave() == wave) data = row;
        break;
    }
    return static_cast<bool>(data);
}

void WaveAbilitySelectionGroupDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<WaveAbilitySelectionVisDB>());
}

std::string WaveAbilitySelectionGroupDB::OnDataValidate() {
    for (const auto& group : GetCollections()) {
        int previous = 0;
        bool first = true;
        for (const Ref<WaveAbilitySelectionGroupData>& row : *group) {
            // Equal waves fail too, since the lookup would reach only the first of them. The
            // `first` flag lets the opening row have any wave, 0 included.
            if (!first && row->Wave() <= previous) {
                return Format(
                    "[AbilitySelectionPopupGroupDB] Group {0} row {1} has wave {2}, which does not come after "
                    "the wave of the row before it",
                    group->CollectionID(), row->ID(), row->Wave());
            }
            previous = row->Wave();
            first = false;
        }
    }
    return {};
}

Ref<TooltipData> WaveAbilitySelectionVisData::ToolTip() const {
    Ref<TooltipData> tooltip;
    // An ID without a tooltip gives null.
    return TooltipDB::TryGet(m_ToolTipDataID, tooltip) ? tooltip : nullptr;
}

// The result tells whether the stored text parsed as a colour, so test it before using `colour`.
bool WaveAbilitySelectionVisData::TryGetBackgroundColour(Color& colour) const {
    return Color::TryParse(m_BackgroundColor, colour);
}

bool WaveAbilitySelectionVisData::TryGetHeaderColor(Color& colour) const {
    return Color::TryParse(m_HeaderColor, colour);
}

void WaveAbilitySelectionVisDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<TooltipDB>());
}
