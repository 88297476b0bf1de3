/*
 * Exercises the widgets that show items, together with the filters, colours and sprites they draw
 * with. The fixture loads tables, account and content, waits for the graphic filters, and builds a
 * row on a canvas into which tests put starter widgets. Results are read back from the scene as
 * texts, colours and open menus, so a test has to let frames pass between a tap and its check. The
 * chest test with 300 pulls stands apart, as it compares the rewards given with the ranges listed
 * for the player.
 */
#include "content/bundles/content_abm.h"
#include "engine/gfx/material.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "fx/colors/color_director.h"
#include "fx/filters/graphic_filter.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_summary.h"
#include "items/display/item_data_list_item.h"
#include "items/display/item_dispenser_display_entry_widget.h"
#include "items/display/widget_item_reward.h"
#include "items/display/widget_item_stat.h"
#include "items/item_ranges.h"
#include "items/item_service.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/item_test.h"
#include "support/menu_test.h"
#include "support/ui.h"
#include "ui/tooltips/tooltip_button.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

using engine::Image;
using engine::SceneObject;
using engine::Text;
using testing::ElementsAre;
using When = UberButton::PressCallbackType;

// Both handlers raise one counter, so a test can tell how often a press arrived. It is an Object
// because Bind is given a reference to it.
struct Presses : virtual Object {
    void OnTile(const Ref<ItemDispenserDisplayEntryWidget>&) { ++Count; }
    void OnEntry(const Ref<ItemDataListItem>&) { ++Count; }

    int Count = 0;
};

class ItemWidgetsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::LoadAccountTables();
        test::CreateAccount();
        test::StartContent();
        // Filters load over several frames, and FilterColor as well as the tiles need them to be
        // there.
        ASSERT_TRUE(StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); }));
        m_Row = test::BuildObject(R"({ rect: { size: [1000, 200] }, HorizontalLayoutGroup: { Spacing: 16 },
                                       WidgetItemList: {} })",
                                  test::CreateCanvas());
    }

    // The new object becomes a child of m_Row, whose layout group places it beside the earlier
    // ones.
    template <class T>
    Ref<T> Add(std::string_view name) {
        return test::InstantiateStarter(name, m_Row->GetTransform())->GetComponent<T>();
    }
    template <class T>
    static Ref<T> Part(const Ref<engine::Component>& root, std::string_view name) {
        // There is no null check: the named part must exist and be shown, or the test crashes
        // here.
        return FindShown(root, name)->GetComponent<T>();
    }
    static Color FilterColor(std::string_view name) {
        // Applies the filter to a fresh image and reads the colour back, so that expectations
        // follow the content instead of repeating colour values.
        const auto image = test::BuildObject("{ Image: {} }")->GetComponent<Image>();
        GraphicFilter::Instance()->GetFilter(name)->TryApplyTo(image);
        return image->GetColor();
    }
    static Ref<ItemDispenserDisplaySummary> Chest() {
        return ItemDispenserDB::Get("Chest_Gems")->GetSummary(false)->CreateDisplaySummary();
    }
    static void LoadPalette() {
        const auto palette = ContentABM::Instance()->LoadBundleList({ColorDirector::ColorAssetBundleName});
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(StepUntil([&] { return palette->IsDone(); }));
    }
    static bool TooltipIsOpen() {
        Ref<TooltipOverlayMenu> menu;
        return Menus()->TryGetOpenMenu(menu);
    }

    Ref<SceneObject> m_Row;
};

