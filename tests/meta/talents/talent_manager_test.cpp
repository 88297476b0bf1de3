/*
 * Runs TalentManager on accounts with chosen items and checks the stats and abilities it gives,
 * the markers it sets, the collections it announces and the requests it refuses. The number held
 * of a piece is its level, so a first count collects the piece and a further one upgrades it.
 * Tests that watch for a change start the manager first and then route the change as an account
 * message.
 */
#include "meta/talents/talent_manager.h"

#include "account/account_message.h"
#include "account/prefs/account_battle_stats.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "meta/talents/talent_data.h"
#include "meta/talents/talent_message.h"
#include "support/account_test.h"

namespace {

using Source = AppliedStatMod::ModSource;

class TalentManagerTest : public EngineTest {
protected:
    // The account is created first, so the items given here are already held when the manager
    // comes up. They do not pass through Grant.
    Ref<TalentManager> Start(const Inventory& items) {
        test::CreateAccount(items);
        return Director::GetOrCreate<TalentManager>();
    }
    // Routes the change as a used dispenser, the message that tells listeners of new items. The
    // deltas are signed, so a negative count takes items away.
    static void Grant(const Inventory& delta) {
        AccountMessage::Route(
            AccountMessage::Type::ItemDispenserUsed,
            New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), delta));
    }
    static float Damage(const Ref<AppliedStats>& stats) { return stats->GetFloat(CoreUnitStat::Damage); }
};

TEST_F(TalentManagerTest, ARunGetsEachHeldPieceAtItsLevelAndOnlyAClaimedRelic) {
    // Orvane01 gives 2 damage at level 1 and 1 more a level; the relic gives 5 once claimed.
    const Inventory pieces{{"Orvane01", 3}, {"Orvane02", 1}, {"Orvane03", 1}, {"Orvane04", 1}, {"Orvane05", 1}};
    const auto talents = Start(pieces);
    auto applied = talents->GetAllAppliedStats();
    ASSERT_EQ(CountOf(applied), 5) << "a complete relic adds nothing before its reward is claimed";
    EXPECT_EQ(applied[0].second, Source::Talent);
    EXPECT_FLOAT_EQ(Damage(applied[0].first), 2 + 3);
    EXPECT_TRUE(talents->GetAllAbilities().empty());

    Grant({{"TalDspUsed_Orvane", 1}});
    // The list is asked for again, since the one above was taken before the claim key arrived.
    applied = talents->GetAllAppliedStats();
    ASSERT_EQ(CountOf(applied), 6);
    // The relic's entry follows those of the pieces, which is why a piece is read from the front
    // and the relic from the back.
    EXPECT_EQ(applied.back().second, Source::TalentSet);
    EXPECT_FLOAT_EQ(Damage(applied.back().first), 5) << "the relic counts at level 1, its base values";
    const auto abilities = talents->GetAllAbilities();
    ASSERT_EQ(CountOf(abilities), 1);
    EXPECT_EQ(abilities[0]->ID(), "Tal_OrvaneBlessing");
}

TEST_F(TalentManagerTest, NothingHeldAddsNothing) {
    // An entry with a count of 0 is no held piece: it gives neither stats nor a level.
    const auto talents = Start({{"TalDspUsed_Orvane", 1}, {"Orvane01", 0}});
    EXPECT_TRUE(talents->GetAllAppliedStats().empty()) << "a claim key without the pieces is no claimed relic";
    EXPECT_EQ(talents->GetTalentLevel("Orvane01"), 0);
    // An ID that no table has reads as level 0 and as a set not owned, so callers need not check
    // it first.
    EXPECT_EQ(talents->GetTalentLevel("Nothing"), 0);
    EXPECT_FALSE(talents->OwnsSet("Nothing"));
}

