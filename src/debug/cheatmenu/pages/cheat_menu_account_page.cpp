/*
 * Shows the account's ID, level, age and properties, and lets a tester change the level, the
 * experience and the age. Figures are read when the page becomes active and held in members, so
 * the controls edit targets and the account changes only on a button press. A change ends in a
 * local login: at once for level and experience, after the server's successful reply for the age.
 * Level indices count from 0, while the displayed and target levels count from 1.
 */
#include "debug/cheatmenu/pages/cheat_menu_account_page.h"

#include "account/account_properties.h"
#include "account/prefs/account_battle_stats.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "core/util/gui_util.h"
#include "debug/cheatmenu/cheat_menu.h"
#include "debug/commands/dev_commands.h"
#include "engine/base/format.h"
#include "engine/device/clipboard.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "items/keys/currency_data.h"
#include "meta/level/account_level_data.h"
#include "meta/level/account_level_service.h"
#include "network/rpc/request.h"

QUOR_REGISTER(CheatMenuAccountPage) {}

using Core::GUIUtil::UsableHorizontal;
using engine::Gui;

namespace {

constexpr float SectionSpace = 10;
const Color Shown{0.3f, 0.85f, 0.4f};

int32_t RequiredExperience(int32_t levelIndex) {
    // Stays 0 when the service fills in nothing for the index.
    int32_t xp = 0;
    AccountLevelService::TryGetRequiredExperienceForLevelIndex(levelIndex, xp);
    return xp;
}

void DrawValueRow(const std::string& id, const std::string& value) {
    const auto row = UsableHorizontal::Use();
    Gui::Label(id, nullptr, {.Width = CheatMenu::HalfWidth()});
    Gui::Label(value);
}

} // namespace

void CheatMenuAccountPage::OnBecameActive() {
    if (!Director::Exists<QuorAccount>()) return;
    m_AccountLevel = AccountLevelService::GetCurrentLevelIndex();
    m_MaxLevel = AccountLevelDB::MaxLevelIndex();
    // The target is the current level counted from 1: index 4 gives 5, which IsDirty takes as
    // unchanged.
    m_TargetLevel = m_AccountLevel + 1;
    m_AccountExperience = AccountLevelService::GetCurrentExperience();
    m_MaxExperience = RequiredExperience(m_MaxLevel);
    m_TargetExperience = m_AccountExperience;
    m_DaysSinceCreation = QuorAccount::User()->DaysSinceAccountCreation();
}

bool CheatMenuAccountPage::IsDirty() const {
    return m_TargetLevel != m_AccountLevel + 1 || m_AccountExperience != m_TargetExperience;
}

void CheatMenuAccountPage::DrawGUI() {
    if (!Director::Exists<QuorAccount>()) return;
    CheatMenuPage::DrawGUI();
    const std::string& id = QuorAccount::User()->ID();
    Gui::Label(Concat("Account ID: ", id));
    if (Gui::Button("Copy ID")) engine::Clipboard::SetText(id);

    // Both calls below leave the enabled flag as their own buttons needed it, so it is put back
    // before the properties are drawn.
    const bool wasEnabled = Gui::IsEnabled();
    DrawLevel();
    DrawCreationTime();
    Gui::SetEnabled(wasEnabled);
    Gui::Space(SectionSpace);
    DrawAccountProperties();
}

void CheatMenuAccountPage::DrawLevel() {
    Gui::Label(Format("XP: {0}/{1}", m_AccountExperience, m_MaxExperience));
    Gui::Label(Format("Level: {0}/{1}", m_AccountLevel + 1, m_MaxLevel + 1));
    if (const int32_t level = MinMaxIntField(m_TargetLevel, 1, m_MaxLevel + 1, 1, "Target Level");
        level != m_TargetLevel) {
        m_TargetLevel = level;
        // The two targets move together: level 7 sets the experience that index 6 requires, and
        // the slider below already starts from it in this pass.
        m_TargetExperience = RequiredExperience(level - 1);
    }
    Gui::Label(Concat("Target XP: ", m_TargetExperience));
    const int32_t experience =
        engine::ToInt(Gui::Slider(static_cast<float>(m_TargetExperience), 0.0f, static_cast<float>(m_MaxExperience)));
    if (experience != m_TargetExperience) {
        m_TargetExperience = experience;
        // A negative result counts as index 0, so the target level never falls below 1 here; index
        // 3 gives level 4.
        m_TargetLevel = std::max(AccountLevelService::GetLevelFromExperience(experience), 0) + 1;
    }
    Gui::SetEnabled(IsDirty());
    if (Gui::Button("Apply")) Apply();
}

