#pragma once

#include <array>
#include <string>
#include <vector>

#include "combat/stats/applied_stat_mod.h"
#include "data/tables/collection_table.h"
#include "data/tables/data_catalog.h"
#include "data/tables/data_source.h"
#include "engine/base/color.h"
#include "items/keys/currency_data.h"
#include "items/keys/key_data.h"
#include "items/keys/points_data.h"

class AppliedStats;
class EventComponentData;
class ItemData;
class SOStat;
namespace Equations {
class Equation;
}

/// Which of an event's looks a UI component uses.
enum class EventVisType { Primary = 0, Secondary = 1, Tertiary = 2 };

/// The event's button in the main hub.
class EventVisButtonData : public DataBin {
    QUOR_TYPE(EventVisButtonData);

public:
    const std::string& MenuButtonImage() const { return m_MenuButtonImage; }
    const std::string& AnalyticsButtonType() const { return m_AnalyticsButtonType; }
    /// The event currency, else the event points row, of the item; none for an empty or unknown ID.
    Ref<ItemData> GetItemData() const;

private:
    std::string m_MenuButtonImage;
    std::string m_ItemDataID;
    std::string m_AnalyticsButtonType;
};

class EventVisButtonDB : public DataBaseBin<EventVisButtonDB, EventVisButtonData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// The event's look on the battle result screen.
class EventVisBattleData : public DataBin {
    QUOR_TYPE(EventVisBattleData);

public:
    const std::string& BackgroundImage() const { return m_BackgroundImage; }
    bool TryGetBackgroundColour(Color& colour) const { return Color::TryParse(m_BackgroundColor, colour); }
    bool TryGetHeaderColor(Color& colour) const { return Color::TryParse(m_HeaderColor, colour); }

private:
    std::string m_BackgroundImage;
    std::string m_BackgroundColor;
    std::string m_HeaderColor;
};

class EventVisBattleDB : public DataBaseBin<EventVisBattleDB, EventVisBattleData> {};

/// The three reward previews of an event milestone.
class EventVisMilestoneData : public DataBin, public virtual IDataPostImport, public virtual IDataValidate {
    QUOR_TYPE(EventVisMilestoneData);

public:
    const std::string& PrimaryDispenserID() const { return m_PrimaryDispenserID; }
    const std::string& LeftDispenserID() const { return m_LeftDispenserID; }
    const std::string& RightDispenserID() const { return m_RightDispenserID; }
    /// The non-empty IDs of primary, left and right, in that order.
    const std::vector<std::string>& DispenserIDs() const { return m_DispenserIDs; }

    void OnDataPostImport() override;
    std::string OnDataValidate() override;

private:
    std::string m_PrimaryDispenserID;
    std::string m_LeftDispenserID;
    std::string m_RightDispenserID;
    std::vector<std::string> m_DispenserIDs;
};

class EventVisMilestoneDB : public DataBaseBin<EventVisMilestoneDB, EventVisMilestoneData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// How an event looks and reads: its images, texts and colours, and its button, battle and milestone rows.
class EventVisData : public DataBin {
    QUOR_TYPE(EventVisData);

public:
    const std::string& PrimaryImage() const { return m_PrimaryImage; }
    const std::string& SecondaryImage() const { return m_SecondaryImage; }
    std::string LocalizedName() const;
    std::string LocalizedDescription() const;
    std::string LocalizedIntroDescription() const;
    std::string LocalizedOutroDescription() const;
    std::string LocalizedExchangePostPhaseDescription() const;
    std::string LocalizedEventType() const;
    const std::string& HowToGroup() const { return m_HowToGroup; }
    /// The two kinds of event that the game tells apart.
    static constexpr const char* EventTypeEvent = "Event";
    static constexpr const char* EventTypeAdventure = "Adventure";

