/*
 * Checks how a dispenser's summary becomes a list of display tiles, how the gear widget draws a
 * tile and how faulty display rows are reported. Load puts the given display rows in place
 * together with fixed item tables, Display builds the tiles of one dispenser from the tables in
 * force, and Tiles reduces them to image and quantity for comparison. Tables must therefore be
 * loaded before Display is called. Faults are looked for both while tiles are built and in the
 * report of ValidateTables.
 */
#include "engine/base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_dispenser_display_data.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/keys/item_data.h"
#include "meta/gear/gear_data.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/item_test.h"
#include "support/ui.h"

namespace {

using testing::ElementsAre;

// The meaning of Variable01 and Variable02 depends on Type: an item ID or a data type for Item, a
// group and a flag to walk it backwards for Group, a row ID for Row, a rarity and a slot for Gear,
// and a rarity for GearKit.
const std::string DisplayColumns =
    "ID,GroupID,Type,Variable01,Variable02,RequiresUI,OverridePrimaryImage,"
    "OverrideQuantityMin,OverrideQuantityMax\n";

/// The starter relic's completion reward names this dispenser, so a table of dispensers must keep it.
const std::string RelicReward = "Relic_Orvane_Reward,Set,,TalentSetComplete,Set_OrvaneReward,,,";

class ItemDisplayTest : public EngineTest {
protected:
    // Only the display rows vary. Table T offers, in this order, a guaranteed 1 to 3 Cur_Soft,
    // then 5 Cur_Hard, 2 Material_Iron and 1 Key_Reshuffle; the expected tiles depend on that
    // order.
    static void Load(const std::string& displayRows) {
        test::LoadAccountTables({{"ItemDispenserDisplayData", DisplayColumns + displayRows},
                                 {"ItemSetData", test::SetColumns + R"(
                                     S1,S,Cur_Soft,2
                                     S2,S,Key_Reshuffle,1
                                     S3,S,Material_Iron,1
                                     S4,S,Cur_Soft,3)"},
                                 {"ItemTableData", test::LootColumns + R"(
                                     Gold,T,T,Item,Cur_Soft,,T,F,F,1,3,1
                                     Gems,T,T,Item,Cur_Hard,,F,T,F,5,5,1
                                     Iron,T,T,Item,Material_Iron,,F,T,F,2,2,1
                                     Key,T,T,Item,Key_Reshuffle,,F,T,F,1,1,1)"},
                                 {"ItemDispenserData", test::DispenserColumns + R"(
                                     One,Item,,Battle,Cur_Hard,7,,
                                     Set,Set,,Battle,S,,,
                                     Table,Table,,Battle,T,1,1,G
)" + RelicReward}});
    }

    static Ref<ItemDispenserDisplaySummary> Display(const char* dispenserID) {
        return ItemDispenserDB::Get(dispenserID)->GetSummary(false)->CreateDisplaySummary();
    }

    static std::vector<std::string> Tiles(const Ref<ItemDispenserDisplaySummary>& display) {
        std::vector<std::string> tiles;
        for (const auto& entry : display->GetEntries()) {
            // A range prints as "1 - 3", and one with equal ends as a single number.
            tiles.push_back(Concat(entry->VisData->PrimaryImageRaw(), " ", entry->Quantity.ToString()));
        }
        return tiles;
    }

    void SetUp() override {
        Load("");
        test::CreateAccount();
    }
};

TEST_F(ItemDisplayTest, AnItemHasOneTileAndASetSumsItsItemsWithoutPlainKeys) {
    EXPECT_THAT(Tiles(Display("One")), ElementsAre("Icon_Cur_Hard 7"));
    // Cur_Soft adds up to 2 + 3 = 5 in the place of its first row, and Key_Reshuffle gets no tile.
    EXPECT_THAT(Tiles(Display("Set")), ElementsAre("Icon_Cur_Soft 5", "Icon_Material_Iron 1"));
}

TEST_F(ItemDisplayTest, EachRowInTurnTakesTheFirstSourceLeftThatItAccepts) {
    // A takes the iron by its type and B takes Cur_Hard, whose 5 becomes 0: a zero overrides, a
    // blank cell does not. C finds that source used up and is passed over, as it does not require
    // UI. D takes the first source left, Cur_Soft, and raises only the maximum from 3 to 9. E is
    // left with the key, which has no tile.
    Load(R"(A,G,Item,,MaterialData,,,,
            B,G,Item,Cur_Hard,,,Star,0,0
            C,G,Item,Cur_Hard,,,,,
            D,G,Item,,,,,,9
            E,G,Item,,,,,,)");
    const auto display = Display("Table");
    EXPECT_THAT(Tiles(display), ElementsAre("Icon_Material_Iron 2", "Star 0", "Icon_Cur_Soft 1 - 9"));
    EXPECT_EQ(display->GetGuaranteedCount(), 1);
    // Tiles follow the order of the display rows, not of the sources, so the guaranteed currency
    // is first in the table but last here.
    EXPECT_EQ(display->GetGuaranteedEntries().front(), display->GetEntry(2));
    EXPECT_EQ(std::ranges::distance(display->GetNonGuaranteedEntries()), 2);

    Ref<ItemDispenserDisplaySummaryEntry> found;
    EXPECT_TRUE(display->TryGetEntryBySource(display->GetEntry(1)->Source, found));
    EXPECT_EQ(found, display->GetEntry(1));
}

TEST_F(ItemDisplayTest, GroupAndRowDressAnInnerTileAnew) {
    // Each Group row yields one tile. Forward begins with First and gets Cur_Soft. Backward begins
    // at the end with Last and gets Cur_Hard, which Last sets to 4 before Backward raises the
    // maximum to 6. Single uses Last again for the iron, keeps its 4 and replaces its image: the
    // outer row wins wherever its cell is filled.
    Load(R"(First,Inner,Item,,,,FirstLook,,
            Last,Inner,Item,,,,LastLook,4,4
            Forward,G,Group,Inner,F,,,,
            Backward,G,Group,Inner,T,,,,6
            Single,G,Row,Last,,,OwnLook,,)");
    const auto display = Display("Table");
    EXPECT_THAT(Tiles(display), ElementsAre("FirstLook 1 - 3", "LastLook 4 - 6", "OwnLook 4"));
    // A tile made through a group carries the chosen inner row as extra data, while one made
    // through a Row carries the item.
    EXPECT_EQ(Cast<ItemDispenserDisplayData>(display->GetEntry(1)->ExtraData)->ID(), "Last");
    EXPECT_EQ(Cast<ItemData>(display->GetEntry(2)->ExtraData)->ID(), "Material_Iron");
}

TEST_F(ItemDisplayTest, GearRowsTakeThePiecesOfTheirSlotAndRarityAndKitRowsTheKits) {
    test::LoadAccountTables(
        {{"ItemDispenserDisplayData", DisplayColumns + R"(
                                  UncommonRing,G,Gear,Uncommon,Ring,,,,
                                  AnyGear,G,Gear,,None,,,,
                                  CommonKit,G,GearKit,Common,,,,,
                                  AnyKit,G,GearKit,,,,,,)"},
         {"ItemTableData", test::LootColumns + R"(
                                  Blaster,T,T,Item,Wpn_Blaster_E,,F,T,F,1,1,1
                                  Band,T,T,Item,Rng_Band_U,,F,T,F,1,1,1
                                  Kit,T,T,Item,Kit_Uncommon,,F,T,F,1,1,1
                                  Kit2,T,T,Item,Kit_Common,,F,T,F,1,1,1)"},
         {"ItemDispenserData", test::DispenserColumns + "Table,Table,,Battle,T,1,1,G\n" + RelicReward}});
    test::StartContent();
    const auto display = Display("Table");
    // Each row takes the first source left that it accepts: the ring, the blaster for any gear, then the kits.
    EXPECT_THAT(Tiles(display),
                ElementsAre("Icon_Gear_Band 1", "Icon_Gear_Blaster 1", "Icon_Gear_Kit 1", "Icon_Gear_Kit 1"));
    const auto gearOf = [&](int index) { return Cast<GearDisplayExtraData>(display->GetEntry(index)->ExtraData); };
    ASSERT_TRUE(gearOf(0));
    EXPECT_EQ(gearOf(0)->Slot, GearSlot::Ring);
    ASSERT_TRUE(gearOf(0)->Rarity);
    EXPECT_EQ(gearOf(0)->Rarity->ID(), "Uncommon");
    // The extra data repeats what the row asked for, not what the piece is: the blaster that
    // AnyGear took still reports no slot and no rarity.
    EXPECT_EQ(gearOf(1)->Slot, GearSlot::None);
    EXPECT_FALSE(gearOf(1)->Rarity);
    // Both kits share an icon, so the extra data tells them apart. CommonKit passed over
    // Kit_Uncommon, which comes first in the table, and left it to AnyKit, which names no rarity.
    ASSERT_TRUE(Cast<GearRarityData>(display->GetEntry(2)->ExtraData));
    EXPECT_EQ(Cast<GearRarityData>(display->GetEntry(2)->ExtraData)->ID(), "Common");
    EXPECT_FALSE(display->GetEntry(3)->ExtraData);

    EXPECT_THAT(test::ValidateTables({{"ItemDispenserDisplayData", DisplayColumns + "Bad,G,GearKit,Mythic,,,,,"}}),
                testing::HasSubstr("RarityData Mythic does not exist"));
}

TEST_F(ItemDisplayTest, AGearTileShowsItsSlotOrTheSignForAny) {
    test::StartContent();
    const auto canvas = test::CreateCanvas();
    const auto image = [&](const char* name) {
        const auto object = engine::SceneObject::Create(name, TypeOf<engine::RectTransform>());
        object->GetTransform()->SetParent(canvas, false);
        return object->AddComponent<engine::Image>();
    };
    const auto widget = image("Tile")->GetSceneObject()->AddComponent<GenericGearDisplayEntryWidget>();
    const auto any = image("Any");
    std::vector<Ref<engine::Image>> slots;
    // The position in the list is the slot's enum number, so the loop needs an image for each
    // value up to and including Amulet.
    for (int slot = 0; slot <= static_cast<int>(GearSlot::Amulet); ++slot) slots.push_back(image("Slot"));
    test::SetField(*widget, "m_AnyImage", any);
    test::SetField(*widget, "m_GearTypeImages", slots);
    // Joins the sign and the numbers of the active slot images into one text, so an image wrongly
    // left on shows up too: "3" means the Ring image alone.
    const auto shown = [&] {
        std::string text = any->GetSceneObject()->ActiveSelf() ? "any" : "";
        for (size_t slot = 0; slot < slots.size(); ++slot)
            if (slots[slot]->GetSceneObject()->ActiveSelf()) text += engine::ToString(static_cast<int>(slot));
        return text;
    };
    const auto tile = [](Ref<Object> extra) {
        return New<ItemDispenserDisplaySummaryEntry>(nullptr, GearDB::Get("Rng_Band_C"), MinMax(1), nullptr, extra);
    };

    widget->SetupWithNoClick(tile(New<GearDisplayExtraData>(GearSlot::Ring, nullptr)));
    EXPECT_EQ(shown(), "3");
    // The same widget is set up again after Ring, so the Ring image has to be switched off as well
    // as the sign switched on.
    widget->SetupWithNoClick(tile(New<GearDisplayExtraData>(GearSlot::None, nullptr)));
    EXPECT_EQ(shown(), "any");
    // Setup insists on GearDisplayExtraData: it throws without extra data and also for a bare
    // rarity, which is what a kit tile carries.
    EXPECT_THROW(widget->SetupWithNoClick(tile(nullptr)), std::exception);
    EXPECT_THROW(widget->SetupWithNoClick(tile(GearRarityDB::Get("Common"))), std::exception);
}

TEST_F(ItemDisplayTest, RolledLootShowsWhatWasWon) {
    // The row can require UI because Cur_Soft is guaranteed and so is part of each roll; a
    // weighted item might be missing from it.
    Load("A,G,Item,Cur_Soft,,T,,,");
    const auto rolled = ItemDispenserDB::Get("Table")->CreateResultInstance();
    const auto display = New<ItemDispenserDataResultInstanceSummary>(rolled)->CreateDisplaySummary();
    ASSERT_EQ(display->Count(), 1);
    // The amount won lies anywhere from 1 to 3, so the test checks that the range has closed
    // instead of naming a number.
    EXPECT_EQ(display->GetEntry(0)->Quantity.Min(), display->GetEntry(0)->Quantity.Max());
}

TEST_F(ItemDisplayTest, FaultyGroupsThrow) {
    // Cur_XP is not in table T, which is an error just because the row requires UI. The last two
    // cases lead back to their start, one directly and one by way of a second row.
    const std::pair<const char*, const char*> cases[] = {
        {"A,Other,Item,,,,,,", "No ItemTableDisplay Group: G"},
        {"A,G,Item,Cur_XP,,T,,,",
         "ItemDispenserDisplay A requires UI but a suitable entry couldn't be found in ItemTable: T"},
        {"A,G,Group,G,F,,,,", "contains itself"},
        {"A,G,Row,B,,,,,\nB,Other,Row,A,,,,,", "contains itself"},
    };
    for (const auto& [rows, error] : cases) {
        Load(rows);
        // Load takes these rows without complaint; the exception comes when the tiles are built.
        EXPECT_THAT([] { Display("Table"); }, test::ThrowsText(error));
    }
}

TEST_F(ItemDisplayTest, ATableDispenserMustNameADisplayGroup) {
    // No display rows are supplied, so the group that Variable04 names cannot be found, and the
    // report says so without a tile being built.
    const std::string report = test::ValidateTables({
        {"KeyCatalogData", "ID,Database\nKeys,KeyDB"},
        {"KeyData", "ID\nKey\nAccount_Level\nKey_HLogsForceOn\nKey_AccountBanned"},
        {"ItemTableData", test::LootColumns + "Row,T,T,Item,Key,,T,F,F,1,1,1"},
        {"ItemDispenserData", test::DispenserColumns + "Bad,Table,,Battle,T,1,1,Nope"},
    });
    EXPECT_THAT(report, testing::HasSubstr("Display Group ID (Variable04) Nope doesn't exist"));
}

TEST_F(ItemDisplayTest, EachKindOfBadRowIsReportedWithItsID) {
    // Key is a known key and KeyData a known type, so the rows that name them fail because neither
    // is an item, not because the name is unknown. The loop here runs from Bad through group H to
    // Back and again to Bad.
    const std::pair<const char*, const char*> cases[] = {
        {"Bad,G,Item,Key,KeyData,,,,", "Can't have both an Item ID and and Item Type"},
        {"Bad,G,Item,Key,,,,,", "Can't find ItemID: Key"},
        {"Bad,G,Item,,Nope,,,,", "Can't find Type named Nope"},
        {"Bad,G,Item,,KeyData,,,,", "ItemType KeyData does not derive from ItemData"},
        {"Bad,G,Group,,F,,,,", "This field cannot be left blank"},
        {"Bad,G,Group,Nope,F,,,,", "Can't find ItemDispenserData->GroupID Nope"},
        {"Bad,G,Group,H,F,,,,\nBack,H,Row,Bad,,,,,", "contains itself"},
        {"Bad,G,Row,Nope,,,,,", "Can't find ItemDispenserDisplayData.ID: 'Nope'"},
    };
    for (const auto& [rows, error] : cases) {
        const std::string report = test::ValidateTables({
            {"KeyCatalogData", "ID,Database\nKeys,KeyDB"},
            {"KeyData", "ID\nKey\nAccount_Level\nKey_HLogsForceOn\nKey_AccountBanned"},
            {"ItemDispenserDisplayData", DisplayColumns + rows},
        });
        // The row's ID and the error must stand on the same line of the report, so a message about
        // another row does not satisfy the check.
        const auto reportsRow = testing::AllOf(testing::HasSubstr("[Bad"), testing::HasSubstr(error));
        EXPECT_THAT(engine::Split(report, '\n'), testing::Contains(reportsRow));
    }
}

} // namespace
