/*
 * Draws an immediate-mode page that turns a few picked values into a battle test setup and starts
 * the battle. Each pass draws the view that m_Mode names, so a button in the first view changes
 * what the next pass shows. The room and chapter views end in the same order: the choice goes into
 * QuorDebugOptions, then the dev battle starts, then the menu closes. The chapter view has two
 * steps, split by whether m_ChapterID holds a value.
 */
#include "debug/cheatmenu/pages/cheat_menu_play_test_page.h"

#include <algorithm>

#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "core/logging/str.h"
#include "core/options/quor_debug_options.h"
#include "core/util/gui_util.h"
#include "engine/base/strings.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_zone_control.h"
#include "liveops/events/event_state.h"
#include "rooms/encounters/room_data.h"
#include "run/account_battle.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_room_list.h"

QUOR_REGISTER(CheatMenuPlayTestPage) {}

namespace {

using engine::Gui;
using UsableHorizontal = Core::GUIUtil::UsableHorizontal;

constexpr int GridColumns = 5;

/// The skin of the first room of a campaign's chapter, as a first-time player does not see it.
std::string CampaignSkin(const CampaignData& campaign) {
    // A campaign without a chapter, or a chapter whose room list is null or empty, yields an empty
    // skin ID instead of reading a first room that is not there.
    const Ref<ChapterData> chapter = campaign.Chapter();
    const auto rooms = chapter ? chapter->GetRooms(false) : nullptr;
    return rooms && rooms->Count() > 0 ? (*rooms)[0]->RoomSkinID() : std::string();
}

// Labels count from 0, so a cell's text equals the index the grid returns: a count of 3 gives "0",
// "1", "2". A count of 0 gives no cells.
std::vector<std::string> NumberCells(int count) {
    std::vector<std::string> cells;
    for (int index = 0; index < count; ++index) cells.push_back(std::to_string(index));
    return cells;
}

} // namespace

bool CheatMenuPlayTestPage::IsAvailable() const {
    return CheatMenuPage::IsAvailable() || GameStateManager::IsGameState(GameState::Profiling);
}

void CheatMenuPlayTestPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    switch (m_Mode) {
        case Mode::None:
            if (Gui::Button("Test Room")) m_Mode = Mode::Room;
            if (Gui::Button("Test Chapter")) m_Mode = Mode::Chapter;
            if (Gui::Button("Sandbox")) {
                AccountBattle::StartSandbox();
                Close();
            }
            break;
        case Mode::Room: DrawRoomTest(); break;
        case Mode::Chapter: DrawChapterTest(); break;
    }
}

void CheatMenuPlayTestPage::DrawRoomTest() {
    {
        const auto row = UsableHorizontal::Use();
        Gui::Label("Test Room");
        if (Gui::Button("Back")) m_Mode = Mode::None;
    }
    std::vector<std::string> cells;
    // Labels count from 1 while the grid index counts from 0. With three campaigns the cells are
    // Ch1, Ch2, Ch3 and Other, and Other has index 3, equal to the campaign count, which sends it
    // to the text field below.
    for (int index = 0; index < CampaignDB::GetCount(); ++index) cells.push_back(Concat("Ch", index + 1));
    cells.emplace_back("Other");
    Gui::Label("Skin");
    m_SkinIndex = Core::GUIUtil::SelectionGrid(m_SkinIndex, cells, GridColumns);
    if (m_SkinIndex < CampaignDB::GetCount()) {
        // Written again in each pass while a campaign cell is picked, so switching to "Other"
        // opens the text field on the skin of the last picked campaign.
        m_SkinID = CampaignSkin(*CampaignDB::GetAtIndex(m_SkinIndex));
    } else {
        Gui::Label("Skin ID (Optional)");
        m_SkinID = engine::Trim(Gui::TextField(m_SkinID));
    }
    Gui::Label("Room ID");
    m_RoomID = engine::Trim(Gui::TextField(m_RoomID));
    // Checked in each pass on the trimmed text; the early return keeps "Play" off the page until
    // the ID is in RoomDB. The tint stays in force for later controls, hence the reset to white
    // first.
    if (!RoomDB::Contains(m_RoomID)) {
        Gui::SetTint(Color::Red);
        Gui::Label("Invalid Room ID", &Gui::Skin().Box);
        Gui::SetTint(Color::White);
        return;
    }
    if (!Gui::Button("Play")) return;
    QuorDebugOptions::SetupBattleTest({.RoomIndex = -1, .Skin = m_SkinID, .Room = m_RoomID});
    AccountBattle::StartDevBattle();
    Close();
}

