/*
 * Checks the readouts that the battle HUD places when zones start, and the simple item readout on
 * its own. A zone start message carries zone settings, the widget looks up a template for each
 * zone's readout settings, and the placed copies pile up under one parent until the HUD closes.
 * Loot and inventory messages then refresh the texts. The tests send these messages themselves and
 * read the result from the scene.
 */
#include "run/ui/readouts/battle_readout_widget.h"

#include "account/account_message.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_source_data.h"
#include "rooms/zones/zone_settings.h"
#include "run/loot/loot_controller.h"
#include "run/loot/loot_manager.h"
#include "run/ui/battle_hud_menu.h"
#include "run/ui/readouts/battle_readout_settings.h"
#include "run/ui/readouts/simple_readout_item.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"

using testing::HasSubstr;

namespace {

class BattleReadoutWidgetTest : public MenuTest {
protected:
    void SetUp() override {
        // The 40 coins tell the two sources apart: a readout in the battle starts at 0 because it
        // counts the run's gains, while a simple readout shows the 40 of the account.
        test::CreateAccount({{"Cur_Soft", 40}});
        test::StartContent();
        MenuTest::SetUp();
        AddMenus(R"(/Hud: { template: "BattleHUDMenu" })");
        m_Hud = Menus()->OpenMenu<BattleHUDMenu>();
        Settle();
    }
    static Ref<ZoneSettings> Zone(std::string_view readout) {
        return Cast<ZoneSettings>(
            test::BuildAsset(Concat("{ ZoneSettings: { BattleReadoutSettings: ", readout, " } }")));
    }
    // Counts child objects, whatever their content, so a readout whose setup failed is counted as
    // well.
    int Placed() const { return m_Hud->ReadoutWidget()->ActiveReadouts()->GetTransform()->ChildCount(); }
    static void Start(std::vector<Ref<ZoneSettings>> zones) {
        BattleMessage::Route(BattleMessage::Type::OnWaveZoneStart,
                             BattleMessage::StartZoneData{.ZoneSettingTypes = zones});
    }
    // An Add transaction built in memory. Routing it as a message does not put its items into the
    // account, which the last test relies on.
    static Ref<InventoryTransaction> Loot(Inventory delta) {
        return New<InventoryTransaction>(InventoryTransaction::DeltaType::Add,
                                         ItemSourceDB::Get(ItemSourceData::RoomEndXPName), delta);
    }

