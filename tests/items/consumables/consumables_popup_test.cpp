/*
 * Drives the popup in which a player picks consumables before a battle, from the list it builds to
 * the callback that starts the play. Each test opens it over the starter's menu scene with Open,
 * taps rows or buttons, lets the menus settle and reads the popup's state. Picks are kept by type,
 * one for each. Pressing play sends a dispenser request for each pick, and only when they are
 * confirmed does the popup close and hand its UUID to the caller. The same UUID ties together the
 * analytics events and store purchases.
 */
#include "items/consumables/consumables_popup.h"

#include "core/localization/loc_util.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/files.h"
#include "engine/text/language_source.h"
#include "engine/ui/graphics/text.h"
#include "items/consumables/consumables_list_item.h"
#include "items/consumables/consumables_store_popup.h"
#include "items/exchange/cost_button.h"
#include "run/chapters/chapter_data.h"
#include "support/account_test.h"
#include "support/analytics.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/pixels.h"
#include "support/test_store.h"
#include "support/ui.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

using engine::Json;
using testing::ElementsAre;

/// A third consumable of the whetstone's type, offered only in dungeons.
constexpr const char* CONSUMABLES =
    "ID,NameLoc,DescriptionLoc,PrimaryImage,Duration,AbilityID,StoreItem,ConsumableType,BattleType01,BattleType02\n"
    "Cons_Whetstone,Cons_Whetstone_Name,,Icon_Ability_Damage,1,Cons_Whetstone,,Weapon,Campaign,Dungeon\n"
    "Cons_Tonic,Cons_Tonic_Name,,Icon_Ability_Health,1,Cons_Tonic,,Potion,,\n"
    "Cons_Grindstone,Cons_Whetstone_Name,,Icon_Ability_Damage,1,Cons_Whetstone,Store_Grindstone,Weapon,,\n"
    "Cons_Deep,Cons_Tonic_Name,,Icon_Ability_Health,1,Cons_Tonic,,Deep,Dungeon,\n";

/// Keeps what the popup hands its caller.
struct Caller : virtual Object {
    void OnPlay(const std::string& uuid) { Plays.push_back(uuid); }
    std::vector<std::string> Plays;
};

// Passes over hidden nodes of the same name, so null means that nothing of that name is showing.
// The tests use it both to fetch an object and to ask whether it is there.
Ref<engine::SceneObject> FindShown(const Ref<engine::Component>& root, std::string_view name) {
    for (const auto& node : root->GetComponentsInChildren<engine::Transform>()) {
        if (node->Name() == name && node->GetSceneObject()->ActiveInHierarchy()) return node->GetSceneObject();
    }
    return nullptr;
}

class ConsumablesPopupTest : public AccountTest {
protected:
    /// Long enough for any press, open or close of the kit to end.
    static void SettleMenus() { StepFor(0.6f); }

    void SetUp() override {
        // The starter's dispensers, and a pack of two grindstones for 60 gems.
        const std::string dispensers = engine::ReadTextFile("assets/tables/Base/ItemData/ItemDispenserData.csv") +
                                       "\nShop_Grindstone,Item,Cost_Chest_Gems,StorePurchase,Cons_Grindstone,2\n";
        test::LoadAccountTables({{"ConsumableData", CONSUMABLES}, {"ItemDispenserData", dispensers}});
        // The counts differ on purpose: the list is sorted by them, so its order can be told as 3,
        // 2, 1.
        LogIn(test::MakeLogin({{"Cons_Whetstone", 1}, {"Cons_Tonic", 3}, {"Cons_Grindstone", 2}, {"Cur_Energy", 20}}));
        test::StartContent();
        test::StartAnalytics();
        engine::SceneObject::Create("TimeScale")->AddComponent<Core::TimeScaleManager>();
        // The tests compare texts as the player reads them, so the starter's texts have to be
        // loaded before any menu opens.
        LocUtil::UpdateSources(test::LoadStarterAsset<engine::LanguageSource>("Texts"));
        test::LoadStarterScene("Menus");
        Step();
    }