// Sends differences, not totals: from index 4 to target level 8 it sends 8 - 4 - 1 = 3 levels, and
// from 1200 to 3000 experience it sends 1800. A lower target gives a negative difference.
void CheatMenuAccountPage::Apply() {
    if (!IsDirty()) return;
    // Both are sent even when one of them does not change, and the login that follows rebuilds the account.
    RouteTransaction({{KeyData::AccountLevelID, m_TargetLevel - m_AccountLevel - 1}});
    RouteTransaction({{CurrencyData::XPID, m_TargetExperience - m_AccountExperience}});
    RequestLocalLogin();
}

void CheatMenuAccountPage::DrawCreationTime() {
    // DrawLevel may have left the GUI disabled for want of changes.
    Gui::SetEnabled(true);
    m_DaysSinceCreation = IntField("Days Since Creation", m_DaysSinceCreation);
    // A negative number can stand in the field but cannot be sent; 0 can.
    Gui::SetEnabled(m_DaysSinceCreation >= 0);
    if (Gui::Button("Set Days Since Creation")) SetDaysSinceCreation();
    if (!m_Status.empty()) Gui::Label(m_Status, &SmallStyle());
}

void CheatMenuAccountPage::SetDaysSinceCreation() {
    Director::Get<QuorAccount>()->DebugSetDaysSinceAccountCreation(m_DaysSinceCreation);
    // The account's age lives on the server; the login after its reply brings it to the device.
    m_Status = "The request has been sent";
    // Kept in a member so that the failure handler can read the server's message from it. A
    // failure changes only the status and asks for no login.
    m_CreationRequest = New<QuorRPC::Command::SetDaysSinceAccountCreationRequest>(m_DaysSinceCreation)
                            ->RequestResponse<QuorRPC::Command::SetDaysSinceAccountCreationResponse>(
                                engine::Bind(this,
                                             [this](const Ref<QuorRPC::Command::SetDaysSinceAccountCreationResponse>&) {
                                                 m_Status = "The account's creation time is set";
                                                 RequestLocalLogin();
                                                 return true;
                                             }),
                                engine::Bind(this, [this](RPC::ErrorType type, int code) {
                                    // The server's own words, when it answered at all.
                                    const std::string said =
                                        m_CreationRequest ? m_CreationRequest->ErrorMessage() : std::string();
                                    m_Status = said.empty() ? Format("The request failed: {0} {1}", type, code)
                                                            : "The server refused it: " + said;
                                }));
}

void CheatMenuAccountPage::DrawAccountProperties() {
    {
        const auto row = UsableHorizontal::Use();
        Gui::SetTint(m_DrawBattleProperties ? Color::White : Shown);
        if (Gui::Button("Account Properties", nullptr, {.Width = CheatMenu::HalfWidth()}))
            m_DrawBattleProperties = false;
        // The flag may have changed since the first tint, because the button above acts within the
        // pass.
        Gui::SetTint(m_DrawBattleProperties ? Shown : Color::White);
        if (Gui::Button("Battle Properties")) m_DrawBattleProperties = true;
        // A tint stays in force until it is set again, so without this the rows below could take
        // on the colour of the chosen button.
        Gui::SetTint(Color::White);
    }
    if (m_DrawBattleProperties) {
        if (!GameStateManager::IsGameState(GameState::BattleOrSandbox)) {
            Gui::Label("Can't view battle properties outside of battle");
            return;
        }
        for (const auto& [property, value] : AccountBattleStats::GetCurrentsStats())
            DrawValueRow(property->ID(), property->Enabled() ? engine::ToString(value) : "(disabled)");
        return;
    }
    for (const auto& [property, value] : QuorAccount::Properties()->GetAllValues())
        DrawValueRow(property->ID(), engine::ToString(value));
}
