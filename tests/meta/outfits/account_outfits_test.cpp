/*
 * Checks the outfit tables and the account's outfit state from the inventory up: levels, ranks,
 * unlocks, markers and perks. The first two tests need nothing but loaded tables; the others log
 * in through Start with a chosen inventory and then act on it. Items change either by Grant, which
 * routes a transaction at once, or by a request whose scripted reply is handed to Answer before
 * the call and worked off in Settle. Callbacks and outfit messages gather in one shared Outcome,
 * so a test can compare what was reported and in what order.
 */
#include "meta/outfits/account_outfits.h"

#include "account/account_message.h"
#include "combat/stats/applied_stats.h"
#include "core/player_prefs.h"
#include "items/inventory_transaction.h"
#include "items/item_service.h"
#include "items/keys/item_source_data.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/outfit_perk_data.h"
#include "meta/outfits/outfit_upgrade_data.h"
#include "meta/outfits/perk_director.h"
#include "support/account_test.h"

namespace {

using testing::ElementsAre;

/// What the outfits reported.
struct Outcome : virtual Object {
    // A success becomes "id:rank", such as "Fit_Default:2", and a failure its error text, so one
    // list shows the results of several calls and their order.
    void OnRankUp(const Ref<OutfitRankUpResult>& result) {
        Results.push_back(result->Success() ? Concat(result->Instance()->Data()->ID(), ":", result->Instance()->Rank())
                                            : result->ErrorMessage());
    }
    void OnUnlock(const Ref<OutfitUnlockResult>& result) {
        Results.push_back(result->Success() ? result->Instance()->Data()->ID() : result->ErrorMessage());
    }
    // Start binds this to the unlock, upgrade and rank-up messages alike, so an entry tells which
    // outfit was reported but not for which of the three.
    void OnMessage(const Ref<OutfitInstance>& outfit) { Messages.push_back(outfit->Data()->ID()); }

    // Ordered by when the callbacks ran, not by when the calls were made: a call refused at once
    // stands before an earlier one that waits for its reply.
    std::vector<std::string> Results;
    std::vector<std::string> Messages;
};

class AccountOutfitsTest : public AccountTest {
protected:
    // The outfits are fetched after the login, so whatever the login should find, such as a stored
    // choice in PlayerPrefs, must be written before this is called.
    void Start(const Inventory& items, test::SheetTexts tables = {}) {
        test::LoadAccountTables(std::move(tables));
        LogIn(test::MakeLogin(items));
        Director::GetOrCreate<ItemService>();
        m_Outfits = QuorAccount::Outfits();
        for (const auto kind : {OutfitMessage::Type::Unlock, OutfitMessage::Type::Upgrade, OutfitMessage::Type::RankUp})
            OutfitMessage::RegisterAction(kind, Bind(m_Outcome, &Outcome::OnMessage));
    }
    // The lookup's own result is dropped and callers use the reference unchecked, so ask only for
    // an outfit the account is expected to have. Tests call this again after each change instead
    // of keeping an instance.
    Ref<OutfitInstance> Outfit(std::string_view id) const {
        Ref<OutfitInstance> instance;
        m_Outfits->TryGetOutfitInstance(*OutfitDB::Get(id), instance);
        return instance;
    }
    // The quantities are signed differences, not new totals: {"Fit_Default_Up03", -1} takes the
    // level item away, and a positive count adds. The source travels with the transaction.
    static void Grant(const Inventory& items, const Ref<ItemSourceData>& source) {
        AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed,
                              New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, source, items));
    }

    Ref<AccountOutfits> m_Outfits;
    // Made with the fixture, which the test framework builds anew for each test, so both lists
    // start empty.
    Ref<Outcome> m_Outcome = New<Outcome>();
};