    // Opens the popup through the menu manager, as the first chapter's play button would need it,
    // and waits for it to be up. The result is null if the manager has no such menu.
    Ref<ConsumablesPopup> Open(BattleContext::BattleType type = BattleContext::BattleType::Campaign,
                               ConsumablesButtonPopupStyle style = ConsumablesButtonPopupStyle::Default) {
        MenuManager::Instance()->OpenMenu<ConsumablesPopup>(
            New<ConsumablesPopupData>(ChapterDataDB::GetAtIndex(0), style, Bind(m_Caller, &Caller::OnPlay), type));
        SettleMenus();
        Ref<ConsumablesPopup> popup;
        MenuManager::Instance()->TryGetMenu(popup);
        return popup;
    }
    static std::vector<std::string> Listed(const ConsumablesPopup& popup) {
        std::vector<std::string> ids;
        for (const auto& item : popup.ListItems()) ids.push_back(item->Data()->ID());
        return ids;
    }
    // Null when the list has no such row. The callers use the result without checking it, so they
    // must name a consumable that is listed.
    static Ref<ConsumablesListItem> Row(const ConsumablesPopup& popup, std::string_view id) {
        for (const auto& item : popup.ListItems()) {
            if (item->Data()->ID() == id) return item;
        }
        return nullptr;
    }
    static void TapRow(const ConsumablesPopup& popup, std::string_view id) {
        test::Tap(Row(popup, id)->GetSceneObject());
        SettleMenus();
    }
    static void TapPlay(const ConsumablesPopup& popup) {
        test::Tap(FindShown(popup.GetTransform(), "Play"));
        SettleMenus();
    }
    // Other commands may be sent in the same test, so only those that use a dispenser are read for
    // its ID.
    std::vector<std::string> SentDispensers() const {
        std::vector<std::string> ids;
        for (const auto& command : Commands()) {
            if (command.At("cmd").AsString() == "item.use_dispenser")
                ids.push_back(command.At("payload").At("dispenser_id").AsString());
        }
        return ids;
    }
    static bool TooltipShows(std::string_view text) {
        Ref<TooltipOverlayMenu> tooltip;
        // The manager may still know a tooltip that has been closed, so being found is not enough.
        if (!MenuManager::Instance()->TryGetMenu(tooltip) || !tooltip->IsOpen()) return false;
        for (const auto& shown : tooltip->GetComponentsInChildren<engine::Text>()) {
            if (shown->GetText() == text) return true;
        }
        return false;
    }
    // Closes it through the manager and not by a tap, because a tap that closes a tooltip also
    // reaches the row under it.
    static void CloseTooltip() {
        MenuManager::Instance()->CloseMenu<TooltipOverlayMenu>();
        SettleMenus();
    }

    Ref<Caller> m_Caller = New<Caller>();
};

