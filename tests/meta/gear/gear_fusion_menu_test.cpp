/*
 * Drives the fusion menu by calling its click handlers directly and reads the outcome back from
 * the widgets: which grid items are shown, what the ingredient slots hold, the kit counts and
 * whether fusing is possible. The account is made before the content starts and the menu is opened
 * last, so each menu test begins with no base chosen. Clicks build on one another, so the order of
 * the steps inside a test matters. A separate small fixture checks the texture size of the model
 * viewer without any menu.
 */
#include "meta/gear/ui/gear_fusion_menu.h"

#include <gmock/gmock.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "fx/filters/graphic_filter.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_instance.h"
#include "meta/gear/ui/gear_fusion_widgets.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/engine_test.h"
#include "support/menu_test.h"
#include "support/tables.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

using testing::ElementsAre;

/// The fusion menu of the starter content over an account of three common pistols, a legendary blaster, a satchel
/// and one common kit. Pistols fuse by three, and take at most one kit.
class GearFusionMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::LoadAccountTables();
        test::CreateAccount({{"Wpn_Pistol_Default", 3}, {"Wpn_Blaster_L", 1}, {"Bpk_Satchel_C", 1}, {"Kit_Common", 1}});
        test::StartContent();
        // The menu is opened only after the graphic filters report that they are loaded. A fatal
        // failure here ends SetUp, and GoogleTest then skips the test body, so m_Menu is not used
        // while unset.
        ASSERT_TRUE(StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); }));
        AddMenus(R"(/GearFusionMenu: { template: "GearFusionMenu" })");
        Menus()->OpenMenu<GearFusionMenu>();
        Settle();
        m_Menu = Menu<GearFusionMenu>();
    }

    // Keeps the order of the menu's own list and drops inactive widgets. The result is a snapshot:
    // its entries still point at the same widgets after later clicks, but a change of filter needs
    // a new call.
    std::vector<Ref<GearFusionGearInventoryWidget>> Grid() const {
        std::vector<Ref<GearFusionGearInventoryWidget>> shown;
        for (const auto& item : m_Menu->GearInventoryWidgets()) {
            if (item->GetSceneObject()->ActiveSelf()) shown.push_back(item);
        }
        return shown;
    }
    /// For each ingredient slot: "-" hidden, "empty", "gear" or "kit".
    std::vector<std::string> Slots() const {
        std::vector<std::string> slots;
        for (const auto& slot : m_Menu->IngredientWidgets()) {
            // The hidden check comes first, so a slot that is switched off reads "-" whatever it
            // still holds.
            slots.push_back(!slot->GetSceneObject()->ActiveSelf() ? "-"
                            : slot->GearIngredient()              ? "gear"
                            : slot->KitIngredient()               ? "kit"
                                                                  : "empty");
        }
        return slots;
    }
    // Gives null when no widget carries the common kit; the tests use the result without checking
    // it, so the kit row must be in the tables.
    Ref<GearFusionGearMaterialWidget> CommonKits() const {
        for (const auto& kit : m_Menu->MaterialInventoryWidgets()) {
            if (kit->GearKitData()->ID() == "Kit_Common") return kit;
        }
        return nullptr;
    }
    // Reads the free count as it is displayed, in the child named "Level": "x1" for one kit left,
    // "x0" for none.
    static std::string QuantityOf(const Ref<GearFusionGearMaterialWidget>& kit) {
        return FindShown(kit, "Level")->GetComponent<engine::Text>()->GetText();
    }
    bool FuseActive() const { return m_Menu->CanFuse(); }

    Ref<GearFusionMenu> m_Menu;
};

