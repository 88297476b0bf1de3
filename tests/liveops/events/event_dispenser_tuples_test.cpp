#include <gmock/gmock.h>

#include "items/dispensers/item_dispenser_data.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/components/event_component_exchanges.h"
#include "support/account_test.h"
#include "support/engine_test.h"

// The starter content's harvest rows: the challenges EvCh_Harvest (a challenge a day for two days) and the shop
// EvEx_Harvest (two refreshed sets, each of one daily exchange, sharing one special exchange).
namespace {

using EventDispenserTuplesTest = EngineTest;

TEST_F(EventDispenserTuplesTest, TheToolsGetEachChallengeAndExchangeWithItsDispenserInOrder) {
    test::CreateAccount();
    std::vector<std::string> challenges;
    for (const ComponentChallengeDispenser& tuple :
         EventComponentChallengesDB::GetComponentChallengeDispenserTuples()) {
        EXPECT_EQ(tuple.Error, "");
        if (tuple.Component->ID() == "EvCh_Harvest")
            challenges.push_back(tuple.Challenge->ID() + ">" + tuple.Dispenser->ID());
    }
    EXPECT_THAT(challenges,
                testing::ElementsAre("EvC_Harvest_Rooms>EvCh_Harvest_Coins", "EvC_Harvest_Foes>EvCh_Harvest_Gems"));
    std::vector<std::string> exchanges;
    for (const ComponentExchangeToDuplicate& tuple : EventComponentExchangesDB::GetComponentExchangeDispenserTuples()) {
        EXPECT_EQ(tuple.Error, "");
        if (tuple.Component->ID() == "EvEx_Harvest")
            exchanges.push_back(tuple.RefreshedSet->ID() + ">" + tuple.Exchange->ID() + ">" + tuple.Dispenser->ID());
    }
    // Each refreshed set's daily exchanges, then its special ones.
    EXPECT_THAT(exchanges, testing::ElementsAre("EvExR_Harvest_1>EvE_Gold_1>EvEx_Harvest_Gold",
                                                "EvExR_Harvest_1>EvE_Gems>EvEx_Harvest_Gems",
                                                "EvExR_Harvest_2>EvE_Gold_2>EvEx_Harvest_Gold",
                                                "EvExR_Harvest_2>EvE_Gems>EvEx_Harvest_Gems"));
}

} // namespace