TEST_F(ConsumablesPopupTest, ListsWhatTheBattleOffersMostHeldFirstWithItsCount) {
    const Ref<ConsumablesPopup> popup = Open();
    ASSERT_TRUE(popup);
    // The dungeon's own consumable is left out; the order is by count held.
    EXPECT_THAT(Listed(*popup), ElementsAre("Cons_Tonic", "Cons_Grindstone", "Cons_Whetstone"));
    const auto count = FindShown(Row(*popup, "Cons_Tonic")->GetTransform(), "Count");
    EXPECT_EQ(count->GetComponent<engine::Text>()->GetText(), "x3");
    EXPECT_EQ(FindShown(Row(*popup, "Cons_Tonic")->GetTransform(), "Detail")->GetComponent<engine::Text>()->GetText(),
              "Max health +60 for one run");
    // The default style shows only the first play button, with the chapter's cost.
    EXPECT_TRUE(FindShown(popup, "Default"));
    EXPECT_FALSE(FindShown(popup, "Green"));
    test::SaveScreenshot("consumables-popup");
    popup->CloseMenu();
    SettleMenus();

    const Ref<ConsumablesPopup> inDungeon =
        Open(BattleContext::BattleType::Dungeon, ConsumablesButtonPopupStyle::Green);
    // The one meant for dungeons joins the list although none is held, and its count of 0 puts it
    // last.
    EXPECT_THAT(Listed(*inDungeon), ElementsAre("Cons_Tonic", "Cons_Grindstone", "Cons_Whetstone", "Cons_Deep"));
    EXPECT_FALSE(FindShown(inDungeon, "Default"));
    EXPECT_TRUE(FindShown(inDungeon, "Green"));
    inDungeon->CloseMenu();
    SettleMenus();

    // Neither the whetstone, for campaigns and dungeons, nor the dungeon's own names this type.
    // The two without any battle type stay.
    EXPECT_THAT(Listed(*Open(BattleContext::BattleType::Event)), ElementsAre("Cons_Tonic", "Cons_Grindstone"));
}

TEST_F(ConsumablesPopupTest, TakesOneOfEachTypeAndWarnsOfASecond) {
    const Ref<ConsumablesPopup> popup = Open();
    TapRow(*popup, "Cons_Whetstone");
    // Shares the type Weapon with the whetstone, so the tap is refused with a tooltip and the
    // first pick stays.
    TapRow(*popup, "Cons_Grindstone");
    EXPECT_TRUE(TooltipShows("You have already picked one of this kind."));
    CloseTooltip();
    EXPECT_FALSE(Row(*popup, "Cons_Grindstone")->IsSelected());
    EXPECT_EQ(popup->SelectedConsumables().at("Weapon")->ID(), "Cons_Whetstone");

    // Deselecting the first frees its type for the second.
    TapRow(*popup, "Cons_Whetstone");
    TapRow(*popup, "Cons_Grindstone");
    TapRow(*popup, "Cons_Tonic");
    EXPECT_EQ(popup->SelectedConsumables().at("Weapon")->ID(), "Cons_Grindstone");
    // The grindstone and the tonic have different types, so both can be held in the choice at
    // once.
    EXPECT_EQ(popup->SelectedConsumables().size(), 2u);

    // A rebuild, as after a purchase, empties the choice.
    popup->OnRefresh();
    EXPECT_TRUE(popup->SelectedConsumables().empty());
    EXPECT_FALSE(Row(*popup, "Cons_Tonic")->IsSelected());
}

TEST_F(ConsumablesPopupTest, OneHeldByNobodyAndSoldNowhereSaysSo) {
    // Replaces the account from SetUp, leaving one tonic and nothing else.
    test::CreateAccount({{"Cons_Tonic", 1}});
    const Ref<ConsumablesPopup> popup = Open();
    ASSERT_FALSE(Row(*popup, "Cons_Whetstone")->IsAvailable());
    // The button to add more needs a store item in the consumable's row, and the whetstone has
    // none.
    EXPECT_FALSE(FindShown(Row(*popup, "Cons_Whetstone")->GetTransform(), "Add"));
    TapRow(*popup, "Cons_Whetstone");
    EXPECT_TRUE(TooltipShows("You have none of these, and none are for sale now."));
    EXPECT_TRUE(popup->SelectedConsumables().empty());
}

