/*
 * Draws three pages: one edits chapter and dungeon progress, one requests game states, and one
 * switches the login override before the first state. Progress changes go out as one SetChapter
 * message per chapter, and a dungeon is broken down into the chapters of its floors. A local login
 * is requested once after the messages of an action, not after each message. Typed numbers wait in
 * m_Pending between passes until "Apply" hands them back to the row that drew them.
 */
#include "debug/cheatmenu/pages/cheat_menu_progress_pages.h"

#include "account/account_progress.h"
#include "app/states/game_state_manager.h"
#include "core/options/quor_debug_options.h"
#include "core/util/gui_util.h"
#include "debug/commands/cheat_message.h"
#include "debug/sandbox/profiling_state_transition.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "run/account_battle.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_info_popup.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/location_data.h"
#include "tutorial/battle/narrative_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(CheatMenuProgressPage) {}
QUOR_REGISTER(CheatMenuGameStatePage) {}
QUOR_REGISTER(CheatMenuDevStartPage) {}

using engine::Gui;

namespace {

constexpr float RowSpace = 10;
constexpr float DungeonSpace = 20;
constexpr float StateSpace = 8;

void SetChapter(const std::string& chapterID, int32_t roomIndex) {
    CheatMessage::Route(CheatMessage::Type::SetChapter, CheatMessage::SetChapter(chapterID, roomIndex));
}

// Completing a chapter means setting its progress to its last room. A null chapter is skipped, so
// callers may pass a campaign's or floor's chapter unchecked.
void CompleteChapter(const Ref<ChapterData>& chapter) {
    if (chapter) SetChapter(chapter->ID(), chapter->LastRoomIndex());
}

/// The first `count` floors of the dungeon, all of them when it has fewer.
void CompleteDungeon(const DungeonData& dungeon, int count = std::numeric_limits<int>::max()) {
    const Ref<DungeonChapterDataCollection> floors = dungeon.GetChapters();
    if (!floors) return;
    for (const Ref<DungeonChapterData>& floor : *floors) {
        // Tested before the decrement: with a count of 2, the first floor sees 2, the second sees
        // 1, and the third sees 0 and ends the loop. A count of 0 or less sends nothing, and
        // floors past the count are left as they are.
        if (count-- <= 0) return;
        CompleteChapter(floor->Chapter());
    }
}

// The fallback covers only a missing AccountProgress; with one present, its own answer for the ID
// is returned.
int32_t RoomIndex(const std::string& id, int32_t absent) {
    const Ref<AccountProgress> progress = Director::Get<AccountProgress>();
    return progress ? progress->GetRoomIndex(id) : absent;
}

} // namespace

// ---- Progress ----------------------------------------------------------------------------------------------------

void CheatMenuProgressPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    if (Gui::Button("Complete All Campaigns")) {
        // The login request stands after the loop, so the whole batch of messages goes out before
        // it.
        for (const Ref<CampaignData>& campaign : CampaignDB::GetValues()) CompleteChapter(campaign->Chapter());
        RequestLocalLogin();
    }
    Gui::Space(RowSpace);
    for (const Ref<CampaignData>& campaign : CampaignDB::GetValues()) {
        // A campaign without a chapter gets no row.
        if (const Ref<ChapterData> chapter = campaign->Chapter()) DrawChapter(chapter);
    }
    Gui::Space(DungeonSpace);
    if (Gui::Button("Complete All Dungeons")) {
        for (const Ref<DungeonData>& dungeon : DungeonDB::GetValues()) CompleteDungeon(*dungeon);
        RequestLocalLogin();
    }
    Gui::Space(RowSpace);
    for (const Ref<DungeonData>& dungeon : DungeonDB::GetValues()) DrawDungeon(*dungeon);
}

void CheatMenuProgressPage::DrawChapter(const Ref<ChapterData>& chapter) {
    const std::string& id = chapter->ID();
    // The condition tests whether a value is present, not the value itself, so an applied 0 is
    // still sent.
    if (const std::optional<int32_t> applied = DrawEditedRow(id, id)) {
        // Sent as typed; the device clamps it to the chapter's rooms.
        SetChapter(id, *applied);
        RequestLocalLogin();
    }
    if (Gui::Button("Complete")) {
        CompleteChapter(chapter);
        RequestLocalLogin();
    }
    if (Gui::Button(Concat(ChapterInfoData(chapter).ChapterName(), " InfoPopup"))) {
        MenuManager::Instance()->OpenMenu(TypeOf<ChapterInfoPopup>(), New<ChapterInfoData>(chapter));
        Close();
    }
}

