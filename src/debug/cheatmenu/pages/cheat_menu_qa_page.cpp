/*
 * Draws the testers' tools: bug reports, A/B test groups, deliberate failures, dispenser trials,
 * equipment loadouts and account deletion. The server failures, dispenser and loadouts are drawn
 * only in game; the rest is drawn in any state. A changed test group is stored in a debug option
 * and a loadout is applied through LoadoutLoader, and each then leads to a login, except that a
 * group picked before the first state waits for the login to come.
 */
#include "debug/cheatmenu/pages/cheat_menu_qa_page.h"

#include <cstdlib>

#include "analytics/telemetry/hlogs.h"
#include "app/login/data_variant_director.h"
#include "app/states/game_state_manager.h"
#include "core/options/quor_debug_options.h"
#include "core/player_prefs.h"
#include "core/util/gui_util.h"
#include "debug/cheatmenu/account_debug_inventory_db.h"
#include "debug/cheatmenu/cheat_menu.h"
#include "debug/commands/dev_commands.h"
#include "debug/overlays/debug_util.h"
#include "debug/sandbox/loadout_loader.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/device/url_opener.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/item_service.h"

QUOR_REGISTER(CheatMenuQaPage) {}

using Core::GUIUtil::UsableHorizontal;
using engine::Gui;

namespace {

constexpr int GroupsPerRow = 7;
constexpr float SectionSpace = 10;
const Color Selected{1.0f, 0.92f, 0.016f};

/// The group that the next login asks for: the option's, else the player's, else none.
int32_t CurrentGroup() {
    int32_t group = 0;
    // The call fills `group` when the option holds a number, so the option outranks the group
    // known to DataVariantDirector.
    if (QuorDebugOptions::DataTestGroup.IsIntSet(group)) return group;
    const Ref<DataVariantDirector> variants = Director::Get<DataVariantDirector>();
    return variants ? variants->TestGroupInt() : 0;
}

std::string GroupLabel(int entry) {
    // Entry 0 is the clearing button and letters start at 1: 1 gives "A", 2 gives "B", 26 gives
    // "Z".
    return entry == 0 ? "Clear" : std::string(1, static_cast<char>('A' + entry - 1));
}

/// Every line is numbered 0, as testers know it.
void LogEntries(std::string_view format, const Inventory& entries) {
    // The arguments fill {0}, {1} and {2} in turn, so an entry "x" with count 5 logs "Reward[0]:
    // x: 5" under the reward format. An empty inventory logs nothing.
    for (const auto& [id, count] : entries) engine::Log::Info(Format(format, 0, id, count));
}

} // namespace

void CheatMenuQaPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    if (Gui::Button("Copy Bug Report")) DebugUtil::CopyDebugInfoToClipboard();
    if (Gui::Button("Open HLogs")) engine::OpenUrl(Harnvik::HLogs::ViewURL());
    if (Gui::Button("Submit Bug Report")) DebugUtil::OpenBugEmail();
    DrawABTestGroups();
    DrawFailures();
    if (GameStateManager::IsInGame()) {
        {
            const auto row = UsableHorizontal::Use();
            if (Gui::Button("Server Crash")) {
                New<QuorRPC::DevCommand::ServerCrash>()->Request();
                Close();
            }
            if (Gui::Button("Server Error")) {
                New<QuorRPC::DevCommand::ServerError>()->Request();
                Close();
            }
        }
        DrawItemDispenser();
        Gui::Space(SectionSpace);
        DrawEquipmentLoadouts();
    }
    DrawDeleteAccount();
}