    /// "Event", "Adventure" and the like.
    const std::string& EventType() const { return m_EventType; }
    /// None when the ID is empty or unknown.
    Ref<EventVisButtonData> ButtonData() const;
    Ref<EventVisBattleData> BattleData() const;
    Ref<EventVisMilestoneData> VisMilestoneData() const;
    bool TryGetIntroColour(Color& colour) const { return Color::TryParse(m_IntroBackgroundColor, colour); }
    bool TryGetBackgroundColour(Color& colour) const { return Color::TryParse(m_OfferBackgroundColour, colour); }
    bool TryGetRewardColour(Color& colour) const { return Color::TryParse(m_OfferRewardContainerColour, colour); }

private:
    std::string m_PrimaryImage;
    std::string m_SecondaryImage;
    std::string m_NameLoc;
    std::string m_DescriptionLoc;
    std::string m_IntroDescriptionLoc;
    std::string m_OutroDescriptionLoc;
    std::string m_ExchangePostPhaseDescriptionLoc;
    std::string m_EventTypeLoc;
    std::string m_HowToGroup;
    std::string m_EventType;
    std::string m_EventVisButtonID;
    std::string m_EventVisBattleID;
    std::string m_EventVisMilestoneID;
    std::string m_IntroBackgroundColor;
    std::string m_OfferBackgroundColour;
    std::string m_OfferRewardContainerColour;
};

class EventVisDB : public DataBaseBin<EventVisDB, EventVisData> {};

/// One entry of a named group of components; schedules and UI components may name the group in place of a component.
class EventComponentSetData : public DataBin, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(EventComponentSetData);

public:
    const std::string& CollectionID() const override { return m_SetID; }
    const std::string& SetID() const { return m_SetID; }
    const std::string& ComponentID() const { return m_ComponentID; }
    /// None when the catalog lacks it.
    Ref<EventComponentData> Component() const;
    std::string OnDataValidate() override;

private:
    std::string m_SetID;
    std::string m_ComponentID;
};

class EventComponentSetDB : public DataBaseWithCollectionBin<EventComponentSetDB, EventComponentSetData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// A key that events running at the same time may or may not share.
class IEventKey : public virtual IDataDictItem {
public:
    virtual bool Sharable() const = 0;
};

/// A plain event key; never shared.
class EventKeyData : public KeyData, public virtual IEventKey {
    QUOR_TYPE(EventKeyData);

public:
    static Ref<EventKeyData> CreateEventKey(std::string keyID) { return KeyData::Create<EventKeyData>(keyID); }
    bool Sharable() const override { return false; }
};

class EventKeyDB : public KeyDBBase<EventKeyDB, EventKeyData> {};

class EventKeyCatalogData : public DataCatalogData {};

/// The tables whose keys the schedule checks for sharing.
class EventKeyCatalog : public DataCatalog<EventKeyCatalog, EventKeyCatalogData, KeyData> {};

/// An event's currency, which events running at once may share when it says so.
class EventCurrencyData : public CurrencyData, public virtual IEventKey {
    QUOR_TYPE(EventCurrencyData);

public:
    static constexpr const char* EventEnergyID = "Cur_EvEnergy01";
    static constexpr std::array<std::string_view, 1> REQUIRED_IDS{EventEnergyID};

    /// A missing row is a developer error.
    static Ref<EventCurrencyData> EventEnergy();
    bool Sharable() const override { return m_Sharable; }

private:
    bool m_Sharable = false;
};

