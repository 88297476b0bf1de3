/*
 * Describes the kitchen tables to the reflection system, with marks on the cells that need
 * checking or converting, and computes the values that no cell holds. Data runs from the fruits
 * outward: a recipe collects the labels of the fruits it peels, ZestDataSource turns sour fruits
 * into spices, and AuditDataSource counts the spices. The two sources declare the tables they read
 * as dependencies, because both read them through shared instances that must be filled by then.
 */
#include "support/kitchen_tables.h"

#include "data/authoring/import_attributes.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas_group.h"

QUOR_ENUM(kitchen::Taste, Plain, Sweet, Sour);

QUOR_REGISTER(kitchen::FruitData) {
    QUOR_FIELD(m_Price).Mark(Data::Validate::Int::MinAttribute(1));
    QUOR_FIELD(m_Ripeness).Mark(Data::Validate::Float::RangeAttribute(0, 1));
    QUOR_FIELD(m_Code).Mark(Data::Import::String::ToUpperAttribute());
    QUOR_FIELDS(m_Fresh, m_Taste, m_Label, m_Pips, m_Sizes, Note);
    QUOR_METHOD(ImportStones).Mark(Data::Import::DefaultArgument(-1));
}

QUOR_REGISTER(kitchen::FruitDB) {
    type.Mark(DatabaseSourceAttribute{"Pantry.xlsx"});
}

QUOR_REGISTER(kitchen::SpiceData) {
    QUOR_FIELD(m_Shelf).Mark(Data::Validate::String::NonEmptyAttribute());
}

// Rows are made as the derived classes below. TypeNameToClassName wraps the row's type in
// "kitchen." and "Data", so "Peel" looks up "kitchen.PeelData"; a new kind of step must be
// registered under a name of that form.
QUOR_REGISTER(kitchen::StepData) {
    type.Abstract();
    QUOR_FIELDS(m_Recipe);
}

QUOR_REGISTER(kitchen::PeelData) {
    using namespace kitchen;
    QUOR_FIELD(m_Fruit).Mark(
        Data::Validate::String::ExistsInCatalog<FoodCatalog, FruitData>(Data::Blanks::Refused, "Var01"));
    QUOR_METHOD(ImportVar01);
}

// The same ImportVar01 as in PeelData fills another field here, so what the generic cell means
// depends on the row's class.
QUOR_REGISTER(kitchen::WaitData) {
    QUOR_FIELDS(m_Until);
    QUOR_METHOD(ImportVar01).Mark(Data::Import::String::DateTimeAttribute());
}

QUOR_REGISTER(kitchen::Recipe) {
    QUOR_FIELDS(m_Labels);
}

QUOR_REGISTER(kitchen::AuditData) {
    QUOR_FIELDS(m_Spices);
}

QUOR_REGISTER(kitchen::MenuData) {
    QUOR_FIELD(m_Image).Mark(Data::Validate::String::QuorSpriteExistsAttribute());
    QUOR_FIELD(m_Card).Mark(
        Data::Validate::String::TemplateExistsWithComponentAttribute(TypeOf<engine::CanvasGroup>(), "Assets/Cards"));
    QUOR_FIELD(m_Serves).Mark(Data::Import::Reference::AssetAttribute(Data::Blanks::Refused));
    QUOR_FIELD(m_Tip).Mark(Data::Import::Reference::CreateSOAttribute("Tips"));
}

QUOR_REGISTER(kitchen::MenuDB) {}
QUOR_REGISTER(kitchen::SpiceDB) {}
QUOR_REGISTER(kitchen::FoodCatalogData) {}
QUOR_REGISTER(kitchen::FoodCatalog) {}
QUOR_REGISTER(kitchen::RecipeDB) {}
QUOR_REGISTER(kitchen::ZestDataSource) {}
QUOR_REGISTER(kitchen::AuditDB) {}
QUOR_REGISTER(kitchen::AuditDataSource) {}
QUOR_REGISTER(kitchen::OrderRule) {}
QUOR_REGISTER(kitchen::OrderRuleDB) {}
QUOR_REGISTER(kitchen::OrderRule_Not) {}
QUOR_REGISTER(kitchen::OrderRule_And) {}
QUOR_REGISTER(kitchen::OrderRule_Or) {}
QUOR_REGISTER(kitchen::OrderRule_AlwaysTrue) {}
QUOR_REGISTER(kitchen::OrderRule_AlwaysFalse) {}
QUOR_REGISTER(kitchen::OrderRule_KeyCount) {}
QUOR_REGISTER(kitchen::OrderRule_IsFruit) {}

namespace kitchen {

// Steps of other kinds and unknown fruits add nothing. A fruit's label is itself set by its
// post-import hook, so the fruits must be finished first: codes "FIG" and "PLUM" then give
// "FIG!PLUM!". The text is appended, so a second run on the same object would double it.
void Recipe::OnDataPostImport() {
    for (const Ref<PeelData>& step : RowsOfType<PeelData>(*this)) {
        if (const Ref<FruitData> fruit = FruitDB::GetOrDefault(step->m_Fruit)) m_Labels += fruit->m_Label;
    }
}

// One list for the whole process, handed out by reference: a change that a caller makes to it
// stays for later calls.
TypeList& ZestDataSource::Dependencies() {
    static TypeList dependencies{&TypeOf<FruitDB>()};
    return dependencies;
}

// A sour fruit "Lime" becomes the spice "LimeZest". Without sour fruits the result is empty,
// rather than a "Zest" collection with no rows.
ZestDataSource::DataStruct ZestDataSource::OnGenerateData(std::string&) {
    std::vector<Ref<SpiceData>> spices;
    for (const Ref<FruitData>& fruit : FruitDB::GetValues()) {
        if (fruit->m_Taste != Taste::Sour) continue;
        spices.push_back(DataBin::Create<SpiceData>(fruit->ID() + "Zest"));
        spices.back()->m_Shelf = "Zest";
    }
    if (spices.empty()) return {};
    return {New<SpiceDB::Collection>("Zest", spices)};
}

AuditDataSource::DataStruct AuditDataSource::OnGenerateData(std::string&) {
    const Ref<AuditData> audit = DataBin::Create<AuditData>("Audit");
    audit->m_Spices = SpiceDB::Instance()->Count();
    return {audit};
}

} // namespace kitchen
