/*
 * Drives the account's gear substate through collecting, upgrading, fusing, marking and wearing
 * pieces, and checks both the commands it sends and the state it ends in. A test calls `Start`
 * first, because that loads the tables, logs in and sets `m_Gear`, which is null until then. A
 * server reply is queued with `Answer` before the call that needs it, and `Settle` then lets the
 * reply take effect. What the substate reports gathers in one `Outcome`, partly through callbacks
 * passed with a call and partly through the gear messages that `Start` registers for.
 */
#include "meta/gear/account_gear.h"

#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/challenges/challenge_condition_data.h"

#include "account/account_message.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/gear_message.h"
#include "meta/gear/gear_upgrade_data.h"
#include "support/account_test.h"

namespace {

using testing::ElementsAre;

/// What the gear substate reported.
struct Outcome : virtual Object {
    // A null `previous` is kept as "none", so a test can tell a first upgrade, which has no
    // earlier upgrade row, from a callback that never came.
    void OnUpgraded(const Ref<GearUpgradeData>& previous) { Upgraded.push_back(previous ? previous->ID() : "none"); }
    void OnUpgradeFailed() { ++Failures; }
    // Keeps the references themselves, so a test can check which piece served as the base by
    // identity and not only by its gear. The rewards are not recorded.
    void OnFused(const Ref<GearInstance>& made, const Ref<GearInstance>& base, const Inventory& rewards) {
        Made = made;
        Base = base;
    }
    // Shares its counter with `OnUpgradeFailed`, so a test that mixed both kinds of failure could
    // not tell them apart by `Failures`.
    void OnFuseFailed() { ++Failures; }
    // Bound to four message kinds alike. `Messages` therefore shows the order and the gear of the
    // messages but not their kind.
    void OnGear(const Ref<GearInstance>& piece) { Messages.push_back(piece->DataID()); }

    std::vector<std::string> Upgraded;
    std::vector<std::string> Messages;
    Ref<GearInstance> Made;
    Ref<GearInstance> Base;
    int Failures = 0;
};

class AccountGearTest : public AccountTest {
protected:
    // `tables` replaces or adds sheets for a single test. The tables must be loaded before the
    // login, which builds the pieces from them. The messages are registered after the login, so
    // pieces made or put on by the login itself leave no entry in `Messages`.
    void Start(const Inventory& items, test::SheetTexts tables = {}) {
        test::LoadAccountTables(std::move(tables));
        LogIn(test::MakeLogin(items));
        m_Gear = QuorAccount::Gear();
        for (const auto kind : {GearMessage::Type::Equip, GearMessage::Type::Upgrade, GearMessage::Type::Collect,
                                GearMessage::Type::Fuse}) {
            GearMessage::RegisterAction(kind, Bind(m_Outcome, &Outcome::OnGear));
        }
    }
    // Ids start at 1 and, in these tests, follow the order of the items given to `Start`, with
    // later pieces counting on from there.
    Ref<GearInstance> Piece(int32_t id) const { return m_Gear->GearRecord().GetInstance(id); }
    // Hands out items the way a reward does, as a routed message with signed amounts. The source
    // matters, since the gear substate decides by it whether the change is one to act on.
    static void Grant(const Inventory& items, const Ref<ItemSourceData>& source) {
        AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed,
                              New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, source, items));
    }
    // Leaves out the rest of each command, so a test compares just what the gear code wrote, and
    // an extra command shows up as an extra element.
    std::vector<engine::Json> Payloads() const {
        std::vector<engine::Json> payloads;
        for (const auto& command : Commands()) payloads.push_back(command.At("payload"));
        return payloads;
    }

    Ref<AccountGear> m_Gear;
    Ref<Outcome> m_Outcome = New<Outcome>();
};

