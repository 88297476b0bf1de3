/*
 * Turns ability rows into display text, comparable numbers and lists of granted abilities. Import
 * methods fill the rows column by column, and the description methods then pair each stat key with
 * the display type at the same index and read the value from a stat row. A run ability finds that
 * row by its own ID, while the base class has it passed in. Items hold only ability IDs with a
 * level, and look up the rows in the catalog when asked. The validation methods check the links
 * between tables that these lookups depend on.
 */
#include "combat/abilities/ability_data.h"

#include <cmath>

#include "combat/stats/so_stat.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "core/util/util.h"
#include "data/authoring/import_attributes.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "meta/progression/progression_stat_data.h"

QUOR_FLAG_ENUM(AbilityProperty, None, Fire, Ice, Lightning, Buff, Poison, Minor, Major);
QUOR_ENUM(BaseAbilityData::StatDisplayType, Integer, Float, Percentage, NormalizedPercentage, AbsPercentage,
          PercentageInteger);
QUOR_ENUM(AbilityData::AbilitySpecialType, None, NPCDemon, NPCAngel);

// The import methods append, so the order in which they run, not the digit in their name, decides
// which display type belongs to which stat key.
QUOR_REGISTER(BaseAbilityData) {
    type.Abstract();
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_Abilities, m_DescStatKeys, m_DescStatTypes);
    const Data::Import::Reference::AssetAttribute byName;
    QUOR_METHOD(ImportAbility1);
    QUOR_METHOD(ImportAbility2);
    QUOR_METHOD(ImportAbility3);
    QUOR_METHOD(ImportDescStat1).Mark(byName);
    QUOR_METHOD(ImportDescStat2).Mark(byName);
    QUOR_METHOD(ImportDescStat3).Mark(byName);
    QUOR_METHOD(ImportDescStat4).Mark(byName);
    QUOR_METHOD(ImportDescStat5).Mark(byName);
    QUOR_METHOD(ImportDescType1);
    QUOR_METHOD(ImportDescType2);
    QUOR_METHOD(ImportDescType3);
    QUOR_METHOD(ImportDescType4);
    QUOR_METHOD(ImportDescType5);
}

QUOR_REGISTER(AbilityData) {
    QUOR_FIELDS(m_Properties, m_SpecialType);
    QUOR_FIELD(m_Sprite).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELDS(m_MaxUses, m_SortPriority);
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_METHOD(ImportProperty1);
    QUOR_METHOD(ImportProperty2);
    QUOR_METHOD(ImportProperty3);
    QUOR_METHOD(ImportProperty4);
    QUOR_METHOD(ImportProperty5);
    QUOR_METHOD(ImportProperty6);
    QUOR_METHOD(ImportProperty7);
    QUOR_METHOD(ImportProperty8);
}

QUOR_REGISTER(AbilityStatData) {}
QUOR_REGISTER(AbilityStatDB) {}
QUOR_REGISTER(AbilityDB) {}
QUOR_REGISTER(AbilityCatalogData) {}
QUOR_REGISTER(AbilityCatalog) {}

// The ID columns must be imported before the level and show columns, which address an existing
// entry by its position and do nothing if it is not there.
QUOR_REGISTER(AbilityItemData) {
    type.Abstract();
    QUOR_FIELDS(m_Abilities);
    QUOR_METHOD(ImportAbilityID1);
    QUOR_METHOD(ImportAbilityID2);
    QUOR_METHOD(ImportAbilityID3);
    QUOR_METHOD(ImportAbilityLevel1);
    QUOR_METHOD(ImportAbilityLevel2);
    QUOR_METHOD(ImportAbilityLevel3);
    QUOR_METHOD(ImportAbilityShow1);
    QUOR_METHOD(ImportAbilityShow2);
    QUOR_METHOD(ImportAbilityShow3);
}

namespace {

/// Seven significant digits, as a float holds: 0.15 scaled is 15.000001 in floats, and shows as 15.
std::string Percent(float value) {
    return Concat(engine::ToString(value * 100, "G7"), "%");
}

} // namespace

// Description values.

std::string BaseAbilityData::GetStringForStat(const Ref<StatData>& stats, int index) const {
    // Keys and types are separate lists that may differ in length, so the index is checked against
    // both.
    if (!stats || index < 0 || index >= CountOf(m_DescStatKeys) || index >= CountOf(m_DescStatTypes)) return {};
    const Ref<SOStat>& key = m_DescStatKeys[index];
    if (!key) return {};
    const TunableValue value = stats->GetRawValue(*key);
    // For example, 0.25 reads "25%" as Percentage, "125%" as NormalizedPercentage and "25%" as
    // AbsPercentage; -0.25 reads "-25%", "75%" and "25%".
    switch (m_DescStatTypes[index]) {
        case StatDisplayType::Integer: return engine::ToString(value.IntValue());
        case StatDisplayType::Float: return engine::ToString(value.FloatValue());
        case StatDisplayType::Percentage: return Percent(value.FloatValue());
        case StatDisplayType::NormalizedPercentage: return Percent(value.FloatValue() + 1);
        case StatDisplayType::AbsPercentage: return Percent(std::fabs(value.FloatValue()));
        case StatDisplayType::PercentageInteger: return Concat(engine::ToString(value.IntValue()), "%");
    }
    // Reached only by a number that matches none of the enum's values.
    return {};
}

