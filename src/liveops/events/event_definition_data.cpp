/*
 * Registers the tables that describe a live event and implements their look-ups, import steps and
 * checks. A look finds its linked button, battle and milestone rows by ID when asked, and
 * component sets reach their components through a catalog. Mob modifiers pass through stages: the
 * import methods fill parallel slots, OnDataValidate reports a formula that did not parse, and
 * ApplyEventMobMods turns the player's stats into changes to a mob's. TryGetEventMobModifier
 * chooses the row by group and wave.
 */
#include "liveops/events/event_definition_data.h"

#include "act/equations/equation.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "core/localization/loc_util.h"
#include "data/authoring/import_attributes.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/random.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_component_milestone.h"
#include "store/tables/store_item_data.h"

QUOR_ENUM(EventVisType, Primary, Secondary, Tertiary);

QUOR_REGISTER(EventVisButtonData) {
    QUOR_FIELD(m_MenuButtonImage).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELDS(m_ItemDataID, m_AnalyticsButtonType);
}

QUOR_REGISTER(EventVisButtonDB) {}

QUOR_REGISTER(EventVisBattleData) {
    QUOR_FIELDS(m_BackgroundImage, m_BackgroundColor, m_HeaderColor);
}

QUOR_REGISTER(EventVisBattleDB) {}

QUOR_REGISTER(EventVisMilestoneData) {
    QUOR_FIELDS(m_PrimaryDispenserID, m_LeftDispenserID, m_RightDispenserID, m_DispenserIDs);
}

QUOR_REGISTER(EventVisMilestoneDB) {}

QUOR_REGISTER(EventVisData) {
    // One attribute serves both images, and it lets either of them be blank.
    const auto sprite = Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed);
    QUOR_FIELD(m_PrimaryImage).Mark(sprite);
    QUOR_FIELD(m_SecondaryImage).Mark(sprite);
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_IntroDescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_OutroDescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ExchangePostPhaseDescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_EventTypeLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_HowToGroup, m_EventType);
    QUOR_FIELDS(m_EventVisButtonID, m_EventVisBattleID, m_EventVisMilestoneID, m_IntroBackgroundColor,
                m_OfferBackgroundColour, m_OfferRewardContainerColour);
}

QUOR_REGISTER(EventVisDB) {}

QUOR_REGISTER(EventComponentSetData) {
    QUOR_FIELDS(m_SetID, m_ComponentID);
}

QUOR_REGISTER(EventComponentSetDB) {}

QUOR_REGISTER(EventKeyData) {}
QUOR_REGISTER(EventKeyDB) {}
QUOR_REGISTER(EventKeyCatalogData) {}
QUOR_REGISTER(EventKeyCatalog) {}

QUOR_REGISTER(EventCurrencyData) {
    QUOR_FIELDS(m_Sharable);
}

QUOR_REGISTER(EventCurrencyDB) {}

QUOR_REGISTER(EventPointsData) {
    QUOR_FIELDS(m_CalculationType);
    QUOR_FIELD(m_MileStoneLoc).Mark(LocUtil::LocKeyAttribute{});
}

QUOR_REGISTER(EventPointsDB) {}
QUOR_REGISTER(EventTokenData) {}
QUOR_REGISTER(EventTokenDataDB) {}
QUOR_REGISTER(EventTokenDataSource) {}

void EventTokenDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EventComponentMilestoneDB>());
}

QUOR_REGISTER(EventMobModifierData) {
    QUOR_FIELDS(m_EventMobModifiersGroupID, m_Wave, m_PlayerStatScaleMin, m_PlayerStatScaleMax, m_Modifiers,
                m_Equations, m_Stats, m_PlayerStatType, m_FormulaImportError);
    // The four methods marked with this take an SOStat reference, not text, so the import has to
    // find the stat asset first.
    const Data::Import::Reference::AssetAttribute byName;
    QUOR_METHOD(ImportModifier1);
    QUOR_METHOD(ImportModifier2);
    QUOR_METHOD(ImportFormula1);
    QUOR_METHOD(ImportFormula2);
    QUOR_METHOD(ImportStatType1).Mark(byName);
    QUOR_METHOD(ImportStatType2).Mark(byName);
    QUOR_METHOD(ImportPlayerStatType1).Mark(byName);
    QUOR_METHOD(ImportPlayerStatType2).Mark(byName);
}

QUOR_REGISTER(EventMobModifierDB) {}

// Looks.