TEST_F(AccountGearTest, CollectedGearBecomesPiecesAndOrphanUpgradesLeaveTheKitsToTheNextLogin) {
    Start({{"Wpn_Pistol_Default", 1}});
    // Two bands arrive with one level 4 upgrade. The first new piece, id 2, takes the upgrade and
    // the second, id 3, stays at level 1. One message is told for each piece.
    Grant({{"Rng_Band_C", 2}, {"GrUpRng_Band_C_04", 1}}, ItemSourceData::Battle());
    EXPECT_EQ(Piece(2)->Level(), 4);
    EXPECT_EQ(Piece(3)->Level(), 1);
    EXPECT_THAT(m_Outcome->Messages, ElementsAre("Rng_Band_C", "Rng_Band_C"));

    // A gear source's change is the gear substate's own, and an upgrade without its piece stops the kits.
    Grant({{"Bpk_Satchel_C", 1}}, ItemSourceData::GearFusion());
    // The count stays at 3, the pistol and two bands: the satchel was skipped for its source, and
    // the upgrade found no new band in its own transaction. The kits came in that same transaction
    // and are not taken up either.
    Grant({{"GrUpRng_Band_C_02", 1}, {"Kit_Common", 2}}, ItemSourceData::Battle());
    EXPECT_EQ(m_Gear->GearRecord().InstanceCount(), 3);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Transaction has orphan GearUpgrades")));
    EXPECT_TRUE(m_Gear->GetKitInstances().empty());

    // Reading the held items again makes up for both: the two kits appear, and the satchel becomes
    // the fourth piece.
    m_Gear->InitializeFromDisk(false);
    EXPECT_EQ(m_Gear->GetKitInstances().size(), 2u);
    EXPECT_EQ(m_Gear->GearRecord().InstanceCount(), 4);
}

TEST_F(AccountGearTest, AnUpgradeSendsThePiecesItemAndASecondOneWhilePendingIsRefused) {
    Start({{"Wpn_Pistol_Default", 1}, {"Rng_Band_C", 1}, {"Cur_Soft", 1000}, {"Material_Iron", 10}});
    const Ref<GearInstance> pistol = Piece(1);
    ASSERT_TRUE(pistol->IsEquipped());
    m_Outcome->Messages.clear();
    // The reply lists signed changes: the coins and iron paid, and the upgrade item that raises
    // the pistol to level 2.
    Answer(R"({"payload":{"rewards":{"items":{"Cur_Soft":-80,"Material_Iron":-1,"GrUpWpn_Pistol_Default_02":1}}}})");
    m_Gear->UpgradeGear(pistol, nullptr, Bind(m_Outcome, &Outcome::OnUpgraded),
                        Bind(m_Outcome, &Outcome::OnUpgradeFailed));
    // The first upgrade still waits for its reply here. This one is refused at once, which is why
    // the failure is counted before `Settle`.
    m_Gear->UpgradeGear(Piece(2), nullptr, Bind(m_Outcome, &Outcome::OnUpgraded),
                        Bind(m_Outcome, &Outcome::OnUpgradeFailed));
    EXPECT_EQ(m_Outcome->Failures, 1);
    Settle();

    // One command went out. A piece at level 1 has no upgrade item, so the gear's own ID is sent
    // for it.
    EXPECT_THAT(Payloads(), ElementsAre(engine::Json::Parse(R"({"gear_id":"Wpn_Pistol_Default"})")));
    EXPECT_THAT(m_Outcome->Upgraded, ElementsAre("none"));
    EXPECT_EQ(pistol->Level(), 2);
    EXPECT_EQ(Piece(2)->Level(), 1);
    EXPECT_EQ(pistol->EquippedSlotID(), "Weapon");
    // The worn piece is put on again before the upgrade is told.
    EXPECT_THAT(m_Outcome->Messages, ElementsAre("Wpn_Pistol_Default", "Wpn_Pistol_Default"));
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("GrUpWpn_Pistol_Default_02"), 1);
    // The upgrade item went into the pistol and did not become a piece of its own.
    EXPECT_EQ(m_Gear->GearRecord().InstanceCount(), 2);
}