std::optional<std::vector<std::string>> BaseAbilityData::GetDescriptionArgs(const Ref<StatData>& stats) const {
    if (!stats || m_DescStatKeys.empty()) return std::nullopt;
    std::vector<std::string> args;
    // Adds one text per key, even an empty one, so that each value keeps the index of its key.
    for (int i = 0; i < CountOf(m_DescStatKeys); ++i) args.push_back(GetStringForStat(stats, i));
    return args;
}

std::string BaseAbilityData::LocalizedDescription(const Ref<StatData>& stats) const {
    // The localization key takes the first place, as LocalizeDescriptionParameters expects. A stat
    // that gives no text still adds an empty one, so the values after it keep their placeholder
    // numbers.
    std::vector<std::string> parameters{m_DescriptionLoc};
    if (stats) {
        for (int i = 0; i < CountOf(m_DescStatKeys); ++i) parameters.push_back(GetStringForStat(stats, i));
    }
    return LocalizeDescriptionParameters(parameters);
}

std::string BaseAbilityData::LocalizedColorDescription(const Ref<StatData>& stats,
                                                       const std::vector<std::string>* oldStats,
                                                       std::string_view richTextFormat) const {
    std::vector<std::string> parameters{m_DescriptionLoc};
    if (stats) {
        for (int i = 0; i < CountOf(m_DescStatKeys); ++i) {
            std::string value = LocUtil::SafeFormat(richTextFormat, GetStringForStat(stats, i));
            // Old texts are matched by index, and values past the end of the old list show without
            // an arrow. Old "10" and new "15" give 10➔15, where the arrow and the 15 are each put
            // through the rich text format and the 10 stays plain. An unchanged value gets the
            // arrow too.
            if (oldStats && i < CountOf(*oldStats)) {
                value = Concat((*oldStats)[i], LocUtil::SafeFormat(richTextFormat, "\u2794"), value);
            }
            parameters.push_back(std::move(value));
        }
    }
    return LocalizeDescriptionParameters(parameters);
}

std::string BaseAbilityData::LocalizeDescriptionParameters(const std::vector<std::string>& parameters) {
    // With the key alone, the translation is returned as it is and never reaches the formatter.
    if (parameters.size() == 1) return LocUtil::Localize(parameters[0]);
    // The key counts as one, so 2 to 6 entries mean one to five values. A sixth value makes the
    // whole text empty instead of being cut off.
    if (parameters.size() < 2 || parameters.size() > 6) return {};
    // The translation may come from a download, so it only ever meets the shared formatter.
    std::vector<engine::FormatArg> args;
    for (size_t i = 1; i < parameters.size(); ++i) args.emplace_back(parameters[i]);
    return LocUtil::SafeFormatList(LocUtil::Localize(parameters[0]), args);
}

// Missing stats or a missing key also give -1, which a caller can't tell from a stat whose value
// is -1.
float BaseAbilityData::GetRawValueForStat(const Ref<StatData>& stats, int index) const {
    if (index < 0 || index >= CountOf(m_DescStatKeys) || index >= CountOf(m_DescStatTypes)) return -1;
    const Ref<SOStat>& key = m_DescStatKeys[index];
    if (!stats || !key) return -1;
    return stats->GetRawValue(*key).FloatValue();
}

// The result is as long as the key list; a key without a display type contributes -1.
std::optional<std::vector<float>> BaseAbilityData::GetRawValueDescriptionArgs(const Ref<StatData>& stats) const {
    if (!stats || m_DescStatKeys.empty()) return std::nullopt;
    std::vector<float> values;
    for (int i = 0; i < CountOf(m_DescStatKeys); ++i) values.push_back(GetRawValueForStat(stats, i));
    return values;
}

bool BaseAbilityData::AreStatsEqual(const Ref<StatData>& stats, const BaseAbilityData& newAbility,
                                    const Ref<StatData>& newStats) const {
    const std::optional<std::vector<float>> mine = GetRawValueDescriptionArgs(stats);
    const std::optional<std::vector<float>> theirs = newAbility.GetRawValueDescriptionArgs(newStats);
    // Values are compared by position and as raw numbers. Neither the stat keys nor the display
    // types are looked at, so 0.25 shown as a float equals 0.25 shown as a percentage.
    if (!mine || !theirs || mine->size() != theirs->size()) return false;
    for (size_t i = 0; i < mine->size(); ++i) {
        if (!Core::Util::Approximately((*mine)[i], (*theirs)[i])) return false;
    }
    return true;
}

// Run abilities.