Ref<ItemData> EventVisButtonData::GetItemData() const {
    // An empty ID means no item and skips both look-ups. Currencies are tried before points, so an
    // ID present in both tables gives the currency.
    if (m_ItemDataID.empty()) return nullptr;
    if (const Ref<EventCurrencyData> currency = EventCurrencyDB::GetOrDefault(m_ItemDataID)) return currency;
    return EventPointsDB::GetOrDefault(m_ItemDataID);
}

void EventVisButtonDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EventCurrencyDB>());
    dependencies.push_back(&TypeOf<EventPointsDB>());
}

// Rebuilds the list from the three named IDs in the order primary, left, right, and skips empty
// ones. With an empty left ID the list is primary, right, so an index does not tell the position.
// Clearing first keeps a repeated run from doubling the entries.
void EventVisMilestoneData::OnDataPostImport() {
    m_DispenserIDs.clear();
    for (const std::string* id : {&m_PrimaryDispenserID, &m_LeftDispenserID, &m_RightDispenserID}) {
        if (!id->empty()) m_DispenserIDs.push_back(*id);
    }
}

// Checks the collected list, not the three named IDs. An empty ID is therefore no error, and a row
// without dispensers passes.
std::string EventVisMilestoneData::OnDataValidate() {
    for (const std::string& id : m_DispenserIDs) {
        if (!ItemDispenserDB::Contains(id)) return "Couldn't get an Item Dispenser from the DB with an ID:" + id;
    }
    return {};
}

void EventVisMilestoneDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
}

namespace {

std::string Localized(const std::string& key) {
    return LocUtil::Localize(key);
}

// Treats an empty ID as an unset link and returns null without asking the table.
template <class DB>
Ref<typename DB::DataRow> FindRow(const std::string& id) {
    return id.empty() ? nullptr : DB::GetOrDefault(id);
}

} // namespace

std::string EventVisData::LocalizedName() const {
    return Localized(m_NameLoc);
}

std::string EventVisData::LocalizedDescription() const {
    return Localized(m_DescriptionLoc);
}

std::string EventVisData::LocalizedIntroDescription() const {
    return Localized(m_IntroDescriptionLoc);
}

std::string EventVisData::LocalizedOutroDescription() const {
    return Localized(m_OutroDescriptionLoc);
}

std::string EventVisData::LocalizedExchangePostPhaseDescription() const {
    return Localized(m_ExchangePostPhaseDescriptionLoc);
}

std::string EventVisData::LocalizedEventType() const {
    return Localized(m_EventTypeLoc);
}

Ref<EventVisButtonData> EventVisData::ButtonData() const {
    return FindRow<EventVisButtonDB>(m_EventVisButtonID);
}

Ref<EventVisBattleData> EventVisData::BattleData() const {
    return FindRow<EventVisBattleDB>(m_EventVisBattleID);
}

Ref<EventVisMilestoneData> EventVisData::VisMilestoneData() const {
    return FindRow<EventVisMilestoneDB>(m_EventVisMilestoneID);
}

// Component sets.

Ref<EventComponentData> EventComponentSetData::Component() const {
    Ref<EventComponentData> component;
    EventComponentCatalog::TryGetFromCatalog(m_ComponentID, component);
    return component;
}

// A null component is taken to mean that the catalog lacks the ID. The text gives both the set and
// the component, which together point to the row.
std::string EventComponentSetData::OnDataValidate() {
    if (Component()) return {};
    return Concat("EventComponentSetData: [", m_SetID, "] [", m_ComponentID, "] EventComponent not found in catalog");
}

void EventComponentSetDB::AddValidationDependencies(TypeList& dependencies) {
    EventComponentCatalog::AddValidationDependenciesAndSelf(dependencies);
}

// Keys.

Ref<EventCurrencyData> EventCurrencyData::EventEnergy() {
    return EventCurrencyDB::Get(EventEnergyID);
}

// Checks the table as a whole, not a single row: each ID in REQUIRED_IDS must have an entry, and
// the first one missing ends the check.
std::string EventCurrencyDB::OnDataValidate() {
    for (const std::string_view id : EventCurrencyData::REQUIRED_IDS) {
        if (!ContainsKey(id)) return Concat("At item with ID ", id, " is required and was not found");
    }
    return {};
}

void EventCurrencyDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<StoreItemDB>());
}

// Mob modifiers.

