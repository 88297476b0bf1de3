/*
 * Registers the tables behind personal offers and turns the IDs in their rows into rows of other
 * tables. An offer leads to its store item, its sale and two sets of looks; looks lead to a model
 * view and colours; a cycle leads to a chain, whose nodes lead back to offers. Rows hold IDs and
 * look them up at each call, so a result follows the tables as they are at that moment. The
 * validators catch broken references and bad values before the getters meet them.
 */
#include "store/offers/personal_offer_data.h"

#include <map>

#include "core/logging/str.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "fx/models/model_view_data.h"
#include "store/sales/store_sale_data.h"
#include "store/tables/store_item_data.h"

namespace {
constexpr const char* Workbook = "CarouselData.xlsx";
}

QUOR_ENUM(StoreOfferType, Normal, OneOff, Cyclic);

QUOR_REGISTER(PersonalOfferData) {
    type.Mark(DatabaseSourceAttribute{Workbook});
    QUOR_FIELDS(m_StoreItemID, m_StoreSaleID, m_OfferType, m_DisplayDuration, m_PopupVisData, m_FullscreenVisData);
}
QUOR_REGISTER(PersonalOfferDB) {
    // Every personal offer is tried in turn.
    type.Mark(EveryRowReachedAttribute{});
}
QUOR_REGISTER(PersonalOfferVisData) {
    type.Mark(DatabaseSourceAttribute{Workbook});
    QUOR_FIELDS(m_PersonalOfferColorSetID);
    // A blank prefab name passes validation; any other has to name an existing scene object asset.
    QUOR_FIELD(m_PrefabName).Mark(Data::Validate::String::AssetExists<engine::SceneObject>(Data::Blanks::Allowed));
    QUOR_FIELDS(m_GlobalDisplayPriority, m_SecondsRemainingTieBreaker, m_ModelViewID);
}
QUOR_REGISTER(PersonalOfferVisDB) {}
QUOR_REGISTER(PersonalOfferColorSet) {
    QUOR_FIELDS(m_SetID, m_Color);
}
QUOR_REGISTER(PersonalOfferColorSetDB) {}
QUOR_REGISTER(OfferChainSetData) {
    type.Mark(DatabaseSourceAttribute{Workbook});
    QUOR_FIELDS(m_PersonalOfferID, m_GroupID, m_RequiredElapsedTime);
}
QUOR_REGISTER(OfferChainSetCollection) {}
QUOR_REGISTER(OfferChainSetDB) {}
QUOR_REGISTER(OfferCycleData) {
    type.Mark(DatabaseSourceAttribute{Workbook});
    QUOR_FIELDS(m_OfferChainGroupID, m_Repetition, m_StopRequirementGroupID, m_DebugName);
}
QUOR_REGISTER(OfferCycleDB) {}

// Offers.

Ref<StoreItemData> PersonalOfferData::StoreItemData() const {
    return StoreItemDB::Get(m_StoreItemID);
}

Ref<StoreSaleData> PersonalOfferData::StoreSaleData() const {
    // An empty ID means that the offer has no sale. HasSaleData calls this and tests the result
    // for null, so the two cannot disagree.
    return m_StoreSaleID.empty() ? nullptr : StoreSaleDB::GetOrDefault(m_StoreSaleID);
}

Ref<PersonalOfferVisData> PersonalOfferData::PopupVisData() const {
    // Looks are optional in both places: validation lets an empty ID pass, and PersonalOffer puts
    // defaults in place of missing looks, such as priority 0 and an empty prefab name.
    return PersonalOfferVisDB::GetOrDefault(m_PopupVisData);
}

Ref<PersonalOfferVisData> PersonalOfferData::FullscreenVisData() const {
    return PersonalOfferVisDB::GetOrDefault(m_FullscreenVisData);
}

