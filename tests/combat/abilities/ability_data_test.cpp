/*
 * Checks how rows of the ability tables turn into the values, texts and grants that a player sees.
 * Small inline tables are loaded, through a combat arena or together with the starter tables, and
 * the rows are then fetched from their databases by ID. The first tests follow a stat from its raw
 * number to its display string and on into a tooltip's text; the last one follows the ability
 * columns of a gear row to the list granted at an item level.
 */
#include <gmock/gmock.h>

#include "combat/abilities/ability_data.h"
#include "core/localization/loc_util.h"
#include "engine/text/language_source.h"
#include "meta/gear/gear_data.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/tables.h"

namespace {

using testing::ElementsAre;

class AbilityDataTest : public EngineTest {};

TEST_F(AbilityDataTest, DescriptionValuesShowByTheirDisplayType) {
    test::CombatArena arena({
        {"AbilityData",
         "ID,MaxUses,Property1,Property2,DescStat1,DescType1,DescStat2,DescType2,DescStat3,DescType3,DescStat4,"
         "DescType4,DescStat5,DescType5\n"
         "DamageBoostMinor,-1,Fire,Buff,CritChance,Percentage,Damage,NormalizedPercentage,Damage,AbsPercentage,HP,"
         "PercentageInteger,CritChance,Float\n"
         "Plain,1,,,,,,,,,,,,"},
        {"AbilityStatData",
         "ID,StatType1,StatValue1,StatType2,StatValue2,StatType3,StatValue3\n"
         "DamageBoostMinor,CritChance,0.15,Damage,-0.25,HP,3\nPlain,,,,,,"},
    });
    const Ref<AbilityData> shown = AbilityDB::Get("DamageBoostMinor");
    // DescStat picks the stat and DescType the way it is written: -0.25 damage is 75% as
    // NormalizedPercentage, which is 1 - 0.25, and 25% as AbsPercentage, which drops the sign.
    // PercentageInteger writes 3 as 3% without scaling it.
    EXPECT_THAT(*shown->GetDescriptionArgs(), ElementsAre("15%", "75%", "25%", "3%", "0.15"))
        << "0.15 scaled in floats is 15.000001";
    // Raw values come back unscaled. Index 5 is one past the five description slots, where the
    // number falls back to -1 and the string to empty.
    EXPECT_FLOAT_EQ(shown->GetRawValueForStat(shown->Stats(), 1), -0.25f);
    EXPECT_FLOAT_EQ(shown->GetRawValueForStat(shown->Stats(), 5), -1) << "past the lists";
    EXPECT_EQ(shown->GetStringForStat(shown->Stats(), 5), "");

    // 18 is 16 + 2, the two flags that the row names. HasProperties passes on one shared flag, so
    // Fire is enough without Ice, while HasAllProperties needs the whole mask. An empty mask
    // shares no flag yet is fully contained, hence the opposite answers for None.
    EXPECT_EQ(static_cast<int>(shown->Properties()), 18);
    EXPECT_TRUE(shown->HasProperties(AbilityProperty::Fire | AbilityProperty::Ice));
    EXPECT_FALSE(shown->HasAllProperties(AbilityProperty::Fire | AbilityProperty::Ice));
    EXPECT_FALSE(shown->HasProperties(AbilityProperty::None));
    EXPECT_TRUE(shown->HasAllProperties(AbilityProperty::None));

    const Ref<AbilityData> plain = AbilityDB::Get("Plain");
    EXPECT_FALSE(plain->GetDescriptionArgs().has_value()) << "no values is none, not an empty list";
    EXPECT_TRUE(shown->AreStatsEqual(shown->Stats(), *shown, shown->Stats()));
    EXPECT_FALSE(plain->AreStatsEqual(plain->Stats(), *plain, plain->Stats())) << "nothing to compare is no match";
    EXPECT_FALSE(shown->AreStatsEqual(shown->Stats(), *plain, plain->Stats()));
}

TEST_F(AbilityDataTest, ATooltipOpenedWithoutValuesShowsTheAbilitysOwn) {
    LocUtil::UpdateSources(Cast<engine::LanguageSource>(test::BuildAsset(
        R"({ LanguageSource: { Languages: { en: "English" }, Terms: { Hearty_Desc: "Max health +{0}" } } })")));
    test::CombatArena arena({
        {"AbilityData", "ID,DescriptionLoc,DescStat1,DescType1\nHealthBoost,Hearty_Desc,HP,Integer"},
        {"AbilityStatData", "ID,StatType1,StatValue1\nHealthBoost,HP,40"},
    });
    const Ref<AbilityData> ability = AbilityDB::Get("HealthBoost");
    const ITooltipData& tooltip = *ability;
    EXPECT_EQ(tooltip.LocalizedDescription(TextArguments{}), "Max health +40");
    EXPECT_EQ(tooltip.LocalizedDescription(TextArguments{std::string("55")}), "Max health +55")
        << "values that the opener gives come first";
}

TEST_F(AbilityDataTest, ADescriptionTakesTheKeyAndAtMostFiveValues) {
    EXPECT_EQ(BaseAbilityData::LocalizeDescriptionParameters({}), "");
    // A key and six values make seven entries, one above the limit; the result is empty, not cut
    // down to five values.
    EXPECT_EQ(BaseAbilityData::LocalizeDescriptionParameters({"k", "1", "2", "3", "4", "5", "6"}), "");
}

TEST_F(AbilityDataTest, AnItemGrantsEachAbilityFromItsLevelOn) {
    // A level cell resets the show flag, so each show cell follows its level cell; an ID that no table has stays a
    // hole in the list.
    test::LoadStarterTables(
        {{"GearData",
          "ID,GroupID,Slot,Rarity,AbilityID1,AbilityID2,AbilityLevel2,AbilityShow2,AbilityID3,AbilityLevel3\n"
          "Wpn_Pistol_Default,Wpn_Pistol,Weapon,Common,DamageBoostMinor,Swiftness,3,T,Nowhere,5"}});
    const Ref<GearData> pistol = GearDB::Get("Wpn_Pistol_Default");
    const auto ids = [&](int level) {
        std::vector<std::string> found;
        // An ID without a row arrives as a null reference, so it has to be tested before its ID is
        // read.
        for (const Ref<BaseAbilityData>& ability : pistol->GetAbilities(level))
            found.push_back(ability ? ability->ID() : "none");
        return found;
    };
    EXPECT_THAT(ids(1), ElementsAre("DamageBoostMinor"));
    // Swiftness starts at level 3 and is in at 4. The third ability starts at 5 and is in at
    // exactly 5, so the start level itself counts.
    EXPECT_THAT(ids(4), ElementsAre("DamageBoostMinor", "Swiftness"));
    EXPECT_THAT(ids(5), ElementsAre("DamageBoostMinor", "Swiftness", "none"));
    const std::vector<ItemAbility> entries = pistol->GetItemAbilities(5);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Level(), 1) << "an ID alone is granted from level 1";
    EXPECT_TRUE(entries[1].Show());
    EXPECT_FALSE(entries[2].Show());
}

} // namespace
