#pragma once

#include <optional>
#include <string>
#include <vector>

#include "debug/cheatmenu/cheat_menu_page.h"

/// Starts a test battle of one room, of a chapter from a chosen room, or the sandbox. It keeps its view and choices
/// while the page lives, so the menu reopens on them.
class CheatMenuPlayTestPage : public CheatMenuPage {
    QUOR_TYPE(CheatMenuPlayTestPage);

public:
    enum class Mode { None = 0, Room = 1, Chapter = 2 };

    std::string Name() const override { return "Play Test"; }
    int Priority() const override { return CheatMenuPriority::PlayTest; }
    bool IsAvailable() const override;
    void DrawGUI() override;

private:
    void DrawRoomTest();
    void DrawChapterTest();
    void DrawChapterChoice();
    /// The IDs of the account's events, in any phase, whose zone-control component plays the chosen chapter.
    std::vector<std::string> ChapterEvents() const;

    Mode m_Mode = Mode::None;
    std::string m_RoomID;
    std::string m_SkinID;
    int m_SkinIndex = 0;
    std::optional<std::string> m_ChapterID;
    int m_RoomIndex = 0;
    int m_EventIndex = 0;
};
