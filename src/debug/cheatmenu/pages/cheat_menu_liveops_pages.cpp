/*
 * Builds the cheat pages for the data version, the login calendar, client mail and the weekly
 * dash. The data version page ties its text field to a debug option: a new number starts a
 * background check, FinishCheck collects the answer on a later pass, and DrawChoice lets the
 * number be taken only after an answer of 200. Before the tables exist, DrawBeforeData offers the
 * same switch without a check. The dash page sends one command at a time and keeps its buttons
 * disabled until a callback reports back.
 */
#include "debug/cheatmenu/pages/cheat_menu_liveops_pages.h"

#include <algorithm>
#include <array>

#include "account/quor_account.h"
#include "app/config/endpoint.h"
#include "app/config/endpoint_manager.h"
#include "app/states/game_state_manager.h"
#include "content/bundles/abm.h"
#include "content/bundles/asset_bundle_util.h"
#include "content/bundles/data_abm.h"
#include "core/options/quor_debug_options.h"
#include "core/util/gui_util.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/gui/gui.h"
#include "engine/net/web_request.h"
#include "engine/reflect/register.h"
#include "liveops/dash/account_dash.h"
#include "liveops/login/daily_login_reward_manager.h"
#include "liveops/mail/account_mails.h"
#include "liveops/mail/client_mail_provider.h"

QUOR_REGISTER(CheatMenuLiveOpsPage) {}
QUOR_REGISTER(CheatMenuLoginRewardPage) {}
QUOR_REGISTER(CheatMenuMail) {}
QUOR_REGISTER(CheatMenuDashPage) {}

using Core::GUIUtil::UsableHorizontal;
using Core::GUIUtil::UsableVertical;
using engine::Gui;

namespace {

constexpr float MailSpace = 10;
constexpr int MailTitleLength = 30;
constexpr int MailContentLength = 100;
constexpr int MailDurationLength = 16;
constexpr int VersionsPerRow = 2;
constexpr int OverrideEntry = 0;
constexpr int DefaultEntry = 1;

DebugOption& VersionOption() {
    return QuorDebugOptions::ForceBuildBundleVersion;
}

std::string VersionText(int32_t version) {
    // Both 0 and negative numbers read as latest, while 12 reads as 12.
    return version < 1 ? std::string("latest") : Concat(version);
}

} // namespace

// ---- Live Ops ----------------------------------------------------------------------------------------------------

void CheatMenuLiveOpsPage::UpdateDataVersion(std::string& s, int32_t& inputVersion) const {
    Gui::Label("Override Data Version");
    // The field shows the option's own argument, and the parsed form is written back to it. So 12
    // stays 12, while abc clears both outputs and leaves the field empty on the next pass.
    const std::string entered = Gui::TextField(DebugOption::GetArg(VersionOption()));
    inputVersion = 0;
    s.clear();
    if (engine::TryParse(entered, inputVersion)) {
        s = Concat(inputVersion);
    } else {
        // A failed parse must not leave a number behind, since DrawChoice compares it with the
        // loaded version.
        inputVersion = 0;
    }
    DebugOption::SetArg(VersionOption(), s);
}

void CheatMenuLiveOpsPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    if (!DataABM::Exists()) return DrawBeforeData();
    Ref<Endpoint> endpoint;
    if (!EndpointManager::TryGetCurrentEndpoint(endpoint)) {
        Gui::Label("Endpoint is not available");
        Gui::Label("Make sure you're connected to the internet");
        return;
    }
    // The option is off while the endpoint is asked, so that the answer is the default version and
    // not the typed one. DrawChoice sets it again where an override is to stay.
    VersionOption().Clear();
    const int32_t defaultVersion = endpoint->GetDataBundleVersion();
    const int32_t current = DataABM::Instance()->Version();
    Gui::Label(Concat("Current Data Version: ", VersionText(current)));
    Gui::Label(Concat("Default Data Version: ", VersionText(defaultVersion)));
    std::string s;
    int32_t inputVersion = 0;
    UpdateDataVersion(s, inputVersion);
    FinishCheck();
    // Only a changed text starts a check, not each pass. The plain form is compared, so another
    // spelling of the same number sends nothing.
    if (s != m_Last) {
        m_Error.clear();
        m_Last = s;
        StartCheck();
    }
    DrawChoice(current, defaultVersion, inputVersion);
    Gui::Label(m_Error);
}

