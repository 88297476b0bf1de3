/*
 * Loads small stat tables from text and checks how a row turns its numbered type and value
 * columns, and its core stat columns, into pairs and then into applied stats. It also follows the
 * fallbacks of a raw value, the limit on core columns, and the search for a row across several
 * databases. The stat keys that the tables name come from the fixture and must exist before a
 * table is loaded.
 */
#include "combat/stats/stat_data.h"

#include "combat/enemies/mob_data.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/stat_fixture.h"
#include "combat/stats/toon_stat_data.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "support/tables.h"

using Source = AppliedStatMod::ModSource;
using testing::HasSubstr;

/// Unit rows in a table of their own, and a row with more core columns than a unit row may hold.
class TestUnitStatDB : public DataBaseBin<TestUnitStatDB, UnitStatData> {};

// Adds eight core columns to the HP, Damage and Speed that a unit row already reads, so a full row
// sets eleven, one above the limit of ten.
class WideStatData : public UnitStatData {
    QUOR_TYPE(WideStatData);

    void ImportC1(const std::string& v) { ImportCoreStat(CoreUnitStat::Dodge, v); }
    void ImportC2(const std::string& v) { ImportCoreStat(CoreUnitStat::CritChance, v); }
    void ImportC3(const std::string& v) { ImportCoreStat(CoreUnitStat::CritDamage, v); }
    void ImportC4(const std::string& v) { ImportCoreStat(CoreUnitStat::ExpScale, v); }
    void ImportC5(const std::string& v) { ImportCoreStat(CoreUnitStat::ResistAll, v); }
    void ImportC6(const std::string& v) { ImportCoreStat(CoreUnitStat::ResistMelee, v); }
    void ImportC7(const std::string& v) { ImportCoreStat(CoreUnitStat::ResistRanged, v); }
    void ImportC8(const std::string& v) { ImportCoreStat(CoreUnitStat::KnockbackPower, v); }
};
class WideStatDB : public DataBaseBin<WideStatDB, WideStatData> {};

QUOR_REGISTER(TestUnitStatDB) {}
// Registration is what lets the table columns C1 to C8 reach the import methods by name.
QUOR_REGISTER(WideStatData) {
    QUOR_METHOD(ImportC1);
    QUOR_METHOD(ImportC2);
    QUOR_METHOD(ImportC3);
    QUOR_METHOD(ImportC4);
    QUOR_METHOD(ImportC5);
    QUOR_METHOD(ImportC6);
    QUOR_METHOD(ImportC7);
    QUOR_METHOD(ImportC8);
}
QUOR_REGISTER(WideStatDB) {}

class StatDataTest : public StatTest {
protected:
    void SetUp() override {
        MakeStat("Power");
        MakeStat("Title");
        MakeDataStat("Armour", 4);
        MakeStat<SOStatGlobalData>("Gravity");
    }

    // Loads a table with a single row and returns that row. Header and cells are comma lists that
    // must line up; a trailing comma in the cells stands for an empty last cell.
    static Ref<StatData> Row(const std::string& header, const std::string& cells) {
        test::LoadTables({{"ToonStatData", Concat("ID,", header, "\nrow,", cells)}});
        return ToonStatDB::Get("row");
    }
    // Lists the key names in pair order, with "-" for a pair that has no key, so that gaps in the
    // column numbers show up.
    static std::vector<std::string> Names(const StatData& row) {
        std::vector<std::string> names;
        for (const StatData::StatPair& pair : row.Stats()) names.push_back(pair.StatType ? pair.StatType->Name() : "-");
        return names;
    }
};