TEST(OutfitDataTest, TheBuildMakesEachOutfitsLevelsCostsAndRankUps) {
    test::LoadAccountTables();
    // Four cost rows: levels 2 to 5, each naming the next, and from level 3 on the cost takes the level before back.
    const Ref<OutfitData> outfit = OutfitDB::Get("Fit_Default");
    EXPECT_EQ(outfit->FirstUpgradeID(), "Fit_Default_Up02");
    std::vector<std::string> chain;
    // The walk ends where the last level names no next one. Level 1 has no upgrade row, being the
    // outfit itself, so four rows give the levels 2 to 5 and a maximum of 5.
    for (Ref<IOutfitUpgradeData> level = outfit->FirstUpgrade(); level; level = level->NextUpgrade())
        chain.push_back(Concat(level->ID(), "@", level->Level()));
    EXPECT_THAT(chain,
                ElementsAre("Fit_Default_Up02@2", "Fit_Default_Up03@3", "Fit_Default_Up04@4", "Fit_Default_Up05@5"));
    EXPECT_EQ(AccountOutfits::GetMaxOutfitLevel(*outfit), 5);

    Inventory cost;
    ItemSetDB::TryGetItems("Fit_Default_Up02_Cost", cost);
    EXPECT_EQ(cost, (Inventory{{"Cur_Soft", 100}, {"Material_Toon", 2}}));
    // The same inventory is filled a second time, so the call must replace what it held: the coins
    // have to be 250, not 100 + 250.
    ItemSetDB::TryGetItems("Fit_Default_Up03_Cost", cost);
    EXPECT_EQ(cost, (Inventory{{"Fit_Default_Up02", 1}, {"Cur_Soft", 250}, {"Material_Toon", 4}}));
    EXPECT_FALSE(ItemDispenserDB::Contains("Fit_Default_Up06_Dsp"));

    // The unlock also gives the first rank key, so that the rank is always the key's count.
    Inventory reward;
    ItemSetDB::TryGetItems("Fit_RangerUnlkRwrd", reward);
    EXPECT_EQ(reward, (Inventory{{"Fit_Ranger", 1}, {"Fit_Ranger_rankKey", 1}}));
    for (const char* id :
         {"Fit_RangerUnlkDsp", "Fit_Ranger_Up02_Dsp", "Fit_Ranger_RankUp02_Dsp", "Fit_Ranger_RankUp03_Dsp"})
        EXPECT_TRUE(ItemDispenserDB::Get(id)->AllowRPC()) << id;
    // Rank 1 comes with the unlock, so there is no rank-up to it and the dispensers start at rank
    // 2.
    EXPECT_FALSE(ItemDispenserDB::Contains("Fit_Ranger_RankUp01_Dsp"));
    // Every rank gives the same key item, unlike levels, which each have an item of their own.
    // That is why a rank is read from a count and a level from which item is held.
    EXPECT_EQ(Cast<ItemDispenserDataItem>(ItemDispenserDB::Get("Fit_Ranger_RankUp03_Dsp"))->ItemID(),
              "Fit_Ranger_rankKey");
}

TEST(OutfitDataTest, RanksMustCountFromOneAndOverridesKeepTheirSlots) {
    test::LoadAccountTables(
        {{"OutfitRankSetData",
          "ID,GroupID,Level,RequiredOutfitLevel\n"
          "A3,A,3,1\nA1,A,1,1\nA2,A,2,1\nB1,B,1,1\nB2,B,2,1\nB2b,B,2,1\n"},
         {"OutfitRankStatData", "ID,StatValue1,Modifier1,StatValue3,Modifier3\nGap,5,Add,7,Add\n"}});
    // Group A's rows stand in the order 3, 1, 2 and still pass, since they fill 1 to 3 without a
    // gap. Group B has level 2 twice, so it alone is named.
    EXPECT_EQ(OutfitRankSetDB::Instance()->OnDataValidate(), "invalid levels for group: B");
    const Ref<OutfitRankStatData> gap = OutfitRankStatDB::Get("Gap");
    // Only slots 1 and 3 are filled, yet the count reaches to the last filled slot and the empty
    // one in between reads as 0. Were it dropped, the 7 would move to index 1 and override the
    // wrong stat.
    EXPECT_EQ(gap->StatsCount(), 3);
    ASSERT_EQ(gap->Values().size(), 3u);
    EXPECT_EQ(gap->Values()[1].first.FloatValue(), 0);
    EXPECT_EQ(gap->Values()[2].first.FloatValue(), 7);
}