TEST_F(ConsumablesPopupTest, OneHeldByNobodyButSoldOpensItsStoreAndAPurchaseRebuildsTheList) {
    // The store has to be in place and stocked before the popup opens, because the rows show
    // whether something can be bought.
    const auto store = test::TestStore::Install();
    store->AddItem("Store_Grindstone", "Shop_Grindstone");
    test::CreateAccount({{"Cons_Tonic", 1}, {"Cons_Whetstone", 2}, {"Cur_Hard", 100}});
    const Ref<ConsumablesPopup> popup = Open();
    // Makes a choice first, so that the check for an empty one after the purchase means something.
    TapRow(*popup, "Cons_Whetstone");
    ASSERT_TRUE(FindShown(Row(*popup, "Cons_Grindstone")->GetTransform(), "Add"));
    EXPECT_FALSE(FindShown(Row(*popup, "Cons_Whetstone")->GetTransform(), "Add")) << "it names no store item";

    // The type Weapon is already taken by the whetstone, but a row with none held leads to the
    // store before that rule applies.
    TapRow(*popup, "Cons_Grindstone");
    Ref<ConsumablesStorePopup> shop;
    ASSERT_TRUE(MenuManager::Instance()->TryGetMenu(shop) && shop->IsOpen());
    test::SaveScreenshot("consumables-store");
    test::Tap(FindShown(shop, "Buy"));
    SettleMenus();
    ASSERT_EQ(store->Purchases.size(), 1u);
    EXPECT_EQ(store->Purchases[0].ItemID, "Store_Grindstone");
    // The purchase carries the popup's UUID, so that it can be traced back to the opening that led
    // to it.
    EXPECT_EQ(store->Purchases[0].Context->ContextUUID, popup->OpenedAnalyticsData().UUID);

    // The holdings after the sale are set by hand, with 100 - 60 = 40 gems, before success is
    // reported. The rebuild that follows reads what is held at that time.
    test::CreateAccount({{"Cons_Tonic", 1}, {"Cons_Whetstone", 2}, {"Cons_Grindstone", 1}, {"Cur_Hard", 40}});
    store->Purchases[0].OnSuccess(New<StorePurchaseResult>());
    SettleMenus();
    EXPECT_TRUE(shop->IsOpen()) << "the store popup stays until it is closed";
    // The rebuild dropped the whetstone picked earlier, though it is still held.
    EXPECT_TRUE(popup->SelectedConsumables().empty());
    EXPECT_TRUE(Row(*popup, "Cons_Grindstone")->IsAvailable());
}

TEST_F(ConsumablesPopupTest, PlayWithoutAChoiceStartsAtOnceWithTheOpenedUUID) {
    const Ref<ConsumablesPopup> popup = Open();
    const std::string uuid = popup->OpenedAnalyticsData().UUID;
    // The usual text form of a UUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(uuid.size(), 36u);
    TapPlay(*popup);
    EXPECT_THAT(m_Caller->Plays, ElementsAre(uuid));
    EXPECT_FALSE(popup->IsOpen());
    // With nothing picked there is nothing to switch on, so the play does not wait for the server.
    EXPECT_TRUE(SentDispensers().empty());
}

TEST_F(ConsumablesPopupTest, ADoublePlaySwitchesEachChoiceOnOnceAndPlaysAfterBoth) {
    const Ref<ConsumablesPopup> popup = Open();
    TapRow(*popup, "Cons_Whetstone");
    TapRow(*popup, "Cons_Tonic");
    // The server answers the requests in the order in which they were made.
    Answer(R"({"payload":{"rewards":{"items":{"Cons_Whetstone":-1,"Cons_Whetstone_Active":1}}}})");
    Answer(R"({"payload":{"rewards":{"items":{"Cons_Tonic":-1,"Cons_Tonic_Active":1}}}})");
    test::Tap(FindShown(popup, "Play"));
    // Follows with no frame between, before the first tap could have closed or locked anything on
    // screen.
    test::Tap(FindShown(popup, "Play"));
    SettleMenus();
    // The waits have an order: the press sends the requests, this lets the replies come in, and
    // the next wait lets the popup close.
    RpcTest::Settle();
    SettleMenus();
    EXPECT_THAT(SentDispensers(), ElementsAre("Cons_Whetstone_Dispenser", "Cons_Tonic_Dispenser"));
    EXPECT_THAT(m_Caller->Plays, ElementsAre(popup->OpenedAnalyticsData().UUID));
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cons_Whetstone_Active"), 1);
    // One of three tonics was spent; a doubled request would have left one.
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cons_Tonic"), 2);
}

