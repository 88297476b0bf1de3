/*
 * Checks how the rows of a debug loadout become an inventory delta, worn gear and a new game
 * state. BuildDelta turns a collection into amounts by key and reports whether its rows were
 * sound, without touching the account. LoadoutAccount grants, equips and then requests the given
 * state. The QA page does the same from a button, but applies nothing when a row is faulty.
 */
#include "debug/sandbox/loadout_loader.h"

#include "app/states/game_state_manager.h"
#include "debug/cheatmenu/account_debug_inventory_db.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "support/cheat_menu_test.h"

namespace {

// Each loadout shows one rule of what a row grants; "Bad" mixes faulty rows with a sound one.
constexpr const char* Loadouts = R"(ID,KeyID,DebugID,Quantity,EquippedSlot
    Gear3,Wpn_Blaster_R,Gear,3,Weapon
    Gold,Cur_Soft,Gear,250,
    Band,Rng_Band_C,Gear,1,NoSuchSlot
    Fit1,Fit_Ranger,Outfit1,1,
    Fit2,Fit_Ranger,Outfit2,2,
    Fit4,Fit_Ranger,Outfit4,4,
    Unknown,NoSuchKey,Bad,1,
    TooHigh,Fit_Ranger,Bad,9,
    Twice,Cur_Hard,Bad,5,
    TwiceAgain,Cur_Hard,Bad,7,
    BadGold,Cur_Soft,Bad,40,)";

class DebugLoadouts : public CheatMenuTest {
protected:
    void SetUp() override {
        test::LoadAccountTables({{"AccountDebugInventoryData", Loadouts}});
        // The 10 is the base of the later checks: 260 means that the 250 of the Gear loadout was
        // added, 10 that nothing was granted.
        test::CreateAccount({{"Cur_Soft", 10}});
        EnterState(GameState::MainMenu);
    }

    // The loadout must exist, as the collection is dereferenced unchecked. The delta is returned
    // after a faulty build too, so that a test can see what the sound rows still gave.
    static Inventory Delta(std::string_view loadout, bool expectSound = true) {
        Inventory delta;
        EXPECT_EQ(LoadoutLoader::BuildDelta(*AccountDebugInventoryDB::GetCollection(loadout), delta), expectSound);
        return delta;
    }
    static int32_t Held(std::string_view id) { return QuorAccount::Inventory()->GetKeyQuantity(id); }
    static Ref<GearInstance> Worn(std::string_view slot) {
        return QuorAccount::Gear()->GetEquippedGear(GearSlotDB::Get(slot).Get());
    }
};

TEST_F(DebugLoadouts, ALevelGrantsTheItemAndTheUpgradeOfThatLevel) {
    // Quantity is a level for gear and outfits but an amount for a currency: 3 on the blaster
    // gives one item and its upgrade 03, while 250 of Cur_Soft stays 250. The band at level 1
    // brings no upgrade.
    EXPECT_EQ(Delta("Gear"),
              (Inventory{{"Wpn_Blaster_R", 1}, {"GrUpWpn_Blaster_R_03", 1}, {"Cur_Soft", 250}, {"Rng_Band_C", 1}}));
    EXPECT_EQ(Delta("Outfit1"), (Inventory{{"Fit_Ranger", 1}}));
    EXPECT_EQ(Delta("Outfit2"), (Inventory{{"Fit_Ranger", 1}, {"Fit_Ranger_Up02", 1}}));
    // Level 4 grants upgrade 04 alone, without those of the levels below it.
    EXPECT_EQ(Delta("Outfit4"), (Inventory{{"Fit_Ranger", 1}, {"Fit_Ranger_Up04", 1}}));
}

TEST_F(DebugLoadouts, FaultyRowsAreNamedAndTheOthersStillCount) {
    const Inventory delta = Delta("Bad", false);
    // The unknown key adds nothing, level 9 still grants the outfit without an upgrade, and the
    // repeated key is reported yet summed: 5 + 7 = 12.
    EXPECT_EQ(delta, (Inventory{{"Fit_Ranger", 1}, {"Cur_Hard", 12}, {"Cur_Soft", 40}}));
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre(testing::HasSubstr("[Unknown] of loadout [Bad] names the unknown "
                                                        "key [NoSuchKey]"),
                                     testing::HasSubstr("[TooHigh] of loadout [Bad] asks for level 9"),
                                     testing::HasSubstr("[TwiceAgain] of loadout [Bad] grants [Cur_Hard]")));
}

TEST_F(DebugLoadouts, TheLoaderGrantsWearsOnlyTheNamedSlotsAndLogsInAgain) {
    LoadoutLoader::LoadoutAccount("Gear", GameState::Login);
    EXPECT_EQ(Held("Cur_Soft"), 260);
    const Ref<GearInstance> weapon = Worn("Weapon");
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->GearData()->ID(), "Wpn_Blaster_R");
    EXPECT_EQ(weapon->Level(), 3);
    // The band's slot names no slot row, and the starter pistol came off.
    for (const char* slot : {"Ring01", "Ring02", "Amulet", "Backpack"}) EXPECT_FALSE(Worn(slot)) << slot;
    // The state changes in a later step, not inside the call, so the test has to step until it
    // arrives.
    EXPECT_TRUE(StepUntil([] { return GameStateManager::GetGameState() == GameState::Login; }, 1));
}

TEST_F(DebugLoadouts, TheLoaderReportsAMissingLoadoutAndChangesNothing) {
    LoadoutLoader::LoadoutAccount("", GameState::Login);
    LoadoutLoader::LoadoutAccount("NoSuchLoadout", GameState::Login);
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre("[Loadout Loader] AccountDebugInventory DebugId provide is null or empty",
                                     "[Loadout Loader] No AccountDebugInventoryCollection found with "
                                     "DebugId[NoSuchLoadout]"));
    EXPECT_EQ(Held("Cur_Soft"), 10);
    // The wait has to run out here: a request for Login would have ended it early.
    EXPECT_FALSE(StepUntil([] { return GameStateManager::GetGameState() == GameState::Login; }, 1));
}

TEST_F(DebugLoadouts, TheQaPageRefusesAFaultyLoadoutWholeAndAppliesASoundOne) {
    OpenPage("QA");
    EXPECT_TRUE(Shows("Equipment Loadouts"));
    Press("Bad");
    EXPECT_EQ(TakeErrors().size(), 3u);
    // The sound rows of this loadout hold 40 of Cur_Soft, so an amount still at 10 shows that the
    // page did not apply them either.
    EXPECT_EQ(Held("Cur_Soft"), 10);
    EXPECT_TRUE(CheatMenu::Instance()->IsOpen());

    Press("Gear");
    EXPECT_EQ(Held("Cur_Soft"), 260);
    EXPECT_TRUE(Worn("Weapon"));
    EXPECT_FALSE(CheatMenu::Instance()->IsOpen());
    EXPECT_TRUE(StepUntil([] { return GameStateManager::GetGameState() == GameState::Login; }, 1));
}

} // namespace
