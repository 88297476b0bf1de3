#include <gmock/gmock.h>

#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "combat/units/unit_data.h"
#include "engine/base/exception.h"
#include "engine/reflect/cloner.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_instance.h"
#include "meta/talents/talent_manager.h"
#include "run/battle_context.h"
#include "support/account_test.h"

namespace {

using Source = AppliedStatMod::ModSource;

/// What the mods of one source add to a stat.
float AddedBy(const AppliedStats& stats, CoreUnitStat stat, Source source) {
    const AppliedStatModSet* mods = nullptr;
    if (!stats.TryGetMods(stat, mods)) return 0;
    float sum = 0;
    for (const AppliedStatMod& mod : *mods)
        if (mod.Source() == source) sum += mod.Value();
    return sum;
}

class LoadoutTest : public EngineTest {
protected:
    /// An account that wears the default outfit and pistol, with a third of a relic at level 3.
    LoadoutTest() {
        test::CreateAccount(
            {{"Fit_Default", 1}, {"Fit_Default_rankKey", 1}, {"Wpn_Pistol_Default", 1}, {"Orvane01", 3}});
        Director::GetOrCreate<TalentManager>();
    }
};

TEST_F(LoadoutTest, TheHeroStartsFromHerOutfitWithEachSourceOnTop) {
    const Ref<Loadout> loadout = Loadout::CreateForBattle();
    ASSERT_TRUE(loadout->Outfit());
    EXPECT_EQ(loadout->Outfit()->Data()->ID(), "Fit_Default");
    EXPECT_EQ(loadout->GetToonData()->ID(), "Vessa");
    loadout->Gear()["Ring01"] = "Rng_Band_C";
    const Ref<AppliedStats> stats = loadout->CreateGarbageItemInstancesAndApplyStats();
    const struct {
        CoreUnitStat Stat;
        Source From;
        float Added;
    } cases[] = {
        // The worn band gives 15 health and the default pistol 4 damage; the relic piece at level 3 gives 2 and 3.
        {CoreUnitStat::HP, Source::Gear, 15},          {CoreUnitStat::Damage, Source::Gear, 4},
        {CoreUnitStat::Damage, Source::Talent, 2 + 3}, {CoreUnitStat::HP, Source::Talent, 0},
        {CoreUnitStat::Damage, Source::Perk, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Concat(engine::EnumName(c.Stat), " from ", engine::EnumName(c.From)));
        EXPECT_FLOAT_EQ(AddedBy(*stats, c.Stat, c.From), c.Added);
    }
    // The outfit's level-1 values are the base that the rest adds to.
    EXPECT_FLOAT_EQ(stats->GetFloat(CoreUnitStat::HP), 120 + 15);
    EXPECT_FLOAT_EQ(stats->GetFloat(CoreUnitStat::Damage), 12 + 4 + 5);
    EXPECT_FLOAT_EQ(stats->GetFloat(CoreUnitStat::MoveSpeed), 5);
}

TEST_F(LoadoutTest, ALoadoutReadBackWearsTheAccountsOutfitOfTheMoment) {
    const Ref<Loadout> stored = Loadout::CreateForBattle();
    const Ref<Loadout> copy = engine::Clone(stored);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->Outfit()) << "the outfit is not kept with the run";
    EXPECT_EQ(copy->GetOutfitInstance(), Director::Get<AccountOutfits>()->Equipped());
}

TEST_F(LoadoutTest, ARunWithoutAKnownWeaponWearsTheDefaultPistolAndSaysWhy) {
    const struct {
        std::optional<std::string> Weapon;
        const char* Error;
    } cases[] = {
        {"Wpn_Nowhere", "Loadout.EnsureWeaponEquipped() Weapon ID Wpn_Nowhere doesn't exist"},
        {std::nullopt, "Loadout.EnsureWeaponEquipped() Loadout doesn't have a weapon equipped"},
    };
    for (const auto& c : cases) {
        const Ref<Loadout> loadout = Loadout::CreateForBattle();
        loadout->Gear().erase(Loadout::WeaponID);
        if (c.Weapon) loadout->Gear()[Loadout::WeaponID] = *c.Weapon;
        const auto context = BattleContext::CreateDevCampaign(loadout, "Chapter01", -1);
        EXPECT_EQ(context->GetLoadout()->Gear().at(Loadout::WeaponID), Loadout::DEFAULT_WPN_ID);
        EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr(c.Error)));
    }
}

/// An account that holds its outfit and wears no weapon, as a player who took hers off.
class UnarmedLoadoutTest : public EngineTest {
protected:
    UnarmedLoadoutTest() { test::CreateAccount({{"Fit_Default", 1}, {"Fit_Default_rankKey", 1}}); }
};

TEST_F(UnarmedLoadoutTest, OnlyARunTakesTheDefaultWeaponAndSaysWhy) {
    // The gear screen's loadout shows what the account wears, and the hero's damage without a pistol.
    const Ref<Loadout> shown = Loadout::CreateForEquippedOutfit(Loadout::Type::Menu);
    EXPECT_FALSE(shown->Gear().contains(Loadout::WeaponID));
    EXPECT_FLOAT_EQ(shown->CreateGarbageItemInstancesAndApplyStats()->GetFloat(CoreUnitStat::Damage), 12);
    const auto context = BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Chapter01", "1", {});
    EXPECT_EQ(context->GetLoadout()->Gear().at(Loadout::WeaponID), Loadout::DEFAULT_WPN_ID);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Loadout doesn't have a weapon equipped")));
}

/// An account that holds no outfit at all, which no account made by the game does.
class UnclothedLoadoutTest : public EngineTest {
protected:
    UnclothedLoadoutTest() { test::CreateAccount({{"Wpn_Pistol_Default", 1}}); }
};

TEST_F(UnclothedLoadoutTest, ALoadoutOfAnAccountWithoutAnOutfitIsADeveloperError) {
    EXPECT_THROW(Loadout::CreateForBattle(), engine::InvalidOperationException);
}

} // namespace