TEST_F(GearFusionMenuTest, ABaseOpensItsSlotsWhichCopiesOrAKitFillAndEmptyAgain) {
    ASSERT_TRUE(m_Menu && m_Menu->IsOpen());
    // Taken once and used by index for the whole test: the three entries are the account's three
    // pistols.
    const auto grid = Grid();
    ASSERT_EQ(grid.size(), 3u) << "the weapons that have a next rarity: the legendary blaster is not listed";
    EXPECT_THAT(Slots(), ElementsAre("empty", "empty", "-")) << "two empty slots before a base is chosen";
    ASSERT_EQ(m_Menu->MaterialInventoryWidgets().size(), 4u) << "one kit item for each kit row, common to epic";

    // With no base chosen, a click makes the piece the base. The base is itself one of the three
    // pieces, so 3 - 1 = 2 slots stay open and the third stays hidden.
    m_Menu->OnGearInventoryWidgetClicked(grid[0]);
    EXPECT_EQ(m_Menu->MainWidget()->GearInstance(), grid[0]->Gear());
    EXPECT_THAT(Slots(), ElementsAre("empty", "empty", "-")) << "a cost of 3 opens two slots";
    EXPECT_TRUE(grid[0]->Selected());
    EXPECT_TRUE(CommonKits()->Available()) << "pistols take common kits";
    EXPECT_FALSE(FuseActive());

    // With a base set, the same handler adds copies as ingredients. The base and two copies make
    // the three pieces, so fusing becomes possible only after the second click.
    m_Menu->OnGearInventoryWidgetClicked(grid[1]);
    m_Menu->OnGearInventoryWidgetClicked(grid[2]);
    EXPECT_THAT(Slots(), ElementsAre("gear", "gear", "-"));
    EXPECT_TRUE(FuseActive());
    EXPECT_TRUE(m_Menu->PreviewWidget()->GetSceneObject()->ActiveSelf()) << "the preview shows what the fusion makes";
    Settle();
    Screenshot("gear-fusion");

    // Full: a kit does not fit, and says why.
    m_Menu->OnMaterialInventoryWidgetClicked(CommonKits());
    EXPECT_THAT(Slots(), ElementsAre("gear", "gear", "-"));
    // A refused kit must not be spent: the count stays at one.
    EXPECT_EQ(QuantityOf(CommonKits()), "x1");
    Settle();
    EXPECT_TRUE(Menus()->IsMenuOpen<TooltipOverlayMenu>());
    StepFor(3);

    // A copy taken out leaves its slot empty and shown, and a kit takes it; the kit comes back from its slot.
    m_Menu->OnGearInventoryWidgetClicked(grid[1]);
    EXPECT_FALSE(grid[1]->Selected());
    // The slots do not close up: the second copy stays in slot 1, which leaves slot 0 as the gap
    // that the kit fills next.
    EXPECT_THAT(Slots(), ElementsAre("empty", "gear", "-"));
    EXPECT_FALSE(FuseActive());
    m_Menu->OnMaterialInventoryWidgetClicked(CommonKits());
    EXPECT_THAT(Slots(), ElementsAre("kit", "gear", "-"));
    EXPECT_EQ(QuantityOf(CommonKits()), "x0");
    EXPECT_TRUE(FuseActive()) << "a kit of the base's rarity counts where the row allows kits";
    // The kit is returned by a click on the slot it lies in, not on the kit list. Slot 0 holds it
    // at this point.
    m_Menu->OnIngredientWidgetClicked(m_Menu->IngredientWidgets()[0]->Gear());
    EXPECT_THAT(Slots(), ElementsAre("empty", "gear", "-"));
    EXPECT_EQ(QuantityOf(CommonKits()), "x1") << "the kit's free count rises again";

    // The selected base resets everything.
    m_Menu->OnGearInventoryWidgetClicked(grid[0]);
    EXPECT_FALSE(m_Menu->MainWidget()->Gear());
    EXPECT_THAT(Slots(), ElementsAre("empty", "empty", "-"));
    // The copy grid[2] was still an ingredient before the base was clicked, so this also proves
    // that ingredients lose their selection along with the base.
    for (const auto& item : grid) EXPECT_FALSE(item->Selected());
    TakeWarnings();
}

TEST_F(GearFusionMenuTest, ACopyOfAnotherRowIsUnavailableAndAFullFusionTakesNoMoreCopies) {
    // None stands for no slot filter: the three pistols and the satchel make four items.
    m_Menu->OnSlotWidgetClicked(GearSlot::None);
    const auto grid = Grid();
    ASSERT_EQ(grid.size(), 4u) << "every kind, but still not the legendary blaster";
    // With every kind shown, pieces that copies alone can fuse come first, then by the order of the slot filters.
    EXPECT_EQ(grid[0]->Gear()->DataID(), "Wpn_Pistol_Default");
    EXPECT_EQ(grid[3]->Gear()->DataID(), "Bpk_Satchel_C");

    m_Menu->OnGearInventoryWidgetClicked(grid[0]);
    EXPECT_FALSE(grid[3]->Available()) << "a satchel cannot join a pistol";
    // The click is sent although the item is unavailable, so the handler itself has to refuse it.
    // The slots staying empty shows that it does.
    m_Menu->OnGearInventoryWidgetClicked(grid[3]);
    EXPECT_THAT(Slots(), ElementsAre("empty", "empty", "-"));
    m_Menu->OnGearInventoryWidgetClicked(grid[1]);
    m_Menu->OnGearInventoryWidgetClicked(grid[2]);
    // Must hold before the filter changes, so that the switch below is tested on a complete fusion
    // and not on an empty menu.
    ASSERT_TRUE(FuseActive());
    m_Menu->OnSlotWidgetClicked(GearSlot::Backpack);
    EXPECT_FALSE(m_Menu->MainWidget()->Gear()) << "another kind starts over";
    // Only the satchel is a backpack, so the grid has to be read again here; the old snapshot
    // still lists four items.
    EXPECT_EQ(Grid().size(), 1u);
    TakeWarnings();
}

class FusionModelViewerContextTest : public EngineTest {};

// The size is cut, not rounded: a width of 512.7 gives 512, where rounding would give 513.
TEST_F(FusionModelViewerContextTest, TheTextureIsTheImagesSizeCutToWholeUnits) {
    const auto image =
        test::BuildObject("{ rect: { size: [512.7, 300.2] }, RawImage: {} }")->GetComponent<engine::RawImage>();
    const auto context = New<GearFusionMenu::FusionModelViewerContext>(image);
    EXPECT_EQ(context->RenderTextureWidth(), 512);
    EXPECT_EQ(context->RenderTextureHeight(), 300);
    EXPECT_FALSE(context->ForceReload());
    EXPECT_TRUE(context->AllowRawImageControl());
}

} // namespace
