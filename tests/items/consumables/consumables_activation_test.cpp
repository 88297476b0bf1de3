/*
 * Tests the step that turns chosen consumables into active ones before a battle, one server
 * request for each. Replies are queued with Answer before Play, and Settle lets the requests and
 * replies run. The outcome object collects a notice for each confirmed consumable and a count of
 * finished plays, so the tests can tell partial success from full. The account's holdings then
 * show what was really spent.
 */
#include "items/consumables/consumables_activation.h"

#include "account/account_inventory.h"
#include "account/account_property_data.h"
#include "account/prefs/account_battle_stats.h"
#include "support/account_test.h"

namespace {

using testing::ElementsAre;

/// Keeps what the activation reports.
struct Outcome : virtual Object {
    void OnUsed(const Ref<ConsumableData>& consumable) { Used.push_back(consumable->ID()); }
    void OnDone() { ++Done; }

    std::vector<std::string> Used;
    int Done = 0;
};

class ConsumablesActivationTest : public AccountTest {
protected:
    ConsumablesActivationTest() {
        LogIn(test::MakeLogin({{"Cons_Whetstone", 2}, {"Cons_Tonic", 1}}));
        // Member initializers run before this body, so the outcome already exists when it is bound
        // here.
        ConsumablesMessage::RegisterAction(ConsumablesMessage::Type::Used, Bind(m_Outcome, &Outcome::OnUsed));
    }

    // Passes the result of Start on: true when it accepts the play, false while an earlier one is
    // still waiting for its replies.
    bool Play() {
        return m_Activation->Start({ConsumableDB::Get("Cons_Whetstone"), ConsumableDB::Get("Cons_Tonic")}, "opened-1",
                                   Bind(m_Outcome, &Outcome::OnDone));
    }
    std::vector<std::string> SentDispensers() const {
        std::vector<std::string> ids;
        for (const auto& command : Commands()) ids.push_back(command.At("payload").At("dispenser_id").AsString());
        return ids;
    }
    static int32_t Held(std::string_view id) { return QuorAccount::Inventory()->GetKeyQuantity(id); }

    Ref<ConsumablesActivation> m_Activation = New<ConsumablesActivation>();
    Ref<Outcome> m_Outcome = New<Outcome>();
};

TEST_F(ConsumablesActivationTest, ADoublePlaySendsOneActivationPerConsumable) {
    Answer(R"({"payload":{"rewards":{"items":{"Cons_Whetstone":-1,"Cons_Whetstone_Active":1}}}})");
    Answer(R"({"payload":{"rewards":{"items":{"Cons_Tonic":-1,"Cons_Tonic_Active":1}}}})");
    EXPECT_TRUE(Play());
    // Comes before any reply has been handled. It is turned down, and its callback is not kept:
    // Done is 1 after settling, not 2.
    EXPECT_FALSE(Play());
    Settle();
    EXPECT_EQ(m_Outcome->Done, 1);
    // With both confirmed, another play goes on at once and sends nothing.
    EXPECT_TRUE(Play());
    EXPECT_EQ(m_Outcome->Done, 2);
    EXPECT_THAT(SentDispensers(), ElementsAre("Cons_Whetstone_Dispenser", "Cons_Tonic_Dispenser"));
    EXPECT_THAT(m_Outcome->Used, ElementsAre("Cons_Whetstone", "Cons_Tonic"));
    EXPECT_EQ(Held("Cons_Whetstone"), 1);
    EXPECT_EQ(Held("Cons_Tonic_Active"), 1);
    // The statistic counts consumables, not plays: two were switched on in the first play, and the
    // second play added none.
    EXPECT_EQ(AccountBattleStats::GetFloat(AccountPropertyData::ConsumbleUse()->ID()), 2);
}

TEST_F(ConsumablesActivationTest, ARetryAfterAFailureSendsOnlyWhatWasNotConfirmed) {
    Answer(R"({"payload":{"rewards":{"items":{"Cons_Whetstone":-1,"Cons_Whetstone_Active":1}}}})");
    // Answers the second request, so the whetstone is confirmed and the tonic is not.
    Answer(R"({"error":"no","error_code":7})");
    EXPECT_TRUE(Play());
    Settle();
    // Used is reported as each confirmation arrives, while Done waits for the full set and so
    // stays at 0.
    EXPECT_THAT(m_Outcome->Used, ElementsAre("Cons_Whetstone"));
    EXPECT_EQ(m_Outcome->Done, 0);
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("server error: no code: 7")));

    StartSession();
    // A single reply is queued, because the retry should ask only for the tonic.
    Answer(R"({"payload":{"rewards":{"items":{"Cons_Tonic":-1,"Cons_Tonic_Active":1}}}})");
    EXPECT_TRUE(Play());
    Settle();
    // The list covers both plays: the tonic was sent twice and the whetstone once.
    EXPECT_THAT(SentDispensers(),
                ElementsAre("Cons_Whetstone_Dispenser", "Cons_Tonic_Dispenser", "Cons_Tonic_Dispenser"));
    EXPECT_THAT(m_Outcome->Used, ElementsAre("Cons_Whetstone", "Cons_Tonic"));
    EXPECT_EQ(m_Outcome->Done, 1);
    // 2 - 1 = 1; sending the whetstone again would have used up the other one too.
    EXPECT_EQ(Held("Cons_Whetstone"), 1);
    EXPECT_EQ(Held("Cons_Tonic_Active"), 1);
}

} // namespace
