/*
 * Drives the outfit menu as a player would, built from its content templates over a small test
 * account. SetUp prepares tables, account, content and menus in that order and leaves the opened
 * menu in m_Menu. The tests then tap objects by name, let the menus settle, and read the shown
 * texts, the open menus or the account behind them. Two helpers compare screen rectangles for the
 * layout test of the upgrade popup.
 */
#include "meta/outfits/ui/outfit_menu.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "fx/filters/graphic_filter.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "meta/outfits/account_outfits.h"
#include "meta/outfits/outfit_data.h"
#include "meta/outfits/ui/outfit_perk_views.h"
#include "meta/outfits/ui/outfit_upgrade_popup.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/tables.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

namespace {

/// The outfit menu of the starter content over an account that wears the coat; the leathers are locked and their
/// unlock is out of reach.
class OutfitMenuTest : public MenuTest {
protected:
    // The asserts matter here: a fatal failure in SetUp keeps the test body from running, so the
    // tests may use m_Menu without checking it. The account must exist before the menu opens,
    // since the worn outfit is handed to it.
    void SetUp() override {
        MenuTest::SetUp();
        test::LoadAccountTables();
        // Ten coins and no shards, too little for the ranger's unlock, which the tests of refused
        // taps rely on.
        test::CreateAccount({{"Fit_Default", 1}, {"Fit_Default_rankKey", 1}, {"Cur_Soft", 10}});
        test::StartContent();
        ASSERT_TRUE(StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); }));
        AddMenus(R"(/OutfitMenu: { template: "OutfitMenu" }, /OutfitUpgradePopup: { template: "OutfitUpgradePopup" },
            /OutfitPerksPopup: { template: "OutfitPerksPopup" })");
        Menus()->OpenMenu<OutfitMenu>(QuorAccount::Outfits()->Equipped());
        Settle();
        m_Menu = Menu<OutfitMenu>();
        ASSERT_TRUE(m_Menu && m_Menu->IsOpen());
    }
    // The object is used unchecked, so a name must be on show when this is called.
    std::string Name() const { return FindShown(m_Menu, "Name")->GetComponent<engine::Text>()->GetText(); }

    Ref<OutfitMenu> m_Menu;
};

TEST_F(OutfitMenuTest, StepsWrapAroundTheTableAndALockedOutfitShowsAsLocked) {
    EXPECT_EQ(Name(), "Wayfarer Coat");
    TapAndSettle(m_Menu, "Next");
    EXPECT_EQ(Name(), "Ranger Leathers");
    EXPECT_TRUE(FindShown(m_Menu, "Locked"));
    // The tap must leave the account as it was and answer with a tooltip, hence the check of the
    // worn outfit below.
    TapAndSettle(m_Menu, "Equip");
    EXPECT_TRUE(Menus()->IsMenuOpen(TypeOf<TooltipOverlayMenu>())) << "a locked outfit cannot be worn";
    EXPECT_EQ(QuorAccount::Outfits()->Equipped()->Data()->ID(), "Fit_Default");
    Menus()->CloseMenu(TypeOf<TooltipOverlayMenu>());
    Settle();
    // The table has two outfits, so this step goes past its end and back to the first.
    TapAndSettle(m_Menu, "Next");
    EXPECT_EQ(Name(), "Wayfarer Coat");
    // From the first outfit backwards, which wraps to the last.
    TapAndSettle(m_Menu, "Previous");
    EXPECT_EQ(Name(), "Ranger Leathers");
}

/// The screen rectangle of a UI object: its lower left and upper right corners.
std::pair<Vector2, Vector2> ScreenRect(const engine::SceneObject& object) {
    const auto corners = object.GetComponent<engine::RectTransform>()->WorldCorners();
    // Both bounds start from a real corner, not from zero, which would stretch a rectangle lying
    // wholly to one side of the origin. Taking the minimum and maximum over the corners makes
    // their order irrelevant.
    Vector2 low(corners[0]);
    Vector2 high(corners[0]);
    for (const Vector3& corner : corners) {
        low = glm::min(low, Vector2(corner));
        high = glm::max(high, Vector2(corner));
    }
    return {low, high};
}

bool Overlap(const std::pair<Vector2, Vector2>& a, const std::pair<Vector2, Vector2>& b) {
    // Strict comparisons, so rectangles that merely touch do not overlap: spans of 0 to 10 and 10
    // to 20 fail at 10 < 10.
    return a.first.x < b.second.x && b.first.x < a.second.x && a.first.y < b.second.y && b.first.y < a.second.y;
}