TEST_F(AccountGearTest, AFusionTakesThePieceOfTheHighestLevelAsItsBase) {
    // Four bands make an uncommon one here; the base chosen at level 2 gives way to the first of level 5.
    Start({{"Rng_Band_C", 4}, {"GrUpRng_Band_C_02", 1}, {"GrUpRng_Band_C_05", 2}, {"GrUpRng_Band_C_03", 1}},
          {{"GearFusionData", "ID,GearSlot,GearRarity,FusionCost,MaxKitsAllowed\nFuse_Ring,Ring,Common,4,1"}});
    // Sorted by id because the test names pieces by index, and ids are given out from the highest
    // level down.
    std::vector<Ref<GearInstance>> pieces = m_Gear->GetGearInstances();
    std::ranges::sort(pieces, {}, [](const Ref<GearInstance>& piece) { return piece->InstanceID(); });
    ASSERT_EQ(pieces.size(), 4u);
    // By id: 5, 5, 3 and 2.
    const Ref<GearInstance> base = pieces[3];
    const Ref<GearInstance> firstFive = pieces[0];
    // Leaves `pieces[1]` as the one that supplies the slot checked at the end, whatever the login
    // had put on.
    pieces[0]->Unequip();
    pieces[1]->EquipToSlot(GearSlotData::Ring02().Get());
    AccountGear::Ingredients ingredients{pieces[0], pieces[1], pieces[2]};

    Answer(R"({"payload":{"rewards":{"items":{"Rng_Band_C":-4,"GrUpRng_Band_C_02":-1,"GrUpRng_Band_C_05":-2,
        "GrUpRng_Band_C_03":-1,"Rng_Band_U":1,"GrUpRng_Band_U_05":1}}}})");
    m_Gear->FuseGear(base, ingredients, Bind(m_Outcome, &Outcome::OnFused), Bind(m_Outcome, &Outcome::OnFuseFailed));
    Settle();

    // The base and the ingredients have changed places: `gear_id` is a level 5 item, and the level
    // 2 piece that was chosen as base is now counted among the three ingredients.
    EXPECT_THAT(Payloads(), ElementsAre(engine::Json::Parse(R"({"gear_id":"GrUpRng_Band_C_05",
        "ingredients":{"GrUpRng_Band_C_02":1,"GrUpRng_Band_C_05":1,"GrUpRng_Band_C_03":1}})")));
    ASSERT_TRUE(m_Outcome->Made);
    // Two pieces have level 5, and the tie goes to the first of them.
    EXPECT_EQ(m_Outcome->Base, firstFive);
    EXPECT_EQ(m_Outcome->Made->DataID(), "Rng_Band_U");
    EXPECT_EQ(m_Outcome->Made->Level(), 5);
    // It takes the slot of the consumed piece that was worn.
    EXPECT_EQ(m_Outcome->Made->EquippedSlotID(), "Ring02");
    // Four pieces are consumed and one is made.
    EXPECT_EQ(m_Gear->GearRecord().InstanceCount(), 1);
}

TEST_F(AccountGearTest, AFusionThatBreaksTheRuleOrComesWhilePendingEndsInItsErrorCallback) {
    Start({{"Rng_Band_C", 4}, {"Wpn_Blaster_L", 1}});
    const std::vector<Ref<GearInstance>> pieces = m_Gear->GetGearInstances();
    // With the base this makes four pieces, one more than the cost of 3 in the default tables.
    AccountGear::Ingredients tooMany{pieces[1], pieces[2], pieces[3]};
    m_Gear->FuseGear(pieces[0], tooMany, {}, Bind(m_Outcome, &Outcome::OnFuseFailed));
    AccountGear::Ingredients lastRarity{pieces[1], pieces[2]};
    m_Gear->FuseGear(pieces[4], lastRarity, {}, Bind(m_Outcome, &Outcome::OnFuseFailed));
    // Both were turned down before anything was sent, so no reply is needed to see the failures.
    EXPECT_EQ(m_Outcome->Failures, 2);

    AccountGear::Ingredients first{pieces[1], pieces[2]};
    AccountGear::Ingredients second{pieces[1], pieces[2]};
    m_Gear->FuseGear(pieces[0], first, Bind(m_Outcome, &Outcome::OnFused), Bind(m_Outcome, &Outcome::OnFuseFailed));
    // Has the right number of pieces and fails only because the fusion before it is still pending.
    m_Gear->FuseGear(pieces[3], second, Bind(m_Outcome, &Outcome::OnFused), Bind(m_Outcome, &Outcome::OnFuseFailed));
    EXPECT_EQ(m_Outcome->Failures, 3);
    Answer(R"({"payload":{"rewards":{"items":{"Rng_Band_C":-3,"Rng_Band_U":1}}}})");
    Settle();
    EXPECT_EQ(Payloads().size(), 1u);
    ASSERT_TRUE(m_Outcome->Made);
    // The bands are all at level 1, so the chosen base is kept.
    EXPECT_EQ(m_Outcome->Base, pieces[0]);
}