TEST_F(StatDataTest, CoreStatsHaveTheirNamesAndDefaults) {
    EXPECT_EQ(CoreUnitStatExtentions::GetName(CoreUnitStat::MobRank), "MobRank");
    // Values without a name, whether inside the range like 4 or far beyond it like 99, give an
    // empty text.
    EXPECT_EQ(CoreUnitStatExtentions::GetName(static_cast<CoreUnitStat>(4)), "");
    EXPECT_EQ(CoreUnitStatExtentions::GetName(static_cast<CoreUnitStat>(99)), "");
    // Collects every value below 30 whose default is 1, so the one comparison after the loop also
    // proves that the rest have some other default.
    std::string ones;
    for (int value = 0; value < 30; ++value) {
        const auto stat = static_cast<CoreUnitStat>(value);
        if (CoreUnitStatExtentions::GetDefaultValue(stat).FloatValue() == 1) ones += Concat(value, " ");
        EXPECT_EQ(CoreUnitStatExtentions::GetDefaultValueRaw(stat).IntValue(),
                  CoreUnitStatExtentions::GetDefaultValue(stat).IntValue());
    }
    EXPECT_EQ(ones, "1 7 16 ");

    // The default follows the core state, not the asset's own name, and is 1 both as a float and
    // as an int.
    const Ref<SOStatCore> animation = MakeCoreStat("AnimSpeed", "AnimationSpeedScale");
    EXPECT_EQ(animation->GetDefaultValue().FloatValue(), 1);
    EXPECT_EQ(animation->GetDefaultValue().IntValue(), 1);
    EXPECT_EQ(MakeCoreStat("DodgeChance", "Dodge")->GetDefaultValue().FloatValue(), 0);
}

TEST_F(StatDataTest, PairsKeepTheirColumnNumbers) {
    // Only column 3 exists, so two empty pairs are put before it to keep its number. Its value has
    // no key, and Apply leaves it out.
    const Ref<StatData> gap = Row("StatValue3", "5");
    EXPECT_EQ(Names(*gap), (std::vector<std::string>{"-", "-", "-"}));
    EXPECT_EQ(gap->Apply()->Count(), 0);

    // A key with an empty value still counts: it is applied as 0 and adds one modification when
    // layered onto other stats.
    const Ref<StatData> typeOnly = Row("StatType2,StatValue2", "Power,");
    EXPECT_EQ(Names(*typeOnly), (std::vector<std::string>{"-", "Power"}));
    const Ref<AppliedStats> applied = typeOnly->Apply();
    EXPECT_EQ(applied->Keys(), std::vector<std::string>{"Power"});
    EXPECT_EQ(applied->GetFloat(*typeOnly->Stats()[1].StatType), 0);
    const Ref<AppliedStats> layered = AppliedStats::CreateEmpty();
    typeOnly->ApplyTo(*layered, Source::Gear);
    const AppliedStatModSet* mods = nullptr;
    ASSERT_TRUE(layered->TryGetMods(*typeOnly->Stats()[1].StatType, mods));
    EXPECT_EQ(mods->Count(), 1);

    // Columns given in the order 1, 4, 2 are sorted into their numbered places, and the unused 3
    // stays empty. Power appears twice, with 2 and 3: GetRawValue and Apply take the first, 2,
    // while ApplyTo stacks both, 2 + 3 = 5.
    const Ref<StatData> twice =
        Row("StatType1,StatValue1,StatType4,StatValue4,StatType2,StatValue2", "Power,2,Power,3,Title,Knight");
    EXPECT_EQ(Names(*twice), (std::vector<std::string>{"Power", "Title", "-", "Power"}));
    const Ref<SOStat> power = twice->Stats()[0].StatType;
    EXPECT_EQ(twice->GetRawValue(*power).FloatValue(), 2);
    EXPECT_EQ(twice->Apply()->GetFloat(*power), 2);
    const Ref<AppliedStats> onTop = AppliedStats::CreateEmpty();
    twice->ApplyTo(*onTop, Source::Gear);
    EXPECT_EQ(onTop->GetFloat(*power), 5);
    EXPECT_EQ(twice->Apply()->GetString(*twice->Stats()[1].StatType), "Knight");
}

TEST_F(StatDataTest, RawValuesFallBackToGlobalsThenToTheAssetsDefault) {
    test::LoadTables({{"ToonStatData", "ID,StatType1,StatValue1\nrow,Power,2"},
                      {"GlobalStatData", "ID,Value\nArmour,7\nGravity,9.5"}});
    const Ref<StatData> row = ToonStatDB::Get("row");
    const Ref<SOStat> armour = Stat("Armour");
    // The row has no Armour, so the global table's 7 comes before the 4 set on the asset.
    EXPECT_EQ(row->GetRawValue(*armour).FloatValue(), 7);
    // Shield is in neither table, which leaves its asset's own 3.
    EXPECT_EQ(row->GetRawValue(*MakeDataStat("Shield", 3)).FloatValue(), 3);
    EXPECT_EQ(row->GetRawValue(CoreUnitStat::HP).FloatValue(), 0);
    EXPECT_EQ(Stat("Gravity")->GetDefaultValue().FloatValue(), 9.5f);

    // This kind of key takes its default from the global table alone, so a missing row there is an
    // error rather than a silent 0.
    EXPECT_THROW(MakeStat<SOStatGlobalData>("Missing")->GetDefaultValue(), engine::InvalidOperationException);
}

