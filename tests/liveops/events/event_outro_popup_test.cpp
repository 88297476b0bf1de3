/*
 * Checks the rule by which the outro tells a currency conversion from other rewards: at least two
 * entries, one of them a negative amount of a currency that the tables list as an exchange input.
 */
#include "liveops/events/ui/event_outro_popup.h"

#include <gmock/gmock.h>

#include "support/engine_test.h"
#include "support/tables.h"

// The outro's test of a conversion, over the starter tables: "Cur_EvCoins01" and "Cur_Hard" are exchange inputs,
// "Cur_Energy" is none.
namespace {

struct EventOutroPopupTest : EngineTest {
    EventOutroPopupTest() { test::LoadStarterTables(); }
};

TEST_F(EventOutroPopupTest, AConversionNeedsTwoEntriesAndATakenExchangeInput) {
    const struct {
        const char* Name;
        Inventory Rewards;
        bool Valid;
    } cases[] = {
        {"empty", {}, false},
        {"one entry", {{"Cur_EvCoins01", -20}}, false},
        {"only gains", {{"Cur_Soft", 20}, {"Cur_Hard", 1}}, false},
        {"a loss that is no exchange input", {{"Cur_Energy", -5}, {"Cur_Soft", 5}}, false},
        {"coins into gold", {{"Cur_EvCoins01", -20}, {"Cur_Soft", 20}}, true},
        {"gold first", {{"Cur_Soft", 20}, {"Cur_EvCoins01", -20}}, true},
    };
    // The two valid cases hold the same conversion in both orders, so the order of entries must
    // not matter. Energy lost beside gold gained stays invalid.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EventOutroPopupDirector::IsValidEventExchange(&c.Rewards), c.Valid);
    }
    EXPECT_FALSE(EventOutroPopupDirector::IsValidEventExchange(nullptr));
}

} // namespace