void EventMobModifierData::ImportModifier(AppliedStatMod::ModType modifier, int index) {
    // The index is the slot, counted from 0. The modifier, formula, stat and player stat at one
    // index belong together in ApplyEventMobMods.
    At(m_Modifiers, index) = modifier;
}

void EventMobModifierData::ImportFormula(const std::string& text, int index) {
    // An empty formula is a valid choice: it clears the slot, which ApplyEventMobMods then skips.
    if (text.empty()) {
        At(m_Equations, index) = nullptr;
        return;
    }
    try {
        At(m_Equations, index) = Equations::Equation::Create(text);
    } catch (const Equations::EquationException& error) {
        // The parse error is stored so that the import can go on and OnDataValidate can report it.
        // The message counts slots from 1, so index 0 reads as Formula1. A second failure in the
        // same row replaces the first text.
        m_FormulaImportError = Format("Unable to process Formula{0}: {1}\n{2}", index + 1, text, error.what());
    }
}

void EventMobModifierData::ImportStatType(const Ref<SOStat>& stat, int index) {
    At(m_Stats, index) = stat;
}

void EventMobModifierData::ImportPlayerStatType(const Ref<SOStat>& stat, int index) {
    At(m_PlayerStatType, index) = stat;
}

void EventMobModifierData::ApplyEventMobMods(AppliedStats& stats, const AppliedStats& playerStats,
                                             AppliedStatMod::ModSource statSource) const {
    // Drawn once per call, outside the loop, so the slots of one call share the same scale.
    // Drawing it inside would let the stats of one mob vary independently.
    const float scale = engine::Random::Range(m_PlayerStatScaleMin, m_PlayerStatScaleMax);
    for (int slot = 0; slot < DISPLAY_STAT_COUNT; ++slot) {
        const Ref<Equations::Equation>& formula = At(m_Equations, slot);
        const Ref<SOStat>& stat = At(m_Stats, slot);
        const Ref<SOStat>& playerStat = At(m_PlayerStatType, slot);
        // A slot left empty changes nothing.
        if (!formula || formula->Source().empty() || !stat || !playerStat) continue;
        // The player's stat value is the only identifier passed in, so a formula that uses another
        // name has no value for it.
        const Equations::Identifiers identifiers{{EQUATION_ARGS[0], playerStats.GetFloat(*playerStat)}};
        const auto result = static_cast<float>(formula->Evaluate(identifiers));
        // With a scale of 0.5 and a formula result of 200, the amount passed is 100; the slot's
        // modifier type decides how it acts on the stat.
        stats.ModifyStat(*stat, At(m_Modifiers, slot), scale * result, statSource);
    }
}

std::string EventMobModifierData::OnDataValidate() {
    // A formula that failed to parse is reported before the group and the scale limits are looked
    // at.
    if (!m_FormulaImportError.empty()) return m_FormulaImportError;
    const std::string prefix = Concat("[EventMobModifierData] ID:", m_ID, " \n ");
    if (m_EventMobModifiersGroupID.empty()) return prefix + " Must contain a EventMobModifiersGroupID";
    // Equal limits pass and give a fixed scale. Only a reversed pair is refused, since
    // ApplyEventMobMods uses the two as the ends of its random range.
    if (m_PlayerStatScaleMin > m_PlayerStatScaleMax) {
        return prefix + Format("PlayerStatScaleMin:{0} is greater than PlayerStatScaleMax:{1}", m_PlayerStatScaleMin,
                               m_PlayerStatScaleMax);
    }
    return {};
}

bool EventMobModifierDB::TryGetEventMobModifier(std::string_view groupID, int32_t wave,
                                                Ref<EventMobModifierData>& row) {
    // Cleared first because the loop uses a null row to recognise the first candidate, and so that
    // a throw leaves no earlier row behind.
    row = nullptr;
    Ref<Collection> group;
    // An unknown group throws instead of returning false, so a caller has to be sure of the group
    // ID or catch the exception.
    if (!TryGetCollection(groupID, group)) {
        throw engine::ArgumentException(Concat("GroupID ", groupID, " was not found in EventMobModifierData"));
    }
    for (const Ref<EventMobModifierData>& candidate : *group) {
        // Stops at the first later wave and keeps the row before it, which relies on the group
        // being in ascending wave order. With rows for waves 1, 10 and 20, wave 12 takes 1, then
        // 10, and stops at 20 with the row for 10. The first row is taken without a test, so wave
        // 0 gives the row for wave 1.
        if (row && candidate->Wave() > wave) return true;
        row = candidate;
    }
    return false;
}