TEST_F(ConsumablesPopupTest, AFailedSwitchLeavesThePopupOpenWithItsChoice) {
    const Ref<ConsumablesPopup> popup = Open();
    TapRow(*popup, "Cons_Tonic");
    // The only reply is an error, so the tonic is never confirmed and the callback must not run.
    Answer(R"({"error":"no","error_code":7})");
    TapPlay(*popup);
    RpcTest::Settle();
    // The transport tells of the failure over the popup, which stays open under it; the notice may come a few frames
    // after the reply.
    EXPECT_TRUE(StepUntil([&] { return popup->MenuState() == GameMenu::State::Defocused; }));
    // The failure is expected here, so its errors are taken out of the log.
    TakeErrors();
    EXPECT_TRUE(m_Caller->Plays.empty());
    EXPECT_TRUE(Row(*popup, "Cons_Tonic")->IsSelected());
}

TEST_F(ConsumablesPopupTest, ReportsWhatWasHeldAndWhatWasChosen) {
    const Ref<ConsumablesPopup> popup = Open();
    // The record follows the order of the table and not of the list, and it names the dungeon's
    // consumable with 0 although this battle does not offer it.
    const std::string opened = R"({"data":[{"id":"Cons_Whetstone","co":1},{"id":"Cons_Tonic","co":3},)"
                               R"({"id":"Cons_Grindstone","co":2},{"id":"Cons_Deep","co":0}]})";
    EXPECT_EQ(popup->OpenedAnalyticsData().InventoryDataAsString, opened);
    EXPECT_EQ(popup->OpenedAnalyticsData().Trigger, ChapterDataDB::GetAtIndex(0)->ID());
    TapRow(*popup, "Cons_Grindstone");
    // Closed without playing, by a tap on the shade.
    popup->BackgroundClick();
    SettleMenus();
    EXPECT_FALSE(popup->IsOpen());
    // The closing record repeats the counts and adds "se", which is 1 for a picked consumable.
    // Leaving without playing still reports the pick.
    EXPECT_EQ(popup->ClosedAnalyticsData().InventoryData.ToJson(),
              R"({"data":[{"id":"Cons_Whetstone","co":1,"se":0},{"id":"Cons_Tonic","co":3,"se":0},)"
              R"({"id":"Cons_Grindstone","co":2,"se":1},{"id":"Cons_Deep","co":0,"se":0}]})");

    const auto displayed = test::SentEvents("consumables_displayed");
    ASSERT_EQ(displayed.size(), 1u);
    EXPECT_EQ(displayed[0].At("s__cons_uuid").AsString(), popup->OpenedAnalyticsData().UUID);
    // Open passes no context of its own, and the event then says "na" instead of leaving the field
    // out.
    EXPECT_EQ(displayed[0].At("s__context_uuid").AsString(), "na");
    EXPECT_EQ(displayed[0].At("s__inv_consumables").AsString(), opened);
    const auto closed = test::SentEvents("consumables_closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].At("s__cons_decision").AsString(), popup->ClosedAnalyticsData().InventoryData.ToJson());
}

TEST(ConsumablesAnalyticsTest, ARecordTooLongToSendBecomesTheOverLimitText) {
    const std::string fits(4096, 'a');
    // 4096 characters still go through unchanged; the limit itself is allowed.
    EXPECT_EQ(ConsumablesPopup::CapForAnalytics(fits), fits);
    // One more character and the whole record is replaced. Cutting it off would leave broken JSON,
    // while this text can still be parsed.
    EXPECT_EQ(ConsumablesPopup::CapForAnalytics(fits + "a"), R"({"data":[{"exceeded_4096_chars":"TRUE"}]})");
}

} // namespace
