/*
 * Registers a few small pages and works the cheat menu through touches, keys and buttons to check
 * opening, page listing, notifications and the release build. The menu picks up registered page
 * classes, filters them by mark and availability and sorts them by priority. A test either
 * installs the menu itself or opens a page through the fixture. CountingPage counts the calls it
 * gets from the menu, so a test can tell one notification from two.
 */
#include "debug/cheatmenu/cheat_menu.h"

#include "core/build_config.h"
#include "core/options/quor_debug_options.h"
#include "core/util/gui_util.h"
#include "debug/cheatmenu/cheat_menu_page.h"
#include "engine/input/input.h"
#include "engine/reflect/register.h"
#include "support/cheat_menu_test.h"

namespace {

/// Overrides nothing but its name.
struct PlainPage : CheatMenuPage {
    std::string Name() const override { return "Plain"; }
};

/// Listed in every state, and counts what the menu tells it.
struct CountingPage : CheatMenuPage {
    std::string Name() const override { return "Counting"; }
    // Lower values are listed first, which puts this page before those with the default priority.
    int Priority() const override { return -1; }
    bool IsAvailable() const override { return true; }
    void OnBecameActive() override { ++BecameActive; }
    void OnPostClose() override { ++PostClosed; }
    // The button asks twice in one pass to close, which must still lead to a single OnPostClose.
    void DrawGUI() override {
        CheatMenuPage::DrawGUI();
        if (engine::Gui::Button("Twice")) {
            Close();
            Close();
        }
    }
    int BecameActive = 0;
    int PostClosed = 0;
};

// Available in every state, so it is the mark at its registration that keeps it off the list.
struct HiddenBase : CheatMenuPage {
    std::string Name() const override { return "Hidden"; }
    bool IsAvailable() const override { return true; }
};

// Has no mark of its own; it is left out because the mark on its base counts for derived classes
// too.
struct HiddenChild : HiddenBase {
    std::string Name() const override { return "Hidden child"; }
};

// The template argument places this section on CountingPage, which draws it below its own content
// as a header that can be unfolded.
struct CountingSection : CheatMenuTabT<CountingPage> {
    std::string Name() const override { return "Section"; }
    void DrawGUIInternal() override { engine::Gui::Label("Inside"); }
};

} // namespace

QUOR_REGISTER(PlainPage) {}
QUOR_REGISTER(CountingPage) {}
QUOR_REGISTER(HiddenBase) {
    type.Mark(CheatMenu::IgnorePageAttribute{});
}
QUOR_REGISTER(HiddenChild) {}
QUOR_REGISTER(CountingSection) {}

namespace {

using engine::Input;

static_assert(CheatMenu::Width() == 315 && CheatMenu::HalfWidth() == 157.5f);
static_assert(CheatMenu::Height() == 532 && CheatMenu::HalfHeight() == 266);

// Needs an installed menu. The names keep the menu's order, which the priority test relies on.
std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (const Ref<CheatMenuPage>& page : CheatMenu::Instance()->AvailablePages()) names.push_back(page->Name());
    return names;
}

// The fingers land at x 200, 300 and 400 before the same step and stay down for four steps; two
// more steps follow after they are lifted.
void PutDownThreeFingers() {
    for (int finger = 0; finger < 3; ++finger) Input::InjectTouchDown({200.0f + 100.0f * finger, 60}, finger);
    EngineTest::Step(4);
    for (int finger = 0; finger < 3; ++finger) Input::InjectTouchUp({200.0f + 100.0f * finger, 60}, finger);
    EngineTest::Step(2);
}

using CheatMenuHost = CheatMenuTest;

TEST_F(CheatMenuHost, ThreeFingersOrF1OpenAndCloseTheMenuOfADevelopmentBuild) {
    CheatMenu::Install();
    const Ref<CheatMenu> menu = CheatMenu::Instance();
    PutDownThreeFingers();
    EXPECT_TRUE(menu->IsOpen());
    // The menu counts as open at once, but its texts are checked after the opening time has
    // passed.
    StepFor(CheatMenu::OPEN_TIME);
    EXPECT_TRUE(Shows("Cheat Menu"));
    EXPECT_TRUE(Shows("Counting"));

    Input::InjectKey(engine::Key::F1, true);
    Input::InjectKey(engine::Key::F1, false);
    Step(3);
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(CheatMenuHost, TheBootOptionOpensTheMenuAtStartUp) {
    // Must be set before Install, which opens the menu without waiting for a step.
    QuorDebugOptions::OpenCheatMenuOnBoot.Set();
    CheatMenu::Install();
    EXPECT_TRUE(CheatMenu::Instance()->IsOpen());
}

TEST_F(CheatMenuHost, AReleaseBuildHasNoMenu) {
    Core::BuildConfig::Current().IsRelease = true;
    CheatMenu::Install();
    PutDownThreeFingers();
    EXPECT_FALSE(CheatMenu::Exists());
    EXPECT_TRUE(engine::Gui::LastPass().empty());
}

TEST_F(CheatMenuHost, ListsAvailablePagesByPriorityAndLeavesMarkedClassesOut) {
    CheatMenu::Install();
    // No state has been entered yet, and PlainPage, which keeps the default availability, is not
    // offered before the main menu.
    EXPECT_THAT(ListedNames(), testing::Not(testing::Contains("Plain")));
    EXPECT_THAT(ListedNames(),
                testing::Not(testing::AnyOf(testing::Contains("Hidden"), testing::Contains("Hidden child"))));

    EnterState(GameState::MainMenu);
    const std::vector<std::string> names = ListedNames();
    const auto counting = std::ranges::find(names, "Counting");
    const auto plain = std::ranges::find(names, "Plain");
    // Guards the comparison below: if Plain were missing, its iterator would be the end, and
    // Counting would seem to lie before it.
    ASSERT_NE(plain, names.end());
    EXPECT_LT(counting, plain);
    EXPECT_EQ(CheatMenu::Instance()->GetPage<PlainPage>()->Priority(), CheatMenuPriority::Default);
}

TEST_F(CheatMenuHost, APageIsToldWhenItIsShownAndAfterTheMenuClosedOnIt) {
    const Ref<CheatMenu> menu = OpenPage("Counting");
    const Ref<CountingPage> page = menu->GetPage<CountingPage>();
    EXPECT_EQ(page->BecameActive, 1);

    // A folded section draws only its header; unfolded, its content too, and it stays so across openings.
    EXPECT_TRUE(Shows("○  Section"));
    EXPECT_FALSE(Shows("Inside"));
    Press("○  Section");
    EXPECT_TRUE(Shows("Inside"));

    Press("Twice");
    EXPECT_FALSE(menu->IsOpen());
    // The second Close adds no notification, and the request to close is reset, so the menu can be
    // opened again below.
    EXPECT_EQ(page->PostClosed, 1);
    EXPECT_FALSE(page->CloseMenu);

    menu->Open();
    StepFor(CheatMenu::OPEN_TIME);
    EXPECT_TRUE(Shows("●  Section"));
    // Opening the menu again on the page it closed on is not a change of page, so the count stays
    // at 1.
    EXPECT_EQ(page->BecameActive, 1);
}

} // namespace