TEST_F(TalentManagerTest, AnUpgradeIsMarkedAvailableWhenOnlyCoinsAreShort) {
    // The upgrade to level 2 costs 200 coins and 4 shards.
    const struct {
        int32_t Coins;
        int32_t Shards;
        bool Affordable;
        bool Marked;
    } cases[] = {
        {200, 4, true, true},
        {100, 4, false, true},
        {200, 3, false, false},
        {100, 3, false, false},
    };
    // The piece arrives by a grant after the manager is up, so it counts as collected and its own
    // marker can follow the cases below.
    const auto talents = Start({});
    Grant({{"Orvane01", 1}});
    for (const auto& c : cases) {
        const Ref<AccountInventory> held = QuorAccount::Inventory();
        // The cases share one account, so each grants the difference between what it wants and
        // what is held. From the first case to the second that is 100 - 200 = -100 coins and 4 - 4
        // = 0 shards.
        Grant({{"Cur_Soft", c.Coins - held->GetKeyQuantity("Cur_Soft")},
               {"Cur_Talent", c.Shards - held->GetKeyQuantity("Cur_Talent")}});
        EXPECT_EQ(talents->CanAffordTalentUpgrade("Orvane01", 2), c.Affordable) << c.Coins << "/" << c.Shards;
        EXPECT_EQ(talents->IsAvailbleBreadcrumbActive("Orvane01", 2), c.Marked) << c.Coins << "/" << c.Shards;
        // Level 31 is above the highest limit that the tables allow, so it is not marked however
        // much is held.
        EXPECT_FALSE(talents->IsAvailbleBreadcrumbActive("Orvane01", 31));
        EXPECT_EQ(Breadcrumb::IsBreadcrumbAvailable("Orvane01"), c.Marked) << "the marker of a collected piece follows";
    }
}

TEST_F(TalentManagerTest, NewPiecesAreCollectedOnceAndUpgradesCollectNothing) {
    const auto talents = Start({});
    std::vector<std::string> collected;
    const auto onCollect = [&collected](const Ref<TalentMessage::TalentCollectData>& data) {
        collected.push_back(data->Talent->ID());
    };
    TalentMessage::RegisterAction(TalentMessage::Type::Collect, onCollect);

    // One transaction brings two pieces and a currency. The pieces are announced in the order of
    // the transaction, not of their IDs, and the currency is passed over.
    Grant({{"Orvane02", 1}, {"Cur_Soft", 5}, {"Orvane01", 1}});
    EXPECT_EQ(collected, (std::vector<std::string>{"Orvane02", "Orvane01"}));
    EXPECT_TRUE(Breadcrumb::IsBreadcrumbNew("Orvane01"));
    Grant({{"Orvane01", 1}});
    EXPECT_EQ(CountOf(collected), 2) << "a second count of a piece is an upgrade";
    EXPECT_EQ(AccountBattleStats::GetFloat("TalentCollect"), 2) << "the account counts each collection";
    // The handler writes to a local vector, so it must be gone before the test returns.
    TalentMessage::DeregisterAction(TalentMessage::Type::Collect, onCollect);
}

TEST_F(TalentManagerTest, RefusalsCallTheErrorCallbackAndSendNothing) {
    // Four of the five pieces are held, which sets up the refused claim as well as the upgrade of
    // a piece that is not owned.
    const auto talents = Start({{"Orvane01", 10}, {"Orvane02", 1}, {"Orvane03", 1}, {"Orvane04", 1}});
    int errors = 0;
    const auto failed = [&errors] { ++errors; };
    talents->UpgradeTalent("Orvane05", nullptr, nullptr, failed);
    talents->UpgradeTalent("Orvane01", nullptr, nullptr, failed);
    talents->UpgradeTalent("Nothing", nullptr, nullptr, failed);
    talents->ClaimTalentSetCompleteReward("Orvane", nullptr, failed);
    // Nothing is stepped between the calls and this check, so each refusal has to call back before
    // its request returns.
    EXPECT_EQ(errors, 4);
    // A refusal must leave no request pending, since a pending one makes the manager turn down the
    // next.
    EXPECT_FALSE(talents->IsUpgradePending());
    EXPECT_FALSE(talents->IsClaimPending());
    // Only the unknown ID and the incomplete relic are logged. The first two upgrades are refused
    // through the callback alone, and an extra message would fail the exact list.
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre(testing::HasSubstr("Can't find Talent with ID: Nothing"),
                                     testing::HasSubstr("Player does not own entire talent set: Orvane (4/5)")));
}

} // namespace