TEST_F(StatDataTest, CorePairsFollowTheColumnsAndTheRestIsEmpty) {
    test::LoadTables({{"UnitStatData", "ID,Speed,HP,StatType1,StatValue1\nhero,4,50,Power,3"}});
    const Ref<UnitStatData> row = TestUnitStatDB::Get("hero");
    // The list has ten places whatever the table holds. Core columns fill it from the front in
    // column order, and the places left over hold None.
    ASSERT_EQ(row->CoreStats().size(), 10u);
    EXPECT_EQ(row->CoreStats()[0].StatType, CoreUnitStat::MoveSpeed);
    EXPECT_EQ(row->CoreStats()[1].StatType, CoreUnitStat::HP);
    for (size_t i = 2; i < 10; ++i) EXPECT_EQ(row->CoreStats()[i].StatType, CoreUnitStat::None) << i;
    // Core stats are applied first, then the numbered pairs.
    EXPECT_EQ(row->Apply()->Keys(), (std::vector<std::string>{"MoveSpeed", "HP", "Power"}));
    EXPECT_EQ(row->GetRawValue(CoreUnitStat::HP).FloatValue(), 50);
    EXPECT_EQ(row->GetRawValue(CoreUnitStat::Damage).FloatValue(), 0);
}

TEST_F(StatDataTest, TooManyCoreColumnsAreAnErrorThatDropsTheExtraColumn) {
    // HP, Damage, Speed and C1 to C7 take the ten places, so C8 is the one too many. The report
    // must name the row, the column and the limit.
    const std::string report = test::ValidateTables(
        {{"WideStatData", "ID,HP,Damage,Speed,C1,C2,C3,C4,C5,C6,C7,C8\nwide,1,2,3,4,5,6,7,8,9,10,11"}});
    EXPECT_THAT(report, HasSubstr("wide"));
    EXPECT_THAT(report, HasSubstr("C8"));
    EXPECT_THAT(report, HasSubstr("at most 10"));
    // The row survives the error with its first ten columns: the last place holds C7's stat, and
    // C8's value of 11 never reaches the stats.
    const Ref<WideStatData> row = WideStatDB::Get("wide");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->CoreStats().size(), 10u);
    EXPECT_EQ(row->CoreStats()[9].StatType, CoreUnitStat::ResistRanged);
    EXPECT_EQ(row->Apply()->GetFloat(CoreUnitStat::KnockbackPower), 0);
}

TEST_F(StatDataTest, UnitRowsAndTheCatalogFindMobRowsFirstThenHeroRows) {
    test::LoadTables({{"ToonStatData", "ID,StatType1,StatValue1\nVessa,Power,8\nTwin,Power,1"},
                      {"MobStatData", "ID,HP\nTwin,30"},
                      {"StatCatalogData", "ID,Database\nHeroes,ToonStatDB"}});
    // These compare references, so the lookup must hand out the very row of the other database.
    // Twin is in both tables, and the mob row wins.
    EXPECT_EQ(UnitStatDB::Get("Vessa"), ToonStatDB::Get("Vessa"));
    EXPECT_EQ(UnitStatDB::Get("Twin"), MobStatDB::Get("Twin"));
    Ref<StatData> missing;
    EXPECT_FALSE(UnitStatDB::TryGet("Nobody", missing));
    EXPECT_FALSE(missing);

    Ref<StatData> found;
    EXPECT_TRUE(StatCatalog::TryGetFromCatalog("Vessa", found));
    EXPECT_EQ(found, ToonStatDB::Get("Vessa"));
    EXPECT_FALSE(StatCatalog::TryGetFromCatalog("Nobody", found));
    EXPECT_EQ(ToonStatDB::Instance()->CatalogData().size(), 2u);
}