Ref<AbilityData> AbilityData::DefaultAbility() {
    // This lookup relies on the check in AbilityDB::OnDataValidate, which covers the same ID.
    return AbilityDB::Get(DefaultAbilityName);
}

Ref<engine::Sprite> AbilityData::Sprite() const {
    return SpriteUtil::GetSprite(m_Sprite);
}

Ref<AbilityStatData> AbilityData::Stats() const {
    return AbilityStatDB::Get(ID());
}

std::optional<std::vector<std::string>> AbilityData::GetDescriptionArgs() const {
    // The base class must be named here, because this overload without parameters hides the base
    // one that takes a stat row.
    return BaseAbilityData::GetDescriptionArgs(Stats());
}

std::string AbilityData::LocalizedName() const {
    return LocUtil::Localize(m_NameLoc);
}

std::string AbilityData::LocalizedDescription() const {
    return BaseAbilityData::LocalizedDescription(Stats());
}

std::string AbilityData::LocalizedDescription(const TextArguments& arguments) const {
    // Most tooltips of an ability are opened with no values of their own (a card on a chapter's screen, a reward):
    // they show the ability's own, rather than a description with its blanks unfilled.
    if (arguments.empty()) return LocalizedDescription();
    // Arguments that are passed in replace the ability's own values altogether; the stat row is
    // not read.
    return LocalizeWith(m_DescriptionLoc, arguments);
}

std::string AbilityData::OnDataValidate() {
    Ref<AbilityStatData> stats;
    // Uses TryGet rather than Stats(), since a missing row is the very case being tested and has
    // to come back as a message.
    if (!AbilityStatDB::TryGet(ID(), stats)) return "Abilities must have Ability Stat Data with the same ID";
    return BaseAbilityData::OnDataValidate();
}

void AbilityDB::AddValidationDependencies(TypeList& dependencies) {
    // Each ability's validation looks up its row in the stat table, so that table is declared as a
    // dependency.
    dependencies.push_back(&TypeOf<AbilityStatDB>());
}

std::string AbilityDB::OnDataValidate() {
    return ValidateIDsExist(AbilityData::VALIDATE_IDS_EXIST);
}

// Items that grant abilities.

Ref<ProgressionStatData> AbilityItemData::Stats() const {
    // A missing row gives null here, which OnDataValidate turns into an error text.
    Ref<ProgressionStatData> stats;
    StatCatalog::TryGetFromCatalog(ID(), stats);
    return stats;
}

std::vector<Ref<BaseAbilityData>> AbilityItemData::GetAbilities(int level) const {
    std::vector<Ref<BaseAbilityData>> abilities;
    for (const ItemAbility& entry : m_Abilities) {
        // The level is inclusive: with entries at levels 1, 5 and 10, an item at level 5 grants
        // the first two.
        if (entry.Level() > level) continue;
        Ref<BaseAbilityData> ability;
        AbilityCatalog::TryGetFromCatalog(entry.AbilityID(), ability);
        // The result is added whether or not the catalog had the ID, so the list lines up with
        // GetItemAbilities for the same level. Callers have to expect null entries.
        abilities.push_back(ability);
    }
    return abilities;
}

std::vector<ItemAbility> AbilityItemData::GetItemAbilities(int level) const {
    std::vector<ItemAbility> entries;
    for (const ItemAbility& entry : m_Abilities) {
        if (entry.Level() <= level) entries.push_back(entry);
    }
    return entries;
}

void AbilityItemData::ImportAbilityID(const std::string& id) {
    // A new entry starts at level 1 and not shown, which is what it keeps if no level or show
    // value follows.
    m_Abilities.emplace_back(id, 1, false);
}

// The number counts from 1. With a single entry imported, a level for number 2 is ignored.
void AbilityItemData::ImportAbilityLevel(int number, int level) {
    if (CountOf(m_Abilities) < number) return;
    ItemAbility& entry = m_Abilities[number - 1];
    // Rebuilding the entry resets its show flag to false, so the level has to be imported before
    // the show value of the same entry.
    entry = ItemAbility(entry.AbilityID(), level, false);
}

void AbilityItemData::ImportAbilityShow(int number, bool show) {
    if (CountOf(m_Abilities) < number) return;
    ItemAbility& entry = m_Abilities[number - 1];
    // Keeps the ID and the level set so far, and changes only the flag.
    entry = ItemAbility(entry.AbilityID(), entry.Level(), show);
}

std::string AbilityItemData::OnDataValidate() {
    if (!Stats()) return "Must have Stat Data with the same ID";
    for (const ItemAbility& entry : m_Abilities) {
        // An entry with an empty ID passes as a blank. The first unknown ID ends the check, so one
        // run reports one problem per item.
        if (entry.AbilityID().empty() || AbilityCatalog::CatalogContains(entry.AbilityID())) continue;
        return Concat("ItemAbility has an AbilityId [", entry.AbilityID(),
                      "] without a valid BaseAbilityData. You are probably missing some DB inside AbilityCatalogData "
                      "sheet");
    }
    return ItemData::OnDataValidate();
}
