/*
 * Checks how an open popup built on the event menu base reacts to routed event messages, and how a
 * list of inventory changes is split into costs and rewards. The first test opens a probe menu for
 * one event and routes messages about another, so the probe's counters show which hooks ran. The
 * second opens no menu: it loads small tables and compares the two lists as pairs of ID and
 * quantity.
 */
#include <gmock/gmock.h>

#include "engine/reflect/register.h"
#include "items/keys/item_data.h"
#include "liveops/events/event_commands.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_base_menu.h"
#include "support/menu_test.h"
#include "support/running_event.h"
#include "support/tables.h"

// A popup over the event menu base that counts its post switches.
class EventMenuProbe : public EventBaseMenu {
    QUOR_TYPE(EventMenuProbe);

public:
    int PostSwitches = 0;
    int Opens = 0;

protected:
    void OnOpenInternal() override { ++Opens; }
    void SetMenuPostState() override { ++PostSwitches; }
};

QUOR_REGISTER(EventMenuProbe) {}

namespace {

Ref<EventState> MakeEvent(const std::string& id) {
    EventStateServer record;
    record.event_id = id;
    return New<EventState>(record, New<EventVisData>());
}

class EventBaseMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        AddMenus(R"(/Probe: { template: "PopupFrame", EventMenuProbe: { use: "$popupMenu", CloseButton: "Close" } })");
    }
};

TEST_F(EventBaseMenuTest, AnOpenPopupFollowsAnyEventIntoPostAndClosesWhenAnyEnds) {
    const Ref<EventState> own = MakeEvent("Own");
    const Ref<EventState> other = MakeEvent("Other");
    const auto probe = Menus()->OpenMenu<EventMenuProbe>(New<test::WholeEventUI>(own));
    Settle();
    EXPECT_EQ(probe->Opens, 1);
    EXPECT_TRUE(probe->MenuData());
    // Another event's messages count as much as its own.
    EventMessage::Route(EventMessage::Type::OnPostPhase, other);
    EXPECT_EQ(probe->PostSwitches, 1);
    EventMessage::Route(EventMessage::Type::OnEnded, other);
    Settle();
    EXPECT_EQ(probe->MenuState(), GameMenu::State::Closed);
    // A closed popup ignores both.
    EventMessage::Route(EventMessage::Type::OnPostPhase, own);
    EXPECT_EQ(probe->PostSwitches, 1);
}

using EventPopupItemListsTest = EngineTest;

TEST_F(EventPopupItemListsTest, OutroListsTakeConvertedCurrenciesAsCostsAndCataloguedGainsAsRewards) {
    // Cur_EvCoins01 is the one currency here with an exchange into Cur_Soft, which makes its loss
    // a cost. At the ratio of 0.5, 120 coins give the 60 soft currency listed below.
    test::LoadTables({
        {"KeyCatalogData", "ID,Database\nCurrencies,CurrencyDB"},
        {"CurrencyData", "ID\nCur_Soft\nCur_EvCoins01\nCur_EvGems01"},
        {"ExchangeItemData",
         "ID,InItemID,OutItemID,InToOutRatio,ExchangeItemKeyID,MaxInAmount\n"
         "Coins,Cur_EvCoins01,Cur_Soft,0.5,,"},
    });
    // Negative quantities were given up and positive ones gained. Costs come back with the sign
    // turned, so -120 coins are listed as 120.
    const Inventory rewards{{"Cur_EvCoins01", -120}, {"Cur_Soft", 60}, {"Missing", 5}, {"Cur_EvGems01", -3}};
    const auto ids = [](const EventPopupItemLists::ItemList& list) {
        std::vector<std::pair<std::string, int32_t>> out;
        // Items are reduced to their IDs so that the expected lists can be written as plain text.
        for (const auto& [item, quantity] : list) out.emplace_back(item->ID(), quantity);
        return out;
    };
    using Pairs = std::vector<std::pair<std::string, int32_t>>;
    // Gems have no soft-currency exchange; the missing item is in neither list.
    EXPECT_EQ(ids(EventPopupItemLists::GetCosts(rewards)), (Pairs{{"Cur_EvCoins01", 120}}));
    EXPECT_EQ(ids(EventPopupItemLists::GetRewards(rewards)), (Pairs{{"Cur_Soft", 60}}));
}

} // namespace
