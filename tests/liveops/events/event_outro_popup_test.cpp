#include "liveops/events/ui/event_outro_popup.h"

#include <gmock/gmock.h>

#include "items/keys/item_data.h"
#include "support/engine_test.h"
#include "support/tables.h"

// The outro's test of a conversion and its two lists, over the starter tables: "Cur_EvCoins01" and "Cur_Hard" turn into
// gold, "Cur_DailyDashPrev" into another currency, and "Cur_Energy" into nothing.
namespace {

using Amounts = std::vector<std::pair<std::string, int32_t>>;

Amounts Named(const std::vector<EventOutroPopup::ItemAmount>& pairs) {
    Amounts named;
    for (const auto& [item, amount] : pairs) named.emplace_back(item->ID(), amount);
    return named;
}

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EventOutroPopupDirector::IsValidEventExchange(&c.Rewards), c.Valid);
    }
    EXPECT_FALSE(EventOutroPopupDirector::IsValidEventExchange(nullptr));
}

TEST_F(EventOutroPopupTest, TheListsShowTheCurrencyTakenAndWhatWasGiven) {
    const Inventory rewards{
        {"Cur_EvCoins01", -120}, {"Cur_Soft", 60}, {"NoSuchItem", 5}, {"Cur_DailyDashPrev", -3}, {"Cur_Energy", 0}};
    // The dash coins have an exchange, but none into gold; nothing of count 0 and nothing unknown is listed.
    EXPECT_EQ(Named(EventOutroPopup::GetCosts(rewards)), (Amounts{{"Cur_EvCoins01", 120}}));
    EXPECT_EQ(Named(EventOutroPopup::GetRewards(rewards)), (Amounts{{"Cur_Soft", 60}}));
}

} // namespace
