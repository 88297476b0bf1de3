#pragma once

#include <string_view>

#include "core/states/game_state_message.h"
#include "debug/cheatmenu/cheat_menu.h"
#include "support/account_test.h"

/// Works the cheat menu's pages through the engine's input, as a tester's finger does, on a phone-sized screen.
class CheatMenuTest : public AccountTest {
protected:
    CheatMenuTest();

    /// Has the game-state machine enter the state, and stay in it, without loading anything. A later login stands in
    /// the same way.
    static void EnterState(GameState state);
    /// Opens the menu on the listed page of that name, and waits for the panel to come to rest.
    static Ref<CheatMenu> OpenPage(std::string_view name);
    /// Presses the button that shows the text, and waits until the page has seen it.
    static void Press(std::string_view label);
    /// Replaces the text of the field after the label.
    static void Type(std::string_view label, std::string_view text);
    /// Whether the last pass drew a control that shows exactly this text.
    static bool Shows(std::string_view text);
    static bool IsEnabled(std::string_view label);
};