TEST_F(ItemWidgetsTest, TheStarterChestShowsATileForEachSource) {
    const auto chest = Chest();
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> tiles;
    for (const auto& entry : chest->GetEntries()) {
        tiles.push_back(Add<ItemDispenserDisplayEntryWidget>("DispenserTile"));
        // Plain Setup gives a press its standard effect, the tooltip that is checked at the end.
        tiles.back()->Setup(entry, When::OnAnimStart);
    }
    Settle();
    // One tile for each item that the chest can give, as its info lists them: each ore has a row of its own.
    ASSERT_EQ(tiles.size(), 6u);
    // The text gives the lowest and the highest amount of the entry, not a single quantity.
    EXPECT_EQ(Part<Text>(tiles[0], "Quantity")->GetText(), "x300 - 500");
    EXPECT_EQ(Part<Text>(tiles[3], "Quantity")->GetText(), "x3 - 6");
    EXPECT_EQ(Part<Text>(tiles[4], "Quantity")->GetText(), "x1 - 3");
    EXPECT_TRUE(Part<Image>(tiles[0], "Icon")->GetSprite());
    // The frame takes the colour of the item's rarity, which a filter supplies.
    EXPECT_EQ(tiles[1]->GetComponent<Image>()->GetColor(), FilterColor("GF_RarityEpic"));

    test::Tap(tiles[1]);
    Settle();
    EXPECT_TRUE(TooltipIsOpen());
    Screenshot("item-tiles");
}

TEST_F(ItemWidgetsTest, TheStarterChestGivesNoMoreOfAnItemThanItsInfoLists) {
    // A row that could fill several slots or take the spare rolls gave three and more handfuls of ore where the card
    // and the info list one.
    ItemRanges listed;
    ItemDispenserDB::Get("Chest_Gems")->GetSummary(true)->FlattenItems(listed);
    const auto items = Director::GetOrCreate<ItemService>();
    // Rewards are drawn by chance, so a single pull could miss an excess; many pulls make it
    // likely to show.
    for (int pull = 0; pull < 300; ++pull) {
        // A new Inventory for every pull, so that amounts of different pulls cannot add up.
        Inventory rewards;
        items->UseDispenser(ItemDispenserDB::Get("Chest_Gems"), rewards);
        for (const auto& [id, count] : rewards) {
            ASSERT_TRUE(listed.contains(id)) << id;
            EXPECT_LE(count, listed.at(id).Max()) << id;
            // Checks only items that were given; one that is missing from a pull is not an error.
            EXPECT_GE(count, listed.at(id).Min()) << id;
        }
    }
}

TEST_F(ItemWidgetsTest, ANewSetUpReplacesWhatAPressOfATileDoes) {
    const auto entry = Chest()->GetEntry(0);
    const auto tile = Add<ItemDispenserDisplayEntryWidget>("DispenserTile");
    const auto presses = New<Presses>();
    // Settles before the tap so that the latest set-up has taken effect, and after it so that a
    // tooltip would have had time to open.
    const auto tap = [&] {
        Settle();
        test::Tap(tile);
        Settle();
    };
    tile->Setup(entry, When::OnAnimStart);
    // Called on a tile that already has a press action, to show that the earlier one does not
    // survive.
    tile->SetupWithNoClick(entry);
    tap();
    EXPECT_FALSE(tile->GetComponent<UberButton>()->Enabled());

    tile->SetupWithCustomOnClick(entry, Bind(presses, &Presses::OnTile), When::OnAnimStart);
    tap();
    // The press arrives although the button was disabled just before, so this set-up has to enable
    // it again. The closed tooltip shows that the action of the first Setup is gone.
    EXPECT_EQ(presses->Count, 1);
    EXPECT_FALSE(TooltipIsOpen());
}

