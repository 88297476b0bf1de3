/*
 * Checks which bonus rows a killed mob earns and what they add to its loot. Each bonus row names a
 * requirement, a dispenser and a probability; the modifier walks one group's rows and adds the
 * items of those that pass to the inventory it is given. Requirements read the mob, the account's
 * keys and progress, or the current run, and some combine others by ID. The last test checks that
 * a requirement type from outside the family stops the import.
 */
#include <string>

#include "account/account_progress.h"
#include "account/quor_account.h"
#include "combat/enemies/mob_data.h"
#include "items/inventory.h"
#include "run/chapters/chapter_data.h"
#include "run/loot/mob_loot_bonus_modifier.h"
#include "run/loot/mob_loot_bonus_requirements.h"
#include "support/account_test.h"
#include "support/engine_test.h"
#include "support/item_test.h"

namespace {

// Not, And and Or name other rows by ID, so MeleeNotBoss leads through NotBoss to Boss. In the
// ChapterRoomCompleted rows -1 asks for the chapter's last room, while 2 is met by a run that
// reached room index 2.
const char* const Requirements = R"(ID,Type,Variable01,Variable02,Variable03
    Any,AlwaysTrue,,,
    None,AlwaysFalse,,,
    Boss,MobDataDispenserType,3,,
    Melee,UnitProperty,Melee,,
    Gnashers,MobType,Gnasher,,
    Large,Size,Large,,
    NotBoss,Not,Boss,,
    MeleeNotBoss,And,Melee,NotBoss,
    BossOrGnasher,Or,Boss,Gnashers,
    RichInSoft,KeyCount,GreaterThanEqual,Cur_Soft,5
    ChapterDone,ChapterRoomCompleted,Chapter01,-1,
    PastRoom2,ChapterRoomCompleted,Chapter01,2,
    FirstChapter,BattleChapter,Equal,1,)";

/// Two events' loot-bonus groups over the starter mobs, with dispensers of their own.
class MobLootBonusTest : public EngineTest {
protected:
    MobLootBonusTest() {
        test::LoadAccountTables({
            {"MobLootBonusRequirementData", Requirements},
            {"MobLootBonusData", R"(ID,GroupID,MobLootBonusRequirementID,ItemDispenserID,Probability
                GnasherCoins,Winter,Gnashers,ThreeSoft,1
                BossGems,Winter,Boss,OneHard,1
                Unlikely,Winter,Any,OneHard,0
                MoreCoins,Winter,Any,ThreeSoft,1
                SpringGems,Spring,MeleeNotBoss,OneHard,2)"},
            {"ItemDispenserData", test::DispenserColumns + "ThreeSoft,Item,,Battle,Cur_Soft,3,,\n"
                                                           "OneHard,Item,,Battle,Cur_Hard,1,,"},
        });
        // Exactly the 5 that RichInSoft asks for, so the case that uses it tests the boundary of
        // GreaterThanEqual.
        test::CreateAccount({{"Cur_Soft", 5}});
    }

    static bool Meets(const std::string& requirement, const std::string& mob) {
        // The mob is passed as a plain Object, so each kind has to find out for itself whether it
        // was given a mob.
        return MobLootBonusRequirementDB::Get(requirement)->Evaluate({Ref<Object>(MobDB::Get(mob))});
    }
    // Takes the loot by value and lets each group add to that copy in turn. A group listed twice
    // is applied twice.
    static Inventory Kill(const std::string& mob, Inventory loot, std::initializer_list<const char*> groups) {
        for (const char* group : groups) MobLootBonusModifier::AddGroupBonuses(group, group, loot, *MobDB::Get(mob));
        return loot;
    }
};

TEST_F(MobLootBonusTest, EachKindTestsTheKilledMobTheAccountOrTheRun) {
    // No test here starts a battle and no run is recorded yet, so the chapter kinds at the end of
    // the table are all unmet.
    const struct {
        const char* requirement;
        const char* mob;
        bool met;
    } cases[] = {
        {"Any", "Gnasher", true},
        {"None", "Gnasher", false},
        {"Boss", "Grimhorn", true},
        {"Boss", "Gnasher", false},
        {"Melee", "Spitter", false},
        {"Gnashers", "Gnasher", true},
        {"Gnashers", "Spitter", false},
        {"Large", "Grimhorn", true},
        {"MeleeNotBoss", "Gnasher", true},
        {"MeleeNotBoss", "Grimhorn", false},
        {"BossOrGnasher", "Spitter", false},
        {"BossOrGnasher", "Grimhorn", true},
        {"RichInSoft", "Spitter", true},
        {"ChapterDone", "Gnasher", false},
        {"PastRoom2", "Gnasher", false},
        {"FirstChapter", "Gnasher", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Meets(c.requirement, c.mob), c.met) << c.requirement << " " << c.mob;
    // An empty context must give a plain no for the kinds that look at the mob.
    for (const char* kind : {"Boss", "Melee", "Gnashers", "Large"})
        EXPECT_FALSE(MobLootBonusRequirementDB::Get(kind)->Evaluate({})) << kind << " without a mob";

    // A run to room 2 separates the two chapter rows: PastRoom2 is met at once, ChapterDone only
    // after the last room.
    QuorAccount::Progress()->RecordRun("Chapter01", 2);
    EXPECT_TRUE(Meets("PastRoom2", "Gnasher"));
    EXPECT_FALSE(Meets("ChapterDone", "Gnasher"));
    QuorAccount::Progress()->RecordRun("Chapter01", ChapterDataDB::Get("Chapter01")->LastRoomIndex());
    EXPECT_TRUE(Meets("ChapterDone", "Gnasher"));
}

TEST_F(MobLootBonusTest, EveryRowThatPassesItsRollAndRequirementAddsItsItems) {
    // A Gnasher gets both coin bonuses on top of its own roll; the boss's gems ask for the boss.
    EXPECT_EQ(Kill("Gnasher", {{"Cur_Soft", 2}}, {"Winter"}), (Inventory{{"Cur_Soft", 8}}));
    // An empty roll still gets its bonuses, and a second event adds its own to the same kill.
    EXPECT_EQ(Kill("Grimhorn", {}, {"Winter", "Spring"}), (Inventory{{"Cur_Hard", 1}, {"Cur_Soft", 3}}));
    // Groups are not merged: naming Spring twice gives 1 + 1 hard currency. Its probability of 2
    // lies above any roll, so the row passes each time.
    EXPECT_EQ(Kill("Gnasher", {}, {"Spring", "Spring"}), (Inventory{{"Cur_Hard", 2}}));
    // A probability of 0 passes only on a draw of exactly 0.
    int unlikely = 0;
    // A Spitter is no boss, so BossGems cannot apply and hard currency could come only from the
    // Unlikely row.
    for (int kill = 0; kill < 200; ++kill) unlikely += Kill("Spitter", {}, {"Winter"}).Quantity("Cur_Hard");
    EXPECT_EQ(unlikely, 0);
}

TEST_F(MobLootBonusTest, AKindOutsideTheFamilyIsRefusedAtImport) {
    // The type column is downloaded: it names a class of this family or nothing.
    for (const char* kind : {"Bogus", "../MobData", "HasLootKeyCount"}) {
        // HasLootKeyCount is a type that the item table requirements accept, so a name known
        // elsewhere is refused as firmly as an invented one or a path. The error must quote the
        // rejected type.
        EXPECT_THAT([&] { test::LoadTables({{"MobLootBonusRequirementData", std::string("ID,Type\nX,") + kind}}); },
                    test::ThrowsText("Type '" + std::string(kind) + "'"))
            << kind;
    }
}

} // namespace
