#pragma once

#include <string>

#include "data/tables/collection_table.h"
#include "data/tables/data_table.h"
#include "engine/base/color.h"

class TooltipData;
class WaveAbilitySelectionVisData;

/// The choice of abilities offered when one wave of a wave room starts.
class WaveAbilitySelectionGroupData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(WaveAbilitySelectionGroupData);

public:
    const std::string& CollectionID() const override { return m_WaveAbilitySelectionGroupID; }
    const std::string& WaveAbilitySelectionGroup() const { return m_WaveAbilitySelectionGroupID; }
    /// Counted from 1; the offer of wave 1 comes when the room becomes Active.
    int Wave() const { return m_Wave; }
    /// How many of the options the player must pick.
    int Selections() const { return m_Selections; }
    /// How many abilities are rolled and shown.
    int Options() const { return m_Options; }
    const std::string& AbilitySetID() const { return m_AbilitySetID; }
    /// Seconds that each later wave waits after its release.
    float StartNextWaveDelay() const { return m_StartNextWaveDelay; }
    /// The look of the popup; a missing row is a developer error.
    Ref<WaveAbilitySelectionVisData> VisData() const;

private:
    std::string m_WaveAbilitySelectionGroupID;
    int m_Wave = 1;
    int m_Selections = 0;
    int m_Options = 0;
    std::string m_AbilitySetID;
    float m_StartNextWaveDelay = 0;
    std::string m_WaveAbilitySelectionVisDataID;
};

/// The offers of each group, in strictly increasing wave order.
class WaveAbilitySelectionGroupDB
    : public DataBaseWithCollectionBin<WaveAbilitySelectionGroupDB, WaveAbilitySelectionGroupData>,
      public virtual IDataValidate {
public:
    /// The group's row for that wave. The walk stops at the first row of a later wave. A group that does not exist is
    /// a developer error.
    static bool TryGetByWave(std::string_view groupID, int wave, Ref<WaveAbilitySelectionGroupData>& data);

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};

/// How an ability selection popup looks.
class WaveAbilitySelectionVisData : public DataBin {
    QUOR_TYPE(WaveAbilitySelectionVisData);

public:
    const std::string& BackgroundImage() const { return m_BackgroundImage; }
    /// The tooltip behind the popup's info button, or none.
    Ref<TooltipData> ToolTip() const;
    /// False when the text is no colour.
    bool TryGetBackgroundColour(Color& colour) const;
    bool TryGetHeaderColor(Color& colour) const;

private:
    std::string m_BackgroundImage;
    std::string m_BackgroundColor;
    std::string m_HeaderColor;
    std::string m_ToolTipDataID;
};

class WaveAbilitySelectionVisDB : public DataBaseBin<WaveAbilitySelectionVisDB, WaveAbilitySelectionVisData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