TEST_F(ItemWidgetsTest, ListEntriesSortByKindAndReportTheirPress) {
    const auto presses = New<Presses>();
    std::vector<Ref<ItemDataListItem>> entries;
    // The expected order is the exact reverse of this one, so a comparison that did nothing would
    // fail.
    for (const char* id : {"Material_Iron", "Cur_Soft", "Material_Toon", "Cur_Talent"}) {
        Ref<ItemData> item;
        ASSERT_TRUE(KeyCatalog::TryGetFromCatalog(id, item));
        entries.push_back(Add<ItemDataListItem>("ItemListTile"));
        entries.back()->Setup(item, 5, Bind(presses, &Presses::OnEntry));
    }
    // Reorders only the vector; the tiles keep their places in the row.
    std::ranges::sort(entries, [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    std::vector<std::string> order;
    for (const auto& entry : entries) order.push_back(entry->GetItemData()->ID());
    EXPECT_THAT(order, ElementsAre("Cur_Talent", "Material_Toon", "Cur_Soft", "Material_Iron"));
    EXPECT_EQ(Part<Text>(entries[0], "Quantity")->GetText(), "x5");

    Settle();
    test::Tap(entries[0]);
    Settle();
    // All four tiles share the counter, so 1 also means that no other tile reported the tap.
    EXPECT_EQ(presses->Count, 1);
}

TEST_F(ItemWidgetsTest, AListShowsRewardsAndStatsUntilItIsCleanedUp) {
    const auto list = m_Row->GetComponent<WidgetItemList>();
    // The inactive example is used for two items. Their texts are found as shown, so the list must
    // give each item an active object of its own.
    const auto example = test::BuildObject(R"({ template: "RewardTile", active: false })");
    const auto gold = Cast<WidgetItemReward>(list->SetupListItem(example, New<WidgetItemRewardData>("Cur_Soft", 12)));
    const auto unknown = Cast<WidgetItemReward>(list->SetupListItem(example, New<WidgetItemRewardData>("Nope", 3)));
    EXPECT_THAT(TakeErrors(), ElementsAre("Can't find ItemData with ID Nope"));
    EXPECT_EQ(Part<Text>(gold, "Quantity")->GetText(), "x12");
    // An unknown ID still yields a widget, but it shows 0 and not the 3 asked for.
    EXPECT_EQ(Part<Text>(unknown, "Quantity")->GetText(), "x0");
    list->DeleteListItem(unknown);

    const RoutineHandle intro = gold->StartRoutine(gold->PlayAnimation(WidgetItemReward::AnimationType::Intro, 0.1f));
    list->ForceLayout();
    StepFor(0.2f);
    // The intro is still running after 0.2 seconds, so the tap has to wait for the Settle below.
    EXPECT_TRUE(intro.IsRunning());
    Settle();
    EXPECT_FALSE(intro.IsRunning());
    test::Tap(gold);
    Settle();
    EXPECT_TRUE(TooltipIsOpen());

    const auto stat = Cast<WidgetItemStat>(list->SetupListItem(test::LoadStarterAsset<SceneObject>("StatLine"),
                                                               New<WidgetItemStatData>("Speed", "1", "2")));
    EXPECT_TRUE(FindShown(stat, "Arrow"));
    // Setting up the same widget again with an empty last value has to hide the arrow that the
    // first set-up showed.
    stat->Setup(New<WidgetItemStatData>("Speed", "1", ""));
    EXPECT_FALSE(FindShown(stat, "Arrow"));

    // The reward and the stat line; the unknown reward was deleted above.
    EXPECT_EQ(list->Count(), 2);
    list->CleanUp();
    EXPECT_EQ(list->Count(), 0);
    // CleanUp empties the list at once, but the objects are gone only after a frame, when the
    // reference to the reward turns false.
    Step();
    EXPECT_FALSE(gold);
}

TEST_F(ItemWidgetsTest, ATooltipButtonMayNameAnItemInsteadOfATooltipRow) {
    const auto button = [](std::string_view id) {
        const auto object = test::BuildObject(
            Concat(R"({ template: "IconButton", TooltipUberButton: { Button: ".", TooltipDataID: ")", id, R"(" } })"),
            test::CreateCanvas());
        // Gives the new components a frame to start before the button is tapped.
        Step();
        return object->GetComponent<TooltipButtonBase>();
    };
    test::Tap(button("Cur_Soft"));
    Settle();
    ASSERT_TRUE(TooltipIsOpen());
    EXPECT_EQ(Part<Text>(Menu<TooltipOverlayMenu>(), "Title")->GetText(),
              KeyCatalog::GetFromCatalog<ItemData>("Cur_Soft")->LocalizedTitle());

    // An ID that is neither a tooltip row nor an item raises an exception instead of opening an
    // empty tooltip.
    EXPECT_THROW(button("Nope")->ShowToolTip(), engine::InvalidOperationException);
}

TEST_F(ItemWidgetsTest, AFilterIsAppliedOnceUnlessForcedAndGreyIsPerGraphic) {
    const auto filters = GraphicFilter::Instance();
    const auto image = Add<Image>("ItemTileFrame");
    const auto controller = image->GetComponent<UIGraphicFilterController>();
    controller->ChangeFilter(filters->RedCardFilter());
    // Black marks the image: the second ChangeFilter names the filter already in place and must
    // leave the mark, while ForceFilter paints over it.
    image->SetColor(Color::Black);
    controller->ChangeFilter(filters->RedCardFilter());
    EXPECT_EQ(image->GetColor(), Color::Black);
    controller->ForceFilter(filters->RedCardFilter());
    EXPECT_EQ(image->GetColor(), FilterColor(GraphicFilter::CARD_RED));
    EXPECT_TRUE(filters->TryRemoveFrom(image));
    // The first call has removed the filter, so there is nothing left to remove.
    EXPECT_FALSE(filters->TryRemoveFrom(image));
    EXPECT_THAT([&] { filters->GetFilter("Nope"); }, test::ThrowsText("GraphicFilter with name Nope does not exist"));
    // A filter for text colour does not fit an Image, and reports that with false instead of an
    // exception.
    EXPECT_FALSE(Cast<SOGraphicFilter>(test::BuildAsset("{ SOGraphicFilterTextColor: {} }"))->TryApplyTo(image));

    const auto other = Add<Image>("ItemTileFrame");
    filters->ApplyGreyscale(image);
    filters->ApplyGreyscale(other);
    filters->RemoveGreyscale(image);
    // Both images come from the same asset and were both grey. Different values now show that they
    // do not share one material, or clearing one would clear the other.
    EXPECT_EQ(image->GetMaterial()->GetFloat("_Desaturate"), 0);
    EXPECT_EQ(other->GetMaterial()->GetFloat("_Desaturate"), 1);
}

TEST_F(ItemWidgetsTest, AResourceSpriteIsHeldOnlyWhileItShows) {
    const auto object = test::BuildObject(R"({ Image: {}, ResourcesSpriteBehaviour: { ResourcePath: "kit_card" } })");
    const auto image = object->GetComponent<Image>();
    // Switching the object off drops the sprite, and switching it on loads it again from the path.
    object->SetActive(false);
    EXPECT_FALSE(image->GetSprite());
    object->SetActive(true);
    EXPECT_TRUE(image->GetSprite());

    test::BuildObject(R"({ Image: {}, ResourcesSpriteBehaviour: { ResourcePath: "Nope" } })");
    // A wrong path is logged as an error and does not stop the object from being built.
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("No sprite at path Nope")));
}

TEST_F(ItemWidgetsTest, FiltersAndColoursComeBackAfterAHotfix) {
    // The colour is taken before the content is started anew, because afterwards it could no
    // longer be told whether it had changed.
    const Color before = FilterColor(GraphicFilter::CARD_RED);
    LoadPalette();
    const auto palette = Director::GetOrCreate<ColorDirector>();

    test::StartContent();
    // Starting the content again does not bring the filters back by itself here; their loading is
    // started and waited for before the colour is compared.
    GraphicFilter::Instance()->StartLoading(GameState::Login, nullptr);
    ASSERT_TRUE(StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); }));
    EXPECT_EQ(FilterColor(GraphicFilter::CARD_RED), before);
    LoadPalette();
    Ref<SOColorValue> value;
    // The director was fetched before the restart and is asked again after the bundle is reloaded,
    // so it has to find the new values without being created anew.
    EXPECT_TRUE(palette->TryGetValue("Color_Gain", value));
    EXPECT_TRUE(value);
}

} // namespace