// With no tables loaded there is no current version to compare with, so the marked entry follows
// the option's state alone, and a pick only flips it. The typed number is stored as the argument
// either way.
void CheatMenuLiveOpsPage::DrawBeforeData() {
    std::string s;
    int32_t inputVersion = 0;
    UpdateDataVersion(s, inputVersion);
    const bool on = VersionOption().IsSet();
    const std::array<std::string, 2> entries{"Override", "Default"};
    const int selected = on ? OverrideEntry : DefaultEntry;
    const int picked = Core::GUIUtil::SelectionGrid(selected, entries, VersionsPerRow);
    if (picked == selected) return;
    if (picked == DefaultEntry) {
        VersionOption().Clear();
    } else {
        VersionOption().Set();
    }
    Close();
}

void CheatMenuLiveOpsPage::StartCheck() {
    // The data location names the typed version only while the option is on.
    VersionOption().Set();
    Ref<Endpoint> endpoint;
    // DrawGUI has already found an endpoint in this pass, so the outcome is not tested again.
    EndpointManager::TryGetCurrentEndpoint(endpoint);
    const std::string manifest = AssetBundleUtil::GetManifestBundleName(DataABM::Instance()->BuildName());
    // The answer for the previous text is void from here on: the new number cannot be taken until
    // its own check succeeds.
    m_Status = false;
    // A HEAD request asks whether the manifest is there without fetching its content. The URL is
    // fixed at this point, so clearing the option afterwards does not touch the request under way.
    m_Check = engine::WebRequest::Head(
        Concat(AssetBundleUtil::BuildBundleBaseURL(endpoint->DataBundleLocation(), manifest), manifest));
    m_Check->SetTimeout(CheckTimeoutSeconds);
    m_Check->Send();
}

void CheatMenuLiveOpsPage::FinishCheck() {
    if (!m_Check || !m_Check->IsDone()) return;
    // Emptying m_Check ends the checking state that DrawChoice reads, and makes sure that each
    // answer is handled once.
    const Ref<engine::WebRequest> check = std::exchange(m_Check, nullptr);
    // Anything but 200 counts as no such version, a time-out included.
    m_Status = check->ResponseCode() == 200;
    if (check->GetResult() == engine::WebRequest::Result::ConnectionError)
        engine::Log::Warning(Format("[InGameCheatMenuLiveOpsPage] {0}", check->Error()));
}

// Marks the entry that matches the loaded data and acts only when the grid returns a different
// one. With version 7 loaded, a default of 5 and 7 typed, Override is marked; with 6 typed neither
// is, and a click on either counts as a change. Where all three are equal, Default wins.
void CheatMenuLiveOpsPage::DrawChoice(int32_t current, int32_t defaultVersion, int32_t inputVersion) {
    const bool checking = m_Check != nullptr;
    const std::array<std::string, 2> entries{checking ? Checking : m_Status ? "Override" : "INVALID", "Default"};
    int selected = -1;
    if (current == defaultVersion) {
        selected = DefaultEntry;
    } else if (current == inputVersion) {
        selected = OverrideEntry;
    }
    const int picked = Core::GUIUtil::SelectionGrid(selected, entries, VersionsPerRow);
    if (picked == selected) {
        // Nothing was picked, so the option is brought in line with the loaded data. It stays on
        // only for a loaded override while the typed version has passed its check; the switch that
        // StartCheck made for its URL is undone here.
        if (current != defaultVersion && m_Status) {
            VersionOption().Set();
        } else {
            VersionOption().Clear();
        }
        return;
    }
    if (picked == DefaultEntry) {
        VersionOption().Clear();
        GameStateManager::RequestState(GameState::Login);
        return Close();
    }
    // An answer still awaited is no answer yet: the version is neither taken nor refused.
    if (checking) return;
    if (!m_Status) {
        m_Error = "You must enter a valid version";
        return;
    }
    // Set before the login is requested, since the login loads the version that the option names.
    VersionOption().Set();
    GameStateManager::RequestState(GameState::Login);
    Close();
}

// ---- Login rewards -----------------------------------------------------------------------------------------------

bool CheatMenuLoginRewardPage::IsAvailable() const {
    return GameStateManager::GetGameState() == GameState::MainMenu;
}

void CheatMenuLoginRewardPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    const Ref<DailyLoginRewardManager> calendar = DailyLoginRewardManager::Instance();
    const auto column = UsableVertical::Use();
    // Skipping and advancing share one call. The skip passes m_SkipCheat, which stays at -1, as no
    // code on this page writes it.
    if (Gui::Button("Skip to next calendar")) calendar->CheatLoginRewardProgress(m_SkipCheat);
    m_AdvanceProgress = IntField("Additional Login Days", m_AdvanceProgress);
    if (Gui::Button("Advance Login Progress")) calendar->CheatLoginRewardProgress(m_AdvanceProgress);
    Gui::Label("Calendar ID");
    m_CalendarID = Gui::TextField(m_CalendarID);
    m_StartDay = IntField("Start Date", m_StartDay);
    if (Gui::Button("Set Login Calendar")) calendar->CheatSetLoginRewardCalendar(m_CalendarID, m_StartDay);
    Gui::Label("Current Day - (Used by ChallengeConditionDataDailyLogin)");
    Gui::Label(Format("Current Day: {0} - Cheat OffSet: {1}", DailyLoginRewardManager::GetCurrDay(),
                      DailyLoginRewardManager::CurrentDayCheatOffset));
    // Refers to the manager's own static, so the buttons change it directly; the label above shows
    // the new value on the next pass.
    int32_t& offset = DailyLoginRewardManager::CurrentDayCheatOffset;
    if (Gui::Button("Advance Cheat Offset")) ++offset;
    if (Gui::Button("Reset Cheat Offset")) offset = 0;
    if (Gui::Button("Decrement Cheat Offset")) --offset;
}