TEST_F(AccountOutfitsTest, FinalStatsAreTheLevelsFormulasThenTheRanksOverrides) {
    // Level 3: HP 120 + 2 * 10 and Damage 12 + 2; rank 3 adds 30 and 3. The next level shows level 4 at that rank.
    Start({{"Fit_Default", 1}, {"Fit_Default_Up02", 0}, {"Fit_Default_Up03", 1}, {"Fit_Default_rankKey", 1}});
    // Built straight from table rows, so it can have rank 3 while the account holds one rank key.
    const auto rankThree = New<OutfitInstance>(OutfitDB::Get("Fit_Default"), OutfitUpgradeDB::Get("Fit_Default_Up03"),
                                               OutfitDB::Get("Fit_Default")->GetRank(3));
    EXPECT_EQ(rankThree->FinalStats()->GetFloat(CoreUnitStat::HP), 170);
    EXPECT_EQ(rankThree->FinalStats()->GetFloat(CoreUnitStat::Damage), 17);
    // Level 4 gives 120 + 3 * 10 = 150, and the rank's 30 stays on top: the preview moves the
    // level and leaves the rank alone.
    EXPECT_EQ(rankThree->UpgradeStats()->GetFloat(CoreUnitStat::HP), 180);
    // A copy at each read, which the reader owns.
    EXPECT_NE(rankThree->FinalStats(), rankThree->FinalStats());
    // The account's own instance is level 3 at rank 1, so 120 + 2 * 10 with nothing added. The
    // level 2 item listed with a count of 0 does not hold it back.
    EXPECT_EQ(Outfit("Fit_Default")->FinalStats()->GetFloat(CoreUnitStat::HP), 140);
}

TEST_F(AccountOutfitsTest, TheInventoryDecidesLevelAndRankAndStoredDisagreementsAreSkipped) {
    // The stored choice is a locked outfit, the ranger's key asks for a rank above its level, and a level item of a
    // locked outfit lies about: each is logged and left out.
    PlayerPrefs::SetGlobalString(AccountSubstateBase::KeyFor(test::AccountID, TypeOf<AccountOutfits>()),
                                 R"({"m_Timestamp":1,"equipped_id":"Fit_Nobody"})");
    Start({{"Fit_Default", 1},
           {"Fit_Default_Up03", 1},
           {"Fit_Default_rankKey", 2},
           {"Fit_Ranger", 1},
           {"Fit_Ranger_rankKey", 3}});
    EXPECT_EQ(Outfit("Fit_Default")->Level(), 3);
    EXPECT_EQ(Outfit("Fit_Default")->Rank(), 2);
    // Three keys ask for rank 3, but the ranger has no level item and so is level 1; the rank
    // shown stays at 1.
    EXPECT_EQ(Outfit("Fit_Ranger")->Rank(), 1);
    EXPECT_EQ(m_Outfits->Equipped()->Data()->ID(), "Fit_Default");
    EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("needs a higher level")));

    // After a relaunch the rank is the key's count again.
    Grant({{"Fit_Default_rankKey", 1}, {"Fit_Default_Up03", -1}, {"Fit_Default_Up04", 1}}, ItemSourceData::Cheat());
    // The account now holds 2 + 1 = 3 keys, but the rank already in memory stays at 2 until the
    // state is read anew. The level item was exchanged in the same grant because rank 3 needs
    // outfit level 4.
    EXPECT_EQ(Outfit("Fit_Default")->Rank(), 2);
    m_Outfits->InitializeFromDisk(false);
    EXPECT_EQ(Outfit("Fit_Default")->Level(), 4);
    EXPECT_EQ(Outfit("Fit_Default")->Rank(), 3);
}

TEST_F(AccountOutfitsTest, AnUnlockThroughItsDispenserIsTheHandlersAndAGrantedOutfitIsQuiet) {
    Start({{"Fit_Default", 1}, {"Fit_Default_rankKey", 1}, {"Cur_Soft", 1000}, {"Material_Toon", 20}});
    Answer(R"({"payload":{"rewards":{"items":{"Cur_Soft":-300,"Material_Toon":-10,"Fit_Ranger":1,
        "Fit_Ranger_rankKey":1}}}})");
    m_Outfits->UnlockOutfit(OutfitDB::Get("Fit_Ranger"), Bind(m_Outcome, &Outcome::OnUnlock));
    // Asked before the first reply has arrived, so this call is refused on the spot and never
    // becomes a command.
    m_Outfits->UnlockOutfit(OutfitDB::Get("Fit_Ranger"), Bind(m_Outcome, &Outcome::OnUnlock));
    Settle();
    // The refusal belongs to the second call but comes first, because the first call's result
    // waits for the reply.
    EXPECT_THAT(m_Outcome->Results, ElementsAre(testing::HasSubstr("already pending"), "Fit_Ranger"));
    EXPECT_THAT(m_Outcome->Messages, ElementsAre("Fit_Ranger"));
    EXPECT_TRUE(Breadcrumb::IsBreadcrumbNew("Fit_Ranger"));
    EXPECT_EQ(Commands().size(), 1u);
    // No reply is scripted and nothing is settled here: an unlocked outfit is refused within the
    // call itself, so the result can be read on the next line.
    m_Outfits->UnlockOutfit(OutfitDB::Get("Fit_Ranger"), Bind(m_Outcome, &Outcome::OnUnlock));
    EXPECT_EQ(m_Outcome->Results.back(), "Already unlocked");
}