class EventCurrencyDB : public KeyDBBase<EventCurrencyDB, EventCurrencyData>, public virtual IDataValidate {
public:
    std::string OnDataValidate() override;
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// An event's score.
class EventPointsData : public PointsData {
    QUOR_TYPE(EventPointsData);

public:
    Calculation CalculationType() const override { return m_CalculationType; }
    const std::string& MileStoneLoc() const { return m_MileStoneLoc; }

private:
    Calculation m_CalculationType = Calculation::Additive;
    std::string m_MileStoneLoc;
};

class EventPointsDB : public KeyDBBase<EventPointsDB, EventPointsData> {};

/// A count kept per event, such as its runs or its best score.
class EventTokenData : public KeyData {
    QUOR_TYPE(EventTokenData);

public:
    static constexpr const char* EVTK_NUMBER_RUNS = "EVTK_NumRuns";
    static constexpr const char* EVTK_HIGH_SCORE = "EVTK_HighScore";
};

class EventTokenDataDB : public KeyDBBase<EventTokenDataDB, EventTokenData> {};

/// The source of the event token rows. The rows are authored beside the milestone components that count them, so it
/// makes none of its own; it only has the tokens built after those components.
class EventTokenDataSource : public DataSource<EventTokenDataDB> {
    QUOR_TYPE(EventTokenDataSource);

public:
    void AddDependencies(TypeList& dependencies) override;
};

/// One wave step of a zone-control event's mob modifiers.
class EventMobModifierData : public DataBin, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(EventMobModifierData);

public:
    static constexpr int DISPLAY_STAT_COUNT = 2;

    const std::string& CollectionID() const override { return m_EventMobModifiersGroupID; }
    int32_t Wave() const { return m_Wave; }
    float PlayerStatScaleMin() const { return m_PlayerStatScaleMin; }
    float PlayerStatScaleMax() const { return m_PlayerStatScaleMax; }
    std::string OnDataValidate() override;
    /// Changes each slot's mob stat in `stats` by the slot's kind, with its formula of the player's stat times one
    /// random scale; a slot without a formula or a stat is skipped.
    void ApplyEventMobMods(AppliedStats& stats, const AppliedStats& playerStats,
                           AppliedStatMod::ModSource statSource) const;

    /// The one variable that the formulas see: the hero's stat of the slot.
    static constexpr std::array<const char*, 1> EQUATION_ARGS{"PlayerStatType"};

    void ImportModifier(AppliedStatMod::ModType modifier, int index);
    void ImportFormula(const std::string& text, int index);
    void ImportStatType(const Ref<SOStat>& stat, int index);
    void ImportPlayerStatType(const Ref<SOStat>& stat, int index);

private:
    void ImportModifier1(AppliedStatMod::ModType modifier) { ImportModifier(modifier, 0); }
    void ImportModifier2(AppliedStatMod::ModType modifier) { ImportModifier(modifier, 1); }
    void ImportFormula1(const std::string& text) { ImportFormula(text, 0); }
    void ImportFormula2(const std::string& text) { ImportFormula(text, 1); }
    void ImportStatType1(const Ref<SOStat>& stat) { ImportStatType(stat, 0); }
    void ImportStatType2(const Ref<SOStat>& stat) { ImportStatType(stat, 1); }
    void ImportPlayerStatType1(const Ref<SOStat>& stat) { ImportPlayerStatType(stat, 0); }
    void ImportPlayerStatType2(const Ref<SOStat>& stat) { ImportPlayerStatType(stat, 1); }

    std::string m_EventMobModifiersGroupID;
    int32_t m_Wave = 0;
    float m_PlayerStatScaleMin = 1;
    float m_PlayerStatScaleMax = 1;
    std::vector<AppliedStatMod::ModType> m_Modifiers =
        std::vector<AppliedStatMod::ModType>(DISPLAY_STAT_COUNT, AppliedStatMod::ModType::None);
    std::vector<Ref<Equations::Equation>> m_Equations = std::vector<Ref<Equations::Equation>>(DISPLAY_STAT_COUNT);
    std::vector<Ref<SOStat>> m_Stats = std::vector<Ref<SOStat>>(DISPLAY_STAT_COUNT);
    std::vector<Ref<SOStat>> m_PlayerStatType = std::vector<Ref<SOStat>>(DISPLAY_STAT_COUNT);
    std::string m_FormulaImportError;
};

class EventMobModifierDB : public DataBaseWithCollectionBin<EventMobModifierDB, EventMobModifierData> {
public:
    /// The last row before the first whose wave exceeds `wave`; true when such a later row exists. Throws for an
    /// unknown group.
    static bool TryGetEventMobModifier(std::string_view groupID, int32_t wave, Ref<EventMobModifierData>& row);
};
