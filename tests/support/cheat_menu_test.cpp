/*
 * Works the cheat menu through the engine's input. A helper finds a control by the text that it
 * shows, sends a press or typing to it, then steps frames until the input has been taken in.
 * EnterState puts the game in the state that a page needs, OpenPage shows the page, and the other
 * helpers then act on it.
 */
#include "support/cheat_menu_test.h"

#include "app/states/game_state_manager.h"
#include "app/states/game_state_transition.h"
#include "core/options/quor_debug_options.h"
#include "core/time/time_scale_manager.h"
#include "debug/cheatmenu/cheat_menu_input.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "support/parked_state.h"

namespace {

// An empty queue only says that the events were taken; the two further frames give the page time
// to act on them and draw the outcome.
void SettleInput() {
    ASSERT_TRUE(EngineTest::StepUntil([] { return !engine::Input::HasPendingEvents(); }));
    EngineTest::Step(2);
}

} // namespace

CheatMenuTest::CheatMenuTest() {
    engine::Screen::SetDisplaySize(1080, 1920);
    // A phone opens the menu as it boots; the tests open it themselves.
    QuorDebugOptions::OpenCheatMenuOnBoot.Clear();
}

void CheatMenuTest::EnterState(GameState state) {
    if (!Core::TimeScaleManager::Exists())
        engine::SceneObject::Create("TimeScale")->AddComponent<Core::TimeScaleManager>();
    const auto transition = New<test::ParkedTransition>(state);
    const Ref<GameStateManager> manager =
        GameStateManager::Exists() ? engine::FindObjectOfType<GameStateManager>() : GameStateManager::Create();
    // Set before RequestState, so that the machine finds the parked transition when it makes the
    // change.
    manager->SetTransition(transition);
    // The pages log in again after many of their changes; such a login stands too.
    if (state != GameState::Login) manager->SetTransition(New<test::ParkedTransition>(GameState::Login));
    GameStateManager::RequestState(state);
    ASSERT_TRUE(StepUntil([&] { return transition->Entered; }));
}

Ref<CheatMenu> CheatMenuTest::OpenPage(std::string_view name) {
    CheatMenu::Install();
    const Ref<CheatMenu> menu = CheatMenu::Instance();
    EXPECT_TRUE(menu->ShowPage(name)) << name;
    StepFor(CheatMenu::OPEN_TIME + 0.1f);
    return menu;
}

void CheatMenuTest::Press(std::string_view label) {
    const engine::GuiControl* control = CheatMenuInput::Find(label);
    // A failed assertion leaves this helper only, so the calling test goes on to its next line.
    ASSERT_TRUE(control) << "No button shows \"" << label << "\"";
    CheatMenuInput::Press(*control);
    SettleInput();
}

void CheatMenuTest::Type(std::string_view label, std::string_view text) {
    const engine::GuiControl* field = CheatMenuInput::FindFieldAfter(label);
    ASSERT_TRUE(field) << "No field follows \"" << label << "\"";
    CheatMenuInput::Type(*field, text);
    SettleInput();
}

bool CheatMenuTest::Shows(std::string_view text) {
    using Kind = engine::GuiControl::Kind;
    return CheatMenuInput::Find(text, {Kind::Label, Kind::Button, Kind::Toggle, Kind::TextField});
}

bool CheatMenuTest::IsEnabled(std::string_view label) {
    const engine::GuiControl* control = CheatMenuInput::Find(label);
    // A label that nothing shows counts as disabled too, so false alone doesn't prove that the
    // control is there.
    return control && control->Enabled;
}