void CheatMenuPlayTestPage::DrawChapterTest() {
    {
        const auto row = UsableHorizontal::Use();
        Gui::Label(m_ChapterID ? *m_ChapterID : std::string("Test Chapter"));
        if (Gui::Button("Back")) {
            // Dropping the chapter also resets the room index, so a high room number is not
            // carried into a chapter with fewer rooms. The rest of this pass draws the chapter
            // choice; the next one draws the first view.
            m_ChapterID.reset();
            m_RoomIndex = 0;
            m_Mode = Mode::None;
        }
    }
    if (!m_ChapterID) return DrawChapterChoice();
    // An ID without chapter data gives null here, which becomes a grid of 0 rooms.
    const Ref<ChapterData> chapter = ChapterDataDB::GetOrDefault(*m_ChapterID);
    m_RoomIndex =
        Core::GUIUtil::SelectionGrid(m_RoomIndex, NumberCells(chapter ? chapter->RoomCount() : 0), GridColumns);

    const std::vector<std::string> events = ChapterEvents();
    std::string eventID;
    // With no events the upper bound of the clamp would be -1, below its lower bound, which
    // std::clamp does not allow. With two events, a leftover index of 4 becomes 1.
    if (!events.empty()) {
        // The index outlives a change of chapter, so it is brought back onto this chapter's list.
        m_EventIndex = std::clamp(m_EventIndex, 0, CountOf(events) - 1);
        Gui::Label("Test Event");
        m_EventIndex = Core::GUIUtil::SelectionGrid(m_EventIndex, events, 1);
        eventID = events[static_cast<size_t>(m_EventIndex)];
    }
    // A chapter that belongs to an event gets no "Play" without an event to run it under; other
    // chapters start with eventID left empty.
    if (EventComponentZoneControlDB::IsChapterEvent(*m_ChapterID) && events.empty()) {
        Gui::Label("Require Events To Be Scheduled");
        return;
    }
    if (!Gui::Button("Play")) return;
    QuorDebugOptions::SetupBattleTest({.Chapter = *m_ChapterID, .RoomIndex = m_RoomIndex});
    AccountBattle::StartDevBattle(eventID);
    Close();
}

// Both lists set the same member. A campaign button shows the campaign's ID but stores the ID of
// its chapter.
void CheatMenuPlayTestPage::DrawChapterChoice() {
    for (const Ref<CampaignData>& campaign : CampaignDB::GetValues()) {
        if (Gui::Button(campaign->ID())) m_ChapterID = campaign->ChapterID();
    }
    Gui::Space(8);
    for (const Ref<ChapterData>& chapter : ChapterDataDB::GetValues()) {
        if (Gui::Button(chapter->ID())) m_ChapterID = chapter->ID();
    }
}

std::vector<std::string> CheatMenuPlayTestPage::ChapterEvents() const {
    std::vector<std::string> ids;
    const auto events = Director::Get<AccountEvents>();
    // No account events and no chosen chapter both give an empty list, which the caller treats as
    // having no event to offer.
    if (!events || !m_ChapterID) return ids;
    for (const Ref<EventState>& event : events->GetEvents(EventPhase::None)) {
        Ref<EventComponentZoneControlController> zoneControl;
        if (!event->TryGetController(zoneControl)) continue;
        const Ref<EventComponentChapterData> chapter = zoneControl->ChapterComponentData();
        if (chapter && chapter->ChapterID() == *m_ChapterID) ids.push_back(event->ID());
    }
    return ids;
}