TEST_F(OutfitMenuTest, AStepsGainsStandClearOfTheOutfitsNameAndItsStatLines) {
    // A gain appears at one of its page's burst points, chosen by its stat or at random; wherever it lands, neither
    // the name nor a stat line may lie under it, and health's and damage's stand over their own lines.
    TapAndSettle(m_Menu, "RankUp");
    const Ref<OutfitUpgradePopup> popup = Menu<OutfitUpgradePopup>();
    ASSERT_TRUE(popup && popup->IsOpen());
    const Ref<engine::Transform> pages = popup->GetTransform()->FindDescendant("Pages");
    ASSERT_TRUE(pages);
    // Both pages are measured although the tap asked for the rank-up only, so their parts are
    // looked up by path and not as shown objects.
    for (const char* name : {"Upgrade", "RankUp"}) {
        SCOPED_TRACE(name);
        const Ref<engine::Transform> page = pages->Find(name);
        ASSERT_TRUE(page);
        const Ref<engine::Transform> burst = page->Find("Burst");
        // A missing burst gives a null kicker too, so the one assert below covers both.
        const Ref<engine::Transform> kicker = burst ? burst->Find("Kicker") : nullptr;
        ASSERT_TRUE(kicker);
        const auto health = ScreenRect(*page->Find("Stats/One")->GetSceneObject());
        const auto damage = ScreenRect(*page->Find("Stats/Two")->GetSceneObject());
        const auto outfitName = ScreenRect(*page->Find("Name")->GetSceneObject());
        for (const char* point : {"Health", "Damage", "A", "B", "C"}) {
            SCOPED_TRACE(point);
            const Ref<engine::Transform> at = burst->Find(point);
            ASSERT_TRUE(at);
            // The kicker template itself is moved to each point in turn. No burst is played, so
            // the points otherwise chosen at random are all covered on each run.
            kicker->SetPosition(at->Position());
            const auto gain = ScreenRect(*kicker->GetSceneObject());
            EXPECT_FALSE(Overlap(gain, health));
            EXPECT_FALSE(Overlap(gain, damage));
            EXPECT_FALSE(Overlap(gain, outfitName));
        }
        kicker->SetPosition(burst->Find("Health")->Position());
        const auto overHealth = ScreenRect(*kicker->GetSceneObject());
        // The spans cross sideways, and the loop above has shown that the rectangles do not
        // overlap, so one must lie above the other. The higher lower edge on the next line settles
        // that it is the gain.
        EXPECT_TRUE(overHealth.first.x < health.second.x && health.first.x < overHealth.second.x);
        EXPECT_GT(overHealth.first.y, health.first.y);
        kicker->SetPosition(burst->Find("Damage")->Position());
        const auto overDamage = ScreenRect(*kicker->GetSceneObject());
        EXPECT_TRUE(overDamage.first.x < damage.second.x && damage.first.x < overDamage.second.x);
        EXPECT_GT(overDamage.first.y, damage.first.y);
    }
}

TEST_F(OutfitMenuTest, AnUnlockOutOfReachIsExplainedAndOpensNothing) {
    TapAndSettle(m_Menu, "Next");
    // The ranger's unlock costs more than the account has, so the tap must end in an explanation
    // and not in the popup where it could be bought.
    TapAndSettle(m_Menu, "Unlock");
    EXPECT_TRUE(Menus()->IsMenuOpen(TypeOf<TooltipOverlayMenu>()));
    EXPECT_FALSE(Menus()->IsMenuOpen(TypeOf<OutfitUpgradePopup>()));
}

TEST_F(OutfitMenuTest, TheSelectorListsEveryOutfitAndLeavesOnTheOnePicked) {
    TapAndSettle(m_Menu, "Change");
    EXPECT_TRUE(m_Menu->IsInSelectionSubMenu());
    // Entries in the selector are found by their outfit's ID. Picking one changes the shown outfit
    // at once, while leaving the selector is a step of its own below.
    TapAndSettle(m_Menu, "Fit_Ranger");
    EXPECT_EQ(m_Menu->Shown()->Data()->ID(), "Fit_Ranger");
    m_Menu->ExitSelectionMode();
    Settle();
    EXPECT_FALSE(m_Menu->IsInSelectionSubMenu());
    EXPECT_EQ(Name(), "Ranger Leathers");
}

TEST_F(OutfitMenuTest, TheAbilityRowNamesTheOutfitsOwnAbilityOrSaysThereIsNone) {
    // The coat has no ability of its own. The two rows exclude each other, so each outfit is
    // checked for the one shown and the one hidden.
    EXPECT_TRUE(FindShown(m_Menu, "NoAbility"));
    EXPECT_FALSE(FindShown(m_Menu, "OwnAbility"));
    TapAndSettle(m_Menu, "Next");
    EXPECT_FALSE(FindShown(m_Menu, "NoAbility"));
    ASSERT_TRUE(FindShown(m_Menu, "AbilityName"));
    EXPECT_EQ(FindShown(m_Menu, "AbilityName")->GetComponent<engine::Text>()->GetText(), "Swift Feet");
}

// The outfits button's marker: "Available" follows the worn outfit's upgrade, and any other state its tags.
TEST_F(OutfitMenuTest, TheGearMenusOutfitsMarkerReadsTheWornUpgradeAndItsTags) {
    const auto marker = test::BuildObject(R"({ GearMenuOutfitButtonBreadcrumb: { Tags: ["Menu_Outfits"] } })")
                            ->GetComponent<GearMenuOutfitButtonBreadcrumb>();
    // Compared with the account's own answer and not with a fixed value, so the check holds
    // whatever the worn outfit can afford.
    EXPECT_EQ(marker->GetState("Available"), QuorAccount::Outfits()->IsEquippedOutfitUpgradeBreadcrumbAvailable());
    EXPECT_FALSE(marker->GetState("New"));
    Breadcrumb::GetOrCreate("OutfitNews", true, false, {"Menu_Outfits"});
    EXPECT_TRUE(marker->GetState("New"));
    // A shared tag is not enough: the tagged breadcrumb is new but has not been given this state.
    EXPECT_FALSE(marker->GetState("AvailableOutfitUpgrade"));
    const auto untagged =
        test::BuildObject(R"({ GearMenuOutfitButtonBreadcrumb: {} })")->GetComponent<GearMenuOutfitButtonBreadcrumb>();
    // The new breadcrumb still exists at this point, but a marker without tags has nothing to
    // match it by.
    EXPECT_FALSE(untagged->GetState("New"));
}

} // namespace