// ---- Mail --------------------------------------------------------------------------------------------------------

bool CheatMenuMail::IsAvailable() const {
    return Director::Exists<Harnvik::Mail::AccountMails>() && Director::Exists<Harnvik::Mail::ClientMailProvider>();
}

void CheatMenuMail::DrawGUI() {
    Gui::Label("Send client mail");
    Gui::Space(MailSpace);
    Gui::Label("Title");
    m_Title = Gui::TextField(m_Title, MailTitleLength);
    Gui::Label("Content");
    m_Content = Gui::TextField(m_Content, MailContentLength);
    // Shorter times are raised to MinDuration, so 5 becomes 60.
    Gui::Label("Duration (seconds)");
    // A text that is no whole number leaves the duration as it was.
    if (int64_t typed = 0; engine::TryParse(Gui::TextField(Concat(m_Duration), MailDurationLength), typed))
        m_Duration = std::max(typed, MinDuration);
    if (!Gui::Button("Send")) return;
    if (const Ref<Harnvik::Mail::ClientMailProvider> provider = Director::Get<Harnvik::Mail::ClientMailProvider>())
        provider->SendMail(m_Title, m_Content, m_Duration);
    // Back to an empty form, so that a second press does not send the same mail again.
    m_Title.clear();
    m_Content.clear();
    m_Duration = MinDuration;
}

// ---- Dash --------------------------------------------------------------------------------------------------------

void CheatMenuDashPage::DrawGUI() {
    CheatMenuPage::DrawGUI();
    using namespace QuorRPC::Command;
    // The whole group is disabled while an answer is awaited, so commands do not overlap and
    // m_Status speaks of one command.
    Gui::SetEnabled(!m_Waiting);
    if (Gui::Button("Remove Previous Dash")) Send(New<RemovePreviousWeeklyDashDebug>());
    if (Gui::Button("Remove Current Dash")) Send(New<RemoveWeeklyDashDebug>());
    if (Gui::Button("Reset Weekly Dash")) Send(New<ResetWeeklyDashStateDebug>());
    {
        const auto row = UsableHorizontal::Use();
        m_Days = IntField("Days", m_Days);
        if (Gui::Button("Skip Dash Day")) Send(New<SkipDashDayDebug>(m_Days));
    }
    {
        const auto row = UsableHorizontal::Use();
        m_ShowNext = Gui::Toggle(m_ShowNext, "To the day's last minute");
        if (Gui::Button("Skip Dash Hour")) Send(New<SkipDashHourDebug>(m_ShowNext));
    }
    // The enabled state outlives this method, so it is put back for whatever is drawn next.
    Gui::SetEnabled(true);
    Gui::Label(m_Status);
}

void CheatMenuDashPage::Send(const Ref<RPC::Command>& command) {
    // Written before the request, so that a callback's text replaces this one and not the other
    // way round.
    m_Status = Concat("Sent ", command->Name);
    // A null request means that nothing is under way, so the buttons stay usable. The flag is
    // written after the call returns, so a callback has to come later than that for its reset to
    // hold.
    m_Waiting =
        command
            ->RequestResponse<QuorRPC::DevCommand::UnreadReply>(engine::Bind(this, &CheatMenuDashPage::OnSent),
                                                                engine::Bind(this, &CheatMenuDashPage::OnRefused))
            .Get() != nullptr;
}

bool CheatMenuDashPage::OnSent(const Ref<QuorRPC::DevCommand::UnreadReply>&) {
    m_Waiting = false;
    m_Status = "Done";
    // The commands answer with the dash, which the dash's own fetch applies in full.
    if (const Ref<AccountDash> dash = Director::Get<AccountDash>()) dash->GetInfo();
    return true;
}

// Frees the buttons for another try. Unlike a success, a refusal fetches no fresh dash.
void CheatMenuDashPage::OnRefused(RPC::ErrorType error, int code) {
    m_Waiting = false;
    m_Status = Format("Refused: {0} {1}", error, code);
}