void CheatMenuQaPage::DrawABTestGroups() {
    const auto box = Core::GUIUtil::UsableVertical::Use(&Gui::Skin().Box);
    if (Gui::Button(m_ABTestGroupOpenned ? "Close ABTest Groups" : "Open ABTest Groups"))
        m_ABTestGroupOpenned = !m_ABTestGroupOpenned;
    if (!m_ABTestGroupOpenned) return;
    const int32_t current = CurrentGroup();
    // Starts at the current group, so a pass without a press, or a press on the group already in
    // use, changes nothing and requests no login.
    int32_t picked = current;
    // Entries run from 0 to GroupCount inclusive, since 0 is "Clear". Rows start at 0, 7, 14 and
    // so on, and the inner bound cuts the last one short: a GroupCount of 10 would give 0 to 6,
    // then 7 to 10.
    for (int first = 0; first <= GroupCount; first += GroupsPerRow) {
        const auto row = UsableHorizontal::Use();
        for (int entry = first; entry < std::min(first + GroupsPerRow, GroupCount + 1); ++entry) {
            Gui::SetTint(entry == current ? Selected : Color::White);
            if (Gui::Button(GroupLabel(entry), &SmallButtonStyle(),
                            {.Width = CheatMenu::ContentWidth() / GroupsPerRow - 1}))
                picked = entry;
            Gui::SetTint(Color::White);
        }
    }
    if (picked == current) return;
    if (picked == 0) {
        // With the option gone, CurrentGroup falls back to the player's own group, or to 0 without
        // a DataVariantDirector.
        QuorDebugOptions::DataTestGroup.Clear();
    } else {
        QuorDebugOptions::DataTestGroup.SetInt(picked);
    }
    // The login asks the server for the group; before the first state, the first login will.
    if (GameStateManager::IsPreGame()) return;
    Close();
    GameStateManager::RequestState(GameState::Login);
}

void CheatMenuQaPage::DrawFailures() {
    const auto row = UsableHorizontal::Use();
    // The throw leaves DrawGUI at once, so the sections after this one are not drawn in that pass.
    if (Gui::Button("Exception")) throw engine::InvalidOperationException("Test Exception");
    // An abnormal end that native crash reporting records as a crash.
    if (Gui::Button("CrashTheGame")) std::abort();
}

void CheatMenuQaPage::DrawItemDispenser() {
    if (!ItemDispenserDB::Exists()) return;
    Gui::Label("Item Dispenser ID");
    m_TestDispenserID = Gui::TextField(m_TestDispenserID);
    if (Gui::Button("Test Dispenser")) TestDispenser();
}

void CheatMenuQaPage::TestDispenser() const {
    Ref<ItemDispenserData> dispenser;
    // An unknown ID is only logged; the dispenser is used below once the lookup has filled it.
    if (!ItemDispenserDB::TryGet(m_TestDispenserID, dispenser)) {
        engine::Log::Info(Concat(m_TestDispenserID, " does not exist"));
        return;
    }
    // A pull on the device alone: it fills an inventory of its own, and the account stays as it was.
    const Ref<ItemDispenserResult> result = Director::GetOrCreate<ItemService>()->UseDispenser(dispenser);
    LogEntries("Reward[{0}]: {1}: {2}", result->GetRewards());
    LogEntries("Cost[{0}]: {1}: {2}", result->GetCosts());
}

void CheatMenuQaPage::DrawEquipmentLoadouts() {
    if (!AccountDebugInventoryDB::Exists()) return;
    Gui::Label("Equipment Loadouts");
    for (const Ref<AccountDebugInventoryCollection>& loadout : AccountDebugInventoryDB::GetCollections()) {
        // The first pressed button ends the loop, so at most one loadout is applied in a pass.
        if (!Gui::Button(loadout->DebugID())) continue;
        // A faulty row refuses the whole loadout here, before anything is granted or taken off.
        Inventory delta;
        // The delta must be built before Apply, which takes it along with the loadout. On refusal
        // the menu stays open and no login is requested; on success the local login follows the
        // changes.
        if (!LoadoutLoader::BuildDelta(*loadout, delta)) return;
        LoadoutLoader::Apply(*loadout, delta);
        RequestLocalLogin();
        Close();
        return;
    }
}

void CheatMenuQaPage::DrawDeleteAccount() {
    Gui::Space(SectionSpace);
    // Read once, so the button's label and the decision to quit rest on the same answer.
    const bool beforeFirstState = GameStateManager::IsPreGame();
    if (!Gui::Button(beforeFirstState ? "Delete Account (Fresh Install)" : "Delete Account (Requires App Restart)"))
        return;
    // Wipes all stored preferences, the tester's other local settings included; this method itself
    // sends no request to the server.
    PlayerPrefs::DeleteAll();
    // Before the first state the game goes on, as on a fresh installation.
    if (!beforeFirstState) engine::Application::Quit();
}