TEST_F(AccountOutfitsTest, AnOutfitGrantedAsARewardIsUnlockedWithoutMarkerOrMessage) {
    Start({{"Fit_Default", 1}, {"Fit_Default_rankKey", 1}});
    // The same two items that the unlock's reply brings in the test before, but without a call to
    // UnlockOutfit. The outfit counts as unlocked either way; the marker and the message belong to
    // the unlock that was asked for.
    Grant({{"Fit_Ranger", 1}, {"Fit_Ranger_rankKey", 1}}, ItemSourceData::Battle());
    EXPECT_TRUE(m_Outfits->IsOutfitUnlocked("Fit_Ranger"));
    EXPECT_FALSE(Breadcrumb::IsBreadcrumbNew("Fit_Ranger"));
    EXPECT_TRUE(m_Outcome->Messages.empty());
}

TEST_F(AccountOutfitsTest, ASecondRankUpWhileOneIsOutFailsAndTheFirstRanksItsOwnOutfit) {
    Start({{"Fit_Default", 1},
           {"Fit_Default_Up02", 1},
           {"Fit_Default_rankKey", 1},
           {"Fit_Ranger", 1},
           {"Fit_Ranger_Up02", 1},
           {"Fit_Ranger_rankKey", 1},
           {"Cur_Soft", 1000},
           {"Material_Toon", 20}});
    // Reads the marker's state at each call, so the same check serves before and after the
    // rank-up.
    const auto rankUpMarker = [] {
        return Breadcrumb::GetOrCreate("Fit_Default")->GetState(AccountOutfits::AvailableOutfitRankUpStateName);
    };
    // Refreshed by hand for the starting state only. The later check makes no such call, so the
    // rank-up itself has to bring the marker up to date.
    m_Outfits->UpdateBreadcrumbs();
    EXPECT_TRUE(rankUpMarker());
    Answer(R"({"payload":{"rewards":{"items":{"Cur_Soft":-200,"Material_Toon":-5,"Fit_Default_rankKey":1}}}})");
    m_Outfits->RankUpOutfit(OutfitDB::Get("Fit_Default"), nullptr, Bind(m_Outcome, &Outcome::OnRankUp));
    // One rank-up may be out at a time for the whole account, not one per outfit: this call names
    // another outfit and is refused with the name of the one that is pending.
    m_Outfits->RankUpOutfit(OutfitDB::Get("Fit_Ranger"), nullptr, Bind(m_Outcome, &Outcome::OnRankUp));
    Settle();
    EXPECT_THAT(m_Outcome->Results,
                ElementsAre(testing::HasSubstr("already pending for 'Fit_Default'"), "Fit_Default:2"));
    EXPECT_EQ(Outfit("Fit_Ranger")->Rank(), 1);
    EXPECT_FALSE(rankUpMarker()) << "rank 3 needs outfit level 4";
    EXPECT_EQ(Commands().size(), 1u);
    // The dispenser is named after the rank to be reached: from rank 1 it is number 02.
    EXPECT_EQ(Commands()[0].At("payload").At("dispenser_id").AsString(), "Fit_Default_RankUp02_Dsp");

    // At its last rank nothing more is affordable; a refused reply changes nothing.
    Answer(R"({"error":{"code":400,"message":"no"}})");
    // The first rank-up is settled by now, so this one gets past the pending check and fails on
    // the server's reply instead.
    m_Outfits->RankUpOutfit(OutfitDB::Get("Fit_Ranger"), nullptr, Bind(m_Outcome, &Outcome::OnRankUp));
    Settle();
    EXPECT_THAT(m_Outcome->Results.back(), testing::StartsWith("Dispenser error:"));
    EXPECT_EQ(Outfit("Fit_Ranger")->Rank(), 1);
    TakeErrors();
}