// A row has two forms. Without a pending entry it shows the account's number; with one it shows
// the stored number and an "Apply" button. With progress at 3, typing 7 stores 7, the next pass
// draws 7 with the button, and pressing it returns 7 and drops the entry. Typing 3 back keeps the
// entry, so the button stays.
std::optional<int32_t> CheatMenuProgressPage::DrawEditedRow(const std::string& id, const std::string& label) {
    const int32_t* pending = FindValue(m_Pending, id);
    if (!pending) {
        // An edit takes the pending form from the next pass on.
        if (const int32_t current = RoomIndex(id, 0), entered = IntField(label, current); entered != current)
            m_Pending[id] = entered;
        return std::nullopt;
    }
    // Copied into a local because the erase below destroys the map's value, and `pending` with it.
    const int32_t entered = m_Pending[id] = IntField(label, *pending);
    if (!Gui::Button("Apply")) return std::nullopt;
    m_Pending.erase(id);
    return entered;
}

// The number of this row counts floors: applying 3 completes the first three. The label prefers
// the ID of the campaign's chapter, but the pending edit and the progress lookup use the dungeon's
// own ID.
void CheatMenuProgressPage::DrawDungeon(const DungeonData& dungeon) {
    const Ref<CampaignData> campaign = dungeon.Campaign();
    const Ref<ChapterData> first = campaign ? campaign->Chapter() : nullptr;
    const std::string label = Concat(first ? first->ID() : dungeon.ID(), " - Dungeon");
    if (const std::optional<int32_t> applied = DrawEditedRow(dungeon.ID(), label)) {
        CompleteDungeon(dungeon, *applied);
        RequestLocalLogin();
    }
    if (Gui::Button("Complete")) {
        CompleteDungeon(dungeon);
        RequestLocalLogin();
    }
}

// ---- Game state --------------------------------------------------------------------------------------------------

bool CheatMenuGameStatePage::IsAvailable() const {
    return CheatMenuPage::IsAvailable() || GameStateManager::IsGameState(GameState::Profiling);
}

void CheatMenuGameStatePage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    // Shared by the buttons that need nothing but a target state; the menu closes once the state
    // is requested.
    const auto request = [this](GameState state) {
        GameStateManager::RequestState(state);
        Close();
    };
    if (Gui::Button("AccountLink")) request(GameState::AccountLink);
    if (Gui::Button("Login")) request(GameState::Login);
    if (Gui::Button("Login (without hotfix)")) {
        RequestLocalLogin();
        Close();
    }
    if (Gui::Button("Main Menu")) request(GameState::MainMenu);
    if (Gui::Button("Sandbox")) {
        AccountBattle::StartSandbox();
        Close();
    }
    Gui::Space(StateSpace);
    // The scene name travels in a context object handed over with the state request, so each
    // button differs only in that name.
    const auto profile = [this](const char* sceneName) {
        GameStateManager::RequestState(GameState::Profiling, New<ProfilingStateTransition::Context>(sceneName));
        Close();
    };
    if (Gui::Button("Load Empty Scene")) profile("Empty");
    if (Gui::Button("Profile UI")) profile("TestUIRes");
    if (Gui::Button("Profile Bench")) profile("Highlands_Caves_Ridge_Bench_02");
    if (Gui::Button("Endless Loading Screen")) Close();
    for (const Ref<LocationData>& location : LocationDB::GetValues()) {
        if (Gui::Button(location->ID() + " Narrative Scene Test")) {
            MenuManager::Instance()->OpenMenu<NarrativeMenu>(location);
            Close();
        }
    }
}

// ---- Dev start ---------------------------------------------------------------------------------------------------

bool CheatMenuDevStartPage::IsAvailable() const {
    return GameStateManager::IsPreGame();
}

void CheatMenuDevStartPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    const auto column = Core::GUIUtil::UsableVertical::Use();
    DebugOption& option = QuorDebugOptions::LinkAccount;
    // Read before the button is drawn, so the label and the branches below agree on the state at
    // the start of the pass.
    const bool on = option.IsSet();
    const bool pressed = Gui::Button(Concat("Login override: ", on ? "On" : "Off"));
    // Pressing while on clears the option and ends the pass without a text field. Off and not
    // pressed draws nothing more. Otherwise the option is on, or is set now, and the field writes
    // its text back as the argument in each pass.
    if (pressed && on) return option.Clear();
    if (!pressed && !on) return;
    if (pressed) option.Set();
    DebugOption::SetArg(option, Gui::TextField(DebugOption::GetArg(option)));
}
