/*
 * Compares how the device and the server handle dispensers and generators. Some tests send raw
 * commands through a BackendClient; others sign the game itself in on the same account and run its
 * ItemService, then compare QuorAccount with what the server reports. The seed test needs no
 * commands: it runs the server's dispenser code in this process next to the game's. The generator
 * tests cover both ways of earning: the server working out the periods, and the client reporting
 * them in a batch.
 */
#include "account/account_message.h"
#include "account/account_record.h"
#include "apps/server/dispensers.h"
#include "apps/server/tables.h"
#include "core/time/chrono.h"
#include "engine/scene/time.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/item_service.h"
#include "items/loot/item_table_data.h"
#include "items/sets/filtered_item.h"
#include "support/item_test.h"
#include "support/local_backend.h"

namespace {

using engine::Json;

class ItemCommandsTest : public EngineTest {
protected:
    ItemCommandsTest() {
        // The two generators differ in their last column, and the tests rely on it: Keys is
        // collected through item.generate, where Energy is refused, and Energy is reported by the
        // client in a batch.
        test::LoadStarterTables({{"ItemGeneratorData", test::GeneratorColumns + R"(
            Energy,360,Cur_Energy,1,30,Offline
            Keys,1000,Cur_ChestKey,2,5,Online)"}});
        m_Player.emplace(m_Backend.emplace());
        m_Player->Create();
    }

    Inventory ServerItems() { return server::ReadInventory(m_Player->Items()); }
    Json Send(std::string_view name, std::string_view payload) { return m_Player->Send(name, Json::Parse(payload)); }

    /// Hands a new session to the game's own transport and account.
    void LogGameIn() { m_Player->SignInGame(); }

    /// Whether the server granted it.
    static bool GameUses(const std::string& dispenserID) {
        // Both callbacks hold the result by shared pointer, so one that arrives after the wait has
        // given up still writes to live memory. The outer optional stays empty until an answer
        // comes, which keeps a timeout apart from a refusal; the caller gets false for both, but a
        // timeout also fails the expectation.
        const auto granted = std::make_shared<std::optional<bool>>();
        Director::GetOrCreate<ItemService>()->UseDispenserAsync(
            AsyncDispenserContext(dispenserID), [granted](const Ref<ItemDispenserResult>&) { *granted = true; },
            [granted](RPC::ErrorType, int) { *granted = false; });
        EXPECT_TRUE(StepUntil([&] { return granted->has_value(); }));
        return granted->value_or(false);
    }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(ItemCommandsTest, BothSidesAgreeAfterAUseAndARefusalChangesNeither) {
    LogGameIn();
    ASSERT_TRUE(GameUses("Chest_Gems"));
    const Inventory afterUse = QuorAccount::Inventory()->Counts();
    EXPECT_EQ(afterUse.Quantity("Cur_Hard"), 40);
    EXPECT_GE(afterUse.Quantity("Cur_Soft"), 800);

    // The first use took 60 of the 100 gems, so the 40 left cannot pay for another.
    EXPECT_FALSE(GameUses("Chest_Gems"));
    TakeErrors();
    EXPECT_EQ(QuorAccount::Inventory()->Counts(), afterUse);
    // The device's counts are written in the server's form first, so this compares the whole
    // inventory and not just the two currencies above.
    EXPECT_EQ(m_Player->Items(), server::WriteInventory(afterUse));
}

TEST_F(ItemCommandsTest, ARunsRevivesAreSpentOnBothSides) {
    LogGameIn();
    ASSERT_TRUE(GameUses("ReviveHard"));
    // The count is read after the purchase, so the loop spends whatever the account then holds,
    // and the next use must fail.
    const int revives = QuorAccount::Inventory()->GetKeyQuantity("Cur_Revive");
    for (int i = 0; i < revives; ++i) ASSERT_TRUE(GameUses("Revive"));
    // A refusal ends the session, as any does, so it comes last.
    EXPECT_FALSE(GameUses("Revive")) << "every revive item is spent";
    TakeErrors();
    const Inventory after = QuorAccount::Inventory()->Counts();
    EXPECT_EQ(after.Quantity("Cur_Hard"), 70);
    EXPECT_EQ(after.Quantity("Cur_Revive"), 0);
    EXPECT_EQ(m_Player->Items(), server::WriteInventory(after));
}

TEST_F(ItemCommandsTest, SeveralDispensersArePaidForTogetherOrNotAtAll) {
    // Energy and one revive cost 80 of the 100 gems, as the last request shows, so the first list
    // fails although its first two entries could be paid for. The other two lists pair an
    // affordable revive with an entry that is refused. The balance must stay at 100 each time.
    for (const char* ids : {R"(["Buy_Energy","Buy_Revive","Buy_Revive"])", R"(["Buy_Revive","CheatMobDrops"])",
                            R"(["Buy_Revive","Unknown"])"}) {
        EXPECT_TRUE(Send("item.use_dispensers", Concat(R"({"dispenser_ids":)", ids, "}")).Find("error")) << ids;
        EXPECT_EQ(ServerItems().Quantity("Cur_Hard"), 100);
    }
    EXPECT_EQ(Send("item.use_dispensers", R"({"dispenser_ids":["Buy_Energy","Buy_Revive"]})").At("payload"),
              Json::Parse(R"({"rewards":{"items":{"Cur_Hard":-80,"Cur_Energy":30,"Cur_Revive":1}}})"));
}

/// Whether the dispenser draws abilities of a run's ability sets, which only the device rolls (a run's NPCs).
bool RollsRunAbilities(const ItemDispenserData& dispenser) {
    const auto table = dynamic_cast<const ItemDispenserDataTable*>(&dispenser);
    Ref<ItemTableDB::Collection> rows;
    // A dispenser that is not a table, or whose table has no rows to look up, counts as not
    // rolling abilities, so the seed test still compares it.
    if (!table || !ItemTableDB::TryGetCollection(table->TableID(), rows)) return false;
    const auto drawsAbilities = [](const Ref<ItemTableData>& row) {
        return row->Type() == "FilteredItem" &&
               Is<FilteredItemDataAbilitySet>(FilteredItemDB::GetOrDefault(row->ItemID()));
    };
    // Looks at the rows and one level of nested rows; an ability set nested deeper would not be
    // found.
    return std::ranges::any_of(rows->List(), [&](const Ref<ItemTableData>& row) {
        return drawsAbilities(row) || std::ranges::any_of(row->GetNestedRows(), drawsAbilities);
    });
}

TEST_F(ItemCommandsTest, OneSeedRollsTheSameOnBothSides) {
    // Both accounts start with the same holdings, so a roll that depends on what is held has the
    // same input on either side.
    const Inventory held{{"Cur_Soft", 10}, {"Cur_Revive", 1}};
    test::CreateAccount(held);
    const server::TableSets tables(m_Backend->ContentFolder() / "server");
    server::Account account(tables);
    account.Apply(held);

    for (const auto& row : ItemDispenserDB::GetValues()) {
        if (RollsRunAbilities(*row)) continue;
        const Json& serverRow = account.GetTables().Get("ItemDispenserData", row->ID());
        for (int seed = 0; seed < 100; ++seed) {
            // The game draws from the global random state and the server code from the generator
            // passed to it. Both are seeded anew for each roll, so one roll's number of draws
            // cannot shift the next. The comparison therefore also requires both sides to draw in
            // the same order.
            engine::Random::InitState(seed);
            engine::RandomGenerator random(seed);
            ASSERT_EQ(server::Dispensers(account, account.CreationTime, random).Roll(serverRow),
                      Director::GetOrCreate<ItemService>()->UseDispenser(row)->GetDeltas())
                << row->ID() << " with seed " << seed;
        }
    }
}

TEST_F(ItemCommandsTest, AnOnlineGeneratorGivesEachPeriodOnce) {
    // An offset replaces the one before it, so the repeated 1500 stays in the same period and adds
    // nothing. One full period of 1000 has passed by then and gives 2 keys; by 900'000 there have
    // been 900 periods, yet the total stops at the row's 5.
    for (const auto& [offset, total] : {std::pair{0, 0}, {1500, 2}, {1500, 2}, {900'000, 5}}) {
        m_Backend->Control(Concat(R"({"clockOffset":)", offset, "}"));
        const Json reply = Send("item.generate", R"({"item_generator_id":"Keys"})").At("payload");
        EXPECT_EQ(reply.At("updated").At("items").At("Cur_ChestKey").AsInt64(), total) << offset;
    }
    EXPECT_TRUE(Send("item.generate", R"({"item_generator_id":"Energy"})").Find("error"));
}

TEST_F(ItemCommandsTest, AnOfflineBatchMayOnlyHoldWhatItsGeneratorGives) {
    const auto report = [&](std::string_view delta) {
        const std::string payload =
            Concat(R"({"timestamp_id":"Energy","last_period_claimed_ts":1234,"transaction":{"delta":)", delta, "}}");
        const bool accepted = !m_Player->SendBatch({{"item.generate", Json::Parse(payload)}}).Find("error");
        // A refused batch ends the session, so the client logs in again before the next report or
        // query.
        m_Player->Login();
        return accepted;
    };
    // Gems are not what the Energy generator gives, and 31 is one more than its row's 30. The
    // accepted 3 are the only ones that may reach the balance.
    EXPECT_FALSE(report(R"({"Cur_Hard":1})"));
    EXPECT_FALSE(report(R"({"Cur_Energy":31})"));
    EXPECT_TRUE(report(R"({"Cur_Energy":3})"));
    EXPECT_EQ(ServerItems().Quantity("Cur_Energy"), 33);
    // The accepted report also stores its last claimed period under its timestamp_id, and the next
    // login hands it back.
    EXPECT_EQ(m_Player->Login().At("payload").At("user").At("timestamps").Dump(), R"({"Energy":1234})");
}

} // namespace