std::string PersonalOfferData::OnDataValidate() {
    // The store item is mandatory, so an empty ID fails here too. The sale and the looks are
    // checked only when they are set, and the first failure is the one reported.
    if (!StoreItemDB::Contains(m_StoreItemID)) return "No valid StoreItem: " + m_StoreItemID;
    if (!m_StoreSaleID.empty() && !StoreSaleDB::Contains(m_StoreSaleID)) return "No valid StoreSale: " + m_StoreSaleID;
    if (!m_PopupVisData.empty() && !PersonalOfferVisDB::Contains(m_PopupVisData))
        return "No valid PopupVisData: " + m_PopupVisData;
    if (!m_FullscreenVisData.empty() && !PersonalOfferVisDB::Contains(m_FullscreenVisData))
        return "No valid FullscreenVisData: " + m_FullscreenVisData;
    return {};
}

void PersonalOfferDB::AddValidationDependencies(TypeList& dependencies) {
    // The row check above looks into these three tables, so they are declared as dependencies of
    // this one's validation.
    dependencies.push_back(&TypeOf<StoreItemDB>());
    dependencies.push_back(&TypeOf<StoreSaleDB>());
    dependencies.push_back(&TypeOf<PersonalOfferVisDB>());
}

std::string PersonalOfferDB::OnDataValidate() {
    std::map<std::string, int> uses;
    std::vector<std::string> duplicates;
    for (const Ref<PersonalOfferData>& offer : GetValues()) {
        // Comparing with exactly 2 lists a shared item once, however often it recurs: with four
        // offers on one item, only the second adds it to the message.
        if (++uses[offer->StoreItemID()] == 2) duplicates.push_back("'" + offer->StoreItemID() + "'");
    }
    if (duplicates.empty()) return {};
    return Concat("Duplicate StoreItem ID(s): ", Core::Str::BuildWithBetweens(", ", duplicates),
                  ". All Personal Offers must reference a unique StoreItem ID");
}

// Looks.

Ref<ModelViewData> PersonalOfferVisData::ModelViewData() const {
    return ModelViewDB::GetOrDefault(m_ModelViewID);
}

std::vector<Color> PersonalOfferVisData::GetColors() const {
    std::vector<Color> colors;
    Ref<PersonalOfferColorSetCollection> set;
    // An unset colour set and one without rows in the table both give an empty list, so callers
    // cannot count on a first colour.
    if (m_PersonalOfferColorSetID.empty() || !PersonalOfferColorSetDB::TryGetCollection(m_PersonalOfferColorSetID, set))
        return colors;
    for (const Ref<PersonalOfferColorSet>& row : *set) colors.push_back(row->GetColor());
    return colors;
}

void PersonalOfferVisDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ModelViewDB>());
}

Color PersonalOfferColorSet::GetColor() const {
    Color color;
    return Color::TryParse(m_Color, color) ? color : Color::Magenta;
}

std::string PersonalOfferColorSet::OnDataValidate() {
    Color color;
    // This is the parser that GetColor uses, so a row that passes here does not fall back to
    // magenta.
    if (m_Color.empty() || !Color::TryParse(m_Color, color))
        return "The entered hex color value is not valid! value: " + m_Color;
    return {};
}

// Chains and cycles.

Ref<PersonalOfferData> OfferChainSetData::Offer() const {
    return PersonalOfferDB::Get(m_PersonalOfferID);
}

std::string OfferChainSetData::OnDataValidate() {
    // Zero is valid and means no pause before the node.
    return m_RequiredElapsedTime < 0 ? "Elapsed time can not be less than zero!" : "";
}

void OfferChainSetDB::AddValidationDependencies(TypeList& dependencies) {
    // Nodes find their offers in that table through Offer().
    dependencies.push_back(&TypeOf<PersonalOfferDB>());
}

Ref<IOfferChain> OfferCycleData::Chain() const {
    Ref<OfferChainSetCollection> chain;
    // Null covers both a cycle without a group ID and a group that the table does not hold, so
    // callers must test the result before they ask for nodes.
    if (m_OfferChainGroupID.empty() || !OfferChainSetDB::TryGetCollection(m_OfferChainGroupID, chain)) return nullptr;
    return chain;
}

std::vector<Ref<IOfferCycle>> OfferCycleDB::GetCycles() {
    std::vector<Ref<IOfferCycle>> cycles;
    // Copied one by one because a vector of row references does not convert to a vector of
    // interface references. The new vector refers to the table's own rows, not to copies of them.
    for (const Ref<OfferCycleData>& cycle : GetValues()) cycles.push_back(cycle);
    return cycles;
}
