/*
 * Tests item counts and the transactions that change them. Inventory holds a count for each ID; a
 * transaction turns such counts into a signed delta and records where they came from, and a room
 * merges transactions that share a source. Several cases sit at the ends of the int32_t range,
 * where sums and sign changes have to stop at the limit instead of wrapping round.
 */
#include "engine/reflect/serializer.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_source_data.h"
#include "items/keys/points_data.h"
#include "support/item_test.h"

namespace {

using enum InventoryTransaction::DeltaType;
constexpr int32_t Most = std::numeric_limits<int32_t>::max();
constexpr int32_t Least = std::numeric_limits<int32_t>::min();

class InventoryTest : public EngineTest {
protected:
    InventoryTest() { test::LoadStarterTables(); }

    // Takes the interface, so that item sources and dispensers can both be passed as the origin.
    static Ref<InventoryTransaction> Gain(const Ref<IResourceAnalyticsContext>& source, int32_t count) {
        return New<InventoryTransaction>(Add, source, "A", count);
    }
};

TEST_F(InventoryTest, ContainsNeedsAnEntryForEveryID) {
    const Inventory held{{"A", 3}, {"B", 0}};
    EXPECT_TRUE(held.Contains({}));
    EXPECT_TRUE(held.Contains({{"A", 3}, {"B", 0}}));
    EXPECT_FALSE(held.Contains({{"A", 4}}));
    // A count of 0 still needs an entry: B has one and passes above, C has none and fails.
    EXPECT_FALSE(held.Contains({{"C", 0}}));
}

TEST_F(InventoryTest, SumsKeepTheirOrderAndSaturate) {
    Inventory counts{{"B", Most - 1}, {"A", Least + 1}};
    // B would pass the upper limit by 4 and A the lower one by 4, so both stop there. C is new and
    // comes last.
    counts.Combine({{"C", 1}, {"A", -5}, {"B", 5}});
    EXPECT_EQ(counts, (Inventory{{"B", Most}, {"A", Least}, {"C", 1}}));
}

TEST_F(InventoryTest, ViewsSkipWhatIsNotHeldOrOfAnotherKind) {
    const Inventory counts{{"Cur_Soft", 0}, {"Cur_Hard", 2}, {"Unknown", 5}, {"Account_Level", 1}};
    // Cur_Hard and Account_Level remain: Cur_Soft has a count of 0 and Unknown is no key. Of these
    // two, only Cur_Hard is an ItemData.
    EXPECT_EQ(counts.GetKeyData().size(), 2u);
    EXPECT_EQ(counts.GetItemData(), (Inventory::View<ItemData>{{CurrencyData::Hard(), 2}}));
}

TEST_F(InventoryTest, ATransactionForcesItsSigns) {
    const Inventory counts{{"A", -5}, {"B", 3}, {"C", 0}, {"D", Least}};
    const auto deltaOf = [&](auto type) { return InventoryTransaction(type, ItemSourceData::Battle(), counts).Delta; };
    EXPECT_EQ(deltaOf(Signed), counts);
    // Add makes each count positive and Remove makes it negative, whatever sign it had. The
    // positive form of Least does not fit in an int32_t, so D becomes Most.
    EXPECT_EQ(deltaOf(Add), (Inventory{{"A", 5}, {"B", 3}, {"C", 0}, {"D", Most}}));
    EXPECT_EQ(deltaOf(Remove), (Inventory{{"A", -5}, {"B", -3}, {"C", 0}, {"D", Least}}));
}

TEST_F(InventoryTest, OnlyDeltaSourceAndTimeAreWritten) {
    const auto transaction = New<InventoryTransaction>(Add, ItemSourceData::Battle(), Inventory{{"A", 2}}, "iap-1");
    transaction->TimeStamp = 7;
    transaction->ResourceAnalyticsContext = New<TransactionContextBattle>("run", "Chapter01", 3, "");
    // The empty last argument appears as "na", which keeps the number of parts the same.
    EXPECT_EQ(transaction->ResourceAnalyticsContext->SubContext(), "Chapter01/3/na");

    const engine::Json json = engine::ToJson(New<RoomInventoryTransaction>("R", std::vector{transaction}));
    EXPECT_EQ(json.Dump(), R"({"m_RoomID":"R","m_Transactions":[{"delta":{"A":2},"src":"Battle","ts":7}]})");
    // Compares the JSON and not the objects, because the analytics context and "iap-1" are not
    // written and cannot come back.
    EXPECT_EQ(engine::ToJson(engine::FromJson<Ref<RoomInventoryTransaction>>(json)), json);
}

TEST_F(InventoryTest, ACopyTakesTheOverrideAsItsSource) {
    InventoryTransaction original(Add, ItemSourceData::Battle(), Inventory{{"A", 2}}, "iap-1");
    original.OverrideAnalyticsContext(ItemSourceData::Cheat());
    const InventoryTransaction copy(original);
    // The override leaves the original's own source alone; only the copy takes it over, and the
    // copy drops the purchase ID.
    EXPECT_EQ(original.SourceOrDispenserID, "Battle");
    EXPECT_EQ(copy.SourceOrDispenserID, "Cheat");
    EXPECT_EQ(copy.IapTransactionID, "");
}

TEST_F(InventoryTest, ARoomKeepsOneTransactionForEachItemSource) {
    RoomInventoryTransaction room;
    room.AddToFlattenedTransactionList(Gain(ItemSourceData::Generator(), 1));
    room.AddToFlattenedTransactionList(Gain(ItemDispenserDB::Get("Drops_Mob"), 2));
    room.AddToFlattenedTransactionList(Gain(ItemDispenserDB::Get("Drops_Mob"), 4));
    // The two Drops_Mob gains have become one entry beside the generator's.
    ASSERT_EQ(room.TransactionsCount(), 2);
    const auto loot = room.Transactions()[1];
    EXPECT_EQ(loot->SourceOrDispenserID, "Drops_Mob");

    room.AddToFlattenedTransactionList(Gain(ItemDispenserDB::Get("Drops_Boss"), 8));
    // Drops_Boss shares the source Battle with Drops_Mob, so it joins the same entry: 2 + 4 + 8 =
    // 14. With two dispensers in it, the entry is named after the source.
    EXPECT_EQ(loot->SourceOrDispenserID, "Battle");
    EXPECT_EQ(loot->Delta, (Inventory{{"A", 14}}));

    room.SetRoomID("First");
    room.SetRoomID("Second");
    // The first ID stays; the second call changes nothing but logs a warning.
    EXPECT_EQ(room.RoomID(), "First");
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

TEST_F(InventoryTest, OnlyAPlainKeyFallsBackToItsIDForAName) {
    EXPECT_EQ(KeyData::Create("Door")->LocalizedName(), "Door");
    EXPECT_EQ(KeyData::Create<CurrencyData>("Coin")->LocalizedName(), "");
}

TEST_F(InventoryTest, PointsAreZeroUntilThereIsAnAccount) {
    const auto points = KeyData::Create<PointsData>("Score");
    EXPECT_EQ(points->GetPointsAmount(), 0);
    test::CreateAccount({{"Score", 12}});
    // The same object now gives 12, so the amount is read from the account at the time of the
    // call.
    EXPECT_EQ(points->GetPointsAmount(), 12);
}

} // namespace