TEST_F(AccountOutfitsTest, TheUpgradeMarkerLeavesSoftCurrencyOutAndNeedsTheAccountLevel) {
    // Level 2 costs 100 coins and 2 shards. A level index of 2 lets a level-1 outfit up.
    struct Case {
        int32_t Soft;
        int32_t Shards;
        bool Available;
        bool Affordable;
    };
    Start({{"Fit_Default", 1}, {"Fit_Default_rankKey", 1}, {"Account_Level", 2}});
    const Ref<OutfitData> outfit = OutfitDB::Get("Fit_Default");
    // The first case is the one that parts the two answers: with both shards but no coins the
    // marker shows, although the upgrade cannot be paid. One shard short hides it.
    for (const Case& c : {Case{0, 2, true, false}, Case{0, 1, false, false}, Case{100, 2, true, true}}) {
        // Grants take differences, so each case asks for its target minus what is held. For the
        // shards that is 2 - 0 = 2, then 1 - 2 = -1, then 2 - 1 = 1, and a case does not depend on
        // the ones before it.
        Grant({{"Cur_Soft", c.Soft - QuorAccount::Inventory()->GetKeyQuantity("Cur_Soft")},
               {"Material_Toon", c.Shards - QuorAccount::Inventory()->GetKeyQuantity("Material_Toon")}},
              ItemSourceData::Cheat());
        EXPECT_EQ(m_Outfits->IsOutfitUpgradeAvailable(*outfit), c.Available) << c.Soft << " " << c.Shards;
        EXPECT_EQ(m_Outfits->IsOutfitUpgradeAffordable(outfit.Get()), c.Affordable) << c.Soft << " " << c.Shards;
        // Nothing refreshes the markers by hand here, so the grant has to do it.
        EXPECT_EQ(Breadcrumb::GetOrCreate("Fit_Default")->GetState(AccountOutfits::AvailableOutfitUpgradeStateName),
                  c.Available);
    }
    // The 100 coins and 2 shards of the last case are still held, so only the account level, now
    // 0, can make the upgrade unavailable.
    Grant({{"Account_Level", -2}}, ItemSourceData::Cheat());
    EXPECT_FALSE(m_Outfits->IsOutfitUpgradeAvailable(*outfit));
}

TEST_F(AccountOutfitsTest, PerksAreGrantedOnceAndAnEquipOnlyPerkServesOnlyWhileWorn) {
    // The ranger's rank-1 perks: one equip-only without a requirement, one waiting for the first chapter.
    Start({{"Fit_Default", 1}, {"Fit_Default_rankKey", 1}, {"Fit_Ranger", 1}, {"Fit_Ranger_rankKey", 1}});
    const Ref<PerkDirector> perks = PerkDirector::Instance();
    perks->CheckPerkUnlocks();
    // The repeat is deliberate: a perk already unlocked must not be granted again, so its item
    // count below has to be 1 and not 2.
    perks->CheckPerkUnlocks();
    EXPECT_THAT(perks->UnlockedPerks(), ElementsAre("Perk_Def_1", "Perk_Rgr_1"));
    EXPECT_TRUE(Breadcrumb::IsBreadcrumbNew("Perk_Rgr_1"));
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Perk_Rgr_1"), 1);

    std::vector<std::string> abilities;
    perks->GetAllUnlockedPerkAbilities(abilities);
    // The ranger's perk is unlocked but missing here, because it serves only while its outfit is
    // worn and the default one still is.
    EXPECT_THAT(abilities, ElementsAre("HealthBoost"));
    m_Outfits->EquipOutfit(OutfitDB::Get("Fit_Ranger"));
    // Emptied by hand, so the check holds whether the next call appends to the list or replaces
    // it.
    abilities.clear();
    perks->GetAllUnlockedPerkAbilities(abilities);
    // The default outfit's perk is not tied to wearing it and goes on serving after the change.
    EXPECT_THAT(abilities, ElementsAre("HealthBoost", "Swiftness"));
    EXPECT_TRUE(Outfit("Fit_Default")->IsEquipped() == false && Outfit("Fit_Ranger")->IsEquipped());
}

} // namespace
