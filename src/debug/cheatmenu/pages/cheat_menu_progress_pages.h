#pragma once

#include <optional>
#include <string>

#include "debug/cheatmenu/cheat_menu_page.h"
#include "engine/base/containers.h"

class ChapterData;
class DungeonData;

/// Sets or completes the progress of every campaign chapter and dungeon, through `CheatMessage`.
class CheatMenuProgressPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuProgressPage);

public:
    std::string Name() const override { return "Progress"; }
    void DrawGUI() override;

private:
    void DrawChapter(const Ref<ChapterData>& chapter);
    void DrawDungeon(const DungeonData& dungeon);
    /// The row's number, and the value to apply in the pass in which its "Apply" is pressed.
    std::optional<int32_t> DrawEditedRow(const std::string& id, const std::string& label);

    /// The edited value of a row, by chapter or dungeon ID, until it is applied; it outlasts closing the menu.
    OrderedMap<std::string, int32_t> m_Pending;
};

/// Jumps to any game state.
class CheatMenuGameStatePage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuGameStatePage);

public:
    std::string Name() const override { return "Game State"; }
    bool IsAvailable() const override;
    void DrawGUI() override;
};

/// Shown before the first game state: switches the account-link login override.
class CheatMenuDevStartPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuDevStartPage);

public:
    std::string Name() const override { return "Dev Start"; }
    int Priority() const override { return CheatMenuPriority::DevStart; }
    bool IsAvailable() const override;
    void DrawGUI() override;
};