TEST_F(AccountGearTest, FusionAvailabilityCountsKitsUpToTheRowsLimit) {
    // Cost 3, one kit allowed: two bands and one kit make a fusion, two bands alone do not.
    Start({{"Rng_Band_C", 2}, {"Kit_Common", 5}});
    const Ref<GearData> band = GearDB::Get("Rng_Band_C");
    // The flag says whether kits count. Of the five kits one is allowed, so 2 + 1 reaches the cost
    // of 3.
    EXPECT_TRUE(m_Gear->IsFusionAvailable(*band, true));
    EXPECT_FALSE(m_Gear->IsFusionAvailable(*band, false));
    EXPECT_TRUE(m_Gear->IsFusionAvailable(GearSlot::Ring));
    // The account holds no weapon, and kits alone do not make a fusion available.
    EXPECT_FALSE(m_Gear->IsFusionAvailable(GearSlot::Weapon));
}

} // namespace

namespace {

TEST_F(AccountGearTest, MarkersFollowThePiecesAndTheSweepKeepsMarkersOfOtherThings) {
    Start({{"Rng_Band_C", 1}, {"Cur_Soft", 1000}, {"Material_Iron", 10}});
    const Ref<GearInstance> band = Piece(1);
    // An outfit's marker that ends in digits, and the marker of a piece that is gone.
    Breadcrumb::GetOrCreate("Fit_Default_2", true, false, {"Menu_Gear"});
    Breadcrumb::GetOrCreate("Rng_Band_C_7", true, false, {"Menu_Gear"});
    m_Gear->UpdateAvailableBreadcrumbs();

    const Ref<Breadcrumb> marker = m_Gear->GetBreadcrumb(band.Get());
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->ID(), "Rng_Band_C_1");
    // A band fits either ring slot, so its marker carries the tags of both.
    EXPECT_THAT(marker->GetTags(),
                ElementsAre("Menu_Gear", "Menu_Gear_Craft", "Craft_Ring", "Menu_Gear_Ring01", "Menu_Gear_Ring02"));
    EXPECT_TRUE(marker->IsAvailable());
    EXPECT_TRUE(Breadcrumb::Exists("Fit_Default_2"));
    EXPECT_FALSE(Breadcrumb::Exists("Rng_Band_C_7"));
    // A temporary piece has the id -1 and never gets a marker.
    EXPECT_FALSE(m_Gear->GetBreadcrumb(GearInstance::CreateTemp(*band->GearData()).Get()));
}

TEST_F(AccountGearTest, GearConditionsLookAtThePieceAndAtTheWornSlots) {
    Start({{"Rng_Band_C", 2}, {"Bpk_Satchel_U", 1}},
          {{"ChallengeConditionData",
            "ID,Type,Var01,Var02,Var03\n"
            "Common,Gear,Common,,\nRing,Gear,,Ring,Rng_Band\n"
            "Worn,EquippedGearCount,,,\nRing01,EquippedGearCount,,Ring01,\n"}});
    // A `Gear` row is given the piece to look at as its context, while an `EquippedGearCount` row
    // gets null and reads the worn slots instead.
    const auto met = [](std::string_view row, const Ref<IAccountPropertyContext>& context, int32_t& delta) {
        return ChallengeConditionDB::Get(row)->IsMet(nullptr, nullptr, context, delta);
    };
    int32_t delta = 0;
    EXPECT_TRUE(met("Common", Piece(1), delta));
    EXPECT_EQ(delta, 1);
    EXPECT_FALSE(met("Common", Piece(3), delta));
    EXPECT_TRUE(met("Ring", Piece(2), delta));
    EXPECT_FALSE(met("Ring", Piece(3), delta));

    EXPECT_FALSE(met("Worn", nullptr, delta));
    m_Gear->TryEquipGear(GearSlotData::Ring01().Get(), Piece(1));
    m_Gear->TryEquipGear(GearSlotData::Backpack().Get(), Piece(3));
    EXPECT_TRUE(met("Worn", nullptr, delta));
    // Without a slot in the row both worn pieces count. The `Ring01` row below counts its own slot
    // alone and gives 1.
    EXPECT_EQ(delta, 2);
    EXPECT_TRUE(met("Ring01", nullptr, delta));
    EXPECT_EQ(delta, 1);
    // Putting the same piece into another slot empties the first one, so the `Ring01` row is no
    // longer met.
    m_Gear->TryEquipGear(GearSlotData::Ring02().Get(), Piece(1));
    EXPECT_FALSE(met("Ring01", nullptr, delta));
}

} // namespace