    Ref<BattleHUDMenu> m_Hud;
};

TEST_F(BattleReadoutWidgetTest, EachZoneOfAShownKindPlacesAReadoutUntilTheHudCloses) {
    // Equal settings are of one class and one name, though they are two objects.
    const auto copy =
        test::BuildAsset(R"({ SOBattleReadoutCurrency: { Value: "Cur_Soft" } })", "BattleReadout_SoftCurrency");
    // The zone is first built without a readout and the settings are then put into its field,
    // because the copy is an object made here and the layout text names its readout by asset name.
    const auto copyZone = Zone("null");
    test::SetField(*copyZone, "m_BattleReadoutSettings", Cast<SOBattleReadoutSettings>(copy));
    // The same class and value as the coin readout under another name, which shows that the name
    // takes part in the template lookup.
    const auto unknown = test::BuildAsset(R"({ SOBattleReadoutCurrency: { Value: "Cur_Soft" } })", "Unlisted");
    const auto unknownZone = Zone("null");
    test::SetField(*unknownZone, "m_BattleReadoutSettings", Cast<SOBattleReadoutSettings>(unknown));

    // Four zones give two readouts: the coin asset and its equal copy each place one, the zone
    // with null and the unlisted name place none.
    Start({Zone(R"("BattleReadout_SoftCurrency")"), copyZone, Zone("null"), unknownZone});
    EXPECT_EQ(Placed(), 2) << "no readout for a zone without one, nor for a kind without a template";
    Start({Zone(R"("BattleReadout_SoftCurrency")")});
    EXPECT_EQ(Placed(), 3) << "the readouts add up over the waves";
    const auto first = m_Hud->ReadoutWidget()->ActiveReadouts()->GetTransform()->GetChild(0)->GetSceneObject();
    EXPECT_EQ(first->GetComponentInChildren<engine::Text>()->GetText(), "0") << "nothing gained in the run yet";

    // The loot goes to the run's loot controller and not to the account. The message that follows
    // carries an empty list, so the 7 must come from the controller and cannot be read off the
    // message.
    Director::GetOrCreate<LootManager>()->Controller()->AddLootForUnit(0, Loot({{"Cur_Soft", 7}}));
    BattleMessage::Route(BattleMessage::Type::LootUpdated,
                         New<BattleMessage::LootUpdatedData>(std::vector<Ref<InventoryTransaction>>{}));
    Settle();
    EXPECT_EQ(first->GetComponentInChildren<engine::Text>()->GetText(), "7") << "what is pending counts too";
    Screenshot("battle-readouts");

    Menus()->CloseMenu<BattleHUDMenu>();
    Settle();
    // Closing the HUD clears all three readouts, so the next opening starts from an empty parent.
    EXPECT_EQ(Placed(), 0);
}

TEST_F(BattleReadoutWidgetTest, AnEventPointsReadoutOutsideAZoneControlEventIsAnErrorAndTheOthersArePlaced) {
    const auto points = test::BuildAsset("{ SOBattleReadoutEventPoints: {} }", "BattleReadout_Points");
    Ref<engine::SceneObject> example;
    // The HUD's own table has no template for event points; one is lent from the coins' entry.
    ASSERT_EQ(Placed(), 0);
    // The table is taken by reference, so the entry set below changes the widget's own lookup. It
    // has to be there before the zones start, or the points readout would be passed over for want
    // of a template instead of failing in its setup.
    auto& table = test::GetField<ReadoutBattleDict>(*m_Hud->ReadoutWidget(), "m_ReadoutBattleDictionary");
    table.TryGet(test::LoadStarterAsset<SOBattleReadoutSettings>("BattleReadout_SoftCurrency"), example);
    table.Set(Cast<SOBattleReadoutSettings>(points), example);
    const auto pointsZone = Zone("null");
    test::SetField(*pointsZone, "m_BattleReadoutSettings", Cast<SOBattleReadoutSettings>(points));

    // The failing zone comes first on purpose: the second readout can be placed only if the loop
    // goes on after the error.
    Start({pointsZone, Zone(R"("BattleReadout_SoftCurrency")")});
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("The readout BattleReadout_Points of zone"));
    EXPECT_THAT(errors[0], HasSubstr("[SOBattleReadoutEventPoints] Event  does not have a ZoneControl"));
    EXPECT_EQ(Placed(), 2) << "the broken readout stays, empty; the next zone's is set up";
}

TEST_F(BattleReadoutWidgetTest, ASimpleReadoutFollowsTheAccountOnlyForDeltasOfItsItem) {
    const auto object = test::BuildObject(R"({ SimpleReadoutItem: { Quantity: "Count", Icon: "Icon" },
                                               /Count: { Text: {} }, /Icon: { Image: {} } })");
    const auto readout = object->GetComponent<SimpleReadoutItem>();
    readout->Setup(CurrencyDB::Get("Cur_Soft"));
    const auto text = object->GetComponentInChildren<engine::Text>();
    EXPECT_EQ(text->GetText(), "40");
    // The account stays at 40 throughout, so a refresh would not show in the number. The marker
    // text makes it visible: it survives when nothing is refreshed and is overwritten when
    // something is.
    text->SetText("stale");
    // The message does hold an entry for the item, with a delta of 0, next to a real change of
    // another currency. Neither may trigger a refresh.
    AccountMessage::Route(AccountMessage::Type::InventoryUpdated, Loot({{"Cur_Soft", 0}, {"Cur_Hard", 3}}));
    EXPECT_EQ(text->GetText(), "stale") << "a zero delta of the item does not refresh it";
    AccountMessage::Route(AccountMessage::Type::InventoryUpdated, Loot({{"Cur_Soft", 2}}));
    // The delta of 2 was announced but not booked, so a readout that added deltas would say 42.
    EXPECT_EQ(text->GetText(), "40") << "the account's count, not the delta";
}

} // namespace
