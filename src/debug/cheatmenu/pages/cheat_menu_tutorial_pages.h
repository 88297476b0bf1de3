#pragma once

#include <string>

#include "debug/cheatmenu/cheat_menu_page.h"

/// Skips tutorial stages: the running one, every stage up to a chosen one of a chain, a whole chain, or all of them.
class CheatMenuTutorialPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuTutorialPage);

public:
    std::string Name() const override { return "Tutorial"; }
    int Priority() const override { return CheatMenuPriority::Tutorial; }
    void DrawGUI() override;
};

/// Plays any conversation of the game on the tutorial's dialogue canvas.
class CheatMenuDialoguePage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuDialoguePage);

public:
    std::string Name() const override { return "Dialogue"; }
    int Priority() const override { return CheatMenuPriority::Tutorial; }
    void DrawGUI() override;

private:
    void OnClose();
};
