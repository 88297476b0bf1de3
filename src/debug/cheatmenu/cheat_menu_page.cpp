/*
 * Supplies what the pages of the menu share: default drawing and availability, styles, a challenge
 * row, number fields, and the ways to change holdings or log in again. A page's DrawGUI goes
 * through its sections, and each section draws its header and, when unfolded, its content through
 * DrawGUIInternal. Fields keep no value here: the caller passes the current one in on each pass
 * and stores what comes back. Styles are made once, on first use, and then shared by reference.
 */
#include "debug/cheatmenu/cheat_menu_page.h"

#include "app/login/super_login_state_transition.h"
#include "app/states/game_state_manager.h"
#include "core/logging/str.h"
#include "core/util/gui_util.h"
#include "debug/commands/cheat_message.h"
#include "engine/base/format.h"
#include "engine/gui/gui.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"

using engine::Gui;
using engine::GuiStyle;
using engine::TextAnchor;

namespace {

constexpr float SmallFontSize = 10;
constexpr float ExtraSmallFontSize = 8;
constexpr float SectionSpace = 5;

GuiStyle MakeSmallStyle() {
    return {
        .FontSize = SmallFontSize, .TextColor = Color::White, .Alignment = TextAnchor::MiddleLeft, .WordWrap = true};
}

GuiStyle MakeSmallButtonStyle() {
    // Starts from the skin's button, so whatever is not set below looks as other buttons do.
    GuiStyle style = Gui::Skin().Button;
    style.FontSize = SmallFontSize;
    style.WordWrap = true;
    style.TextColor = Color::White;
    return style;
}

GuiStyle MakeExtraSmallButtonStyle() {
    // Inherits wrapping and white text from the small style, so a change there reaches this one
    // too.
    GuiStyle style = CheatMenuPage::SmallButtonStyle();
    style.FontSize = ExtraSmallFontSize;
    return style;
}

} // namespace

// A page that overrides this must call it to have its sections drawn, as the account page does.
void CheatMenuPage::DrawGUI() {
    for (const Ref<CheatMenuTab>& tab : m_Tabs) tab->DrawGUI();
}

bool CheatMenuPage::IsAvailable() const {
    return GameStateManager::IsInGame();
}

const GuiStyle& CheatMenuPage::RowStyle() {
    // The skin is read on the first call only; a skin changed later does not reach this copy.
    static const GuiStyle style = [] {
        GuiStyle row = Gui::Skin().Box;
        row.Alignment = TextAnchor::MiddleLeft;
        return row;
    }();
    return style;
}

// The bullet is part of the button's text, so a search by exact text needs the whole of it: a
// folded section "Gold" is "○  Gold" and an unfolded one "●  Gold".
std::string CheatMenuPage::BulletRow(bool on, std::string_view name) {
    return Concat(on ? "●" : "○", "  ", name);
}

const GuiStyle& CheatMenuPage::SmallStyle() {
    static const GuiStyle m_SmallStyle = MakeSmallStyle();
    return m_SmallStyle;
}

const GuiStyle& CheatMenuPage::SmallButtonStyle() {
    static const GuiStyle m_SmallButtonStyle = MakeSmallButtonStyle();
    return m_SmallButtonStyle;
}

const GuiStyle& CheatMenuPage::ExtraSmallButtonStyle() {
    static const GuiStyle m_ExtraSmallButtonStyle = MakeExtraSmallButtonStyle();
    return m_ExtraSmallButtonStyle;
}

void CheatMenuPage::DrawChallenge(std::string_view displayID, std::string_view id, int32_t progress, int32_t target,
                                  bool isClaimable, std::string_view propertyID, std::string_view condition01,
                                  std::string_view condition02,
                                  const std::function<void(const std::string&, int32_t)>& setProgress,
                                  const std::function<void(const std::string&)>& claimChallenge,
                                  std::string_view additionalText) {
    using namespace Core;
    const auto row = GUIUtil::UsableHorizontal::Use(&Gui::Skin().Box);
    {
        const auto column = GUIUtil::UsableVertical::Use();
        Gui::Label(Concat(displayID, ": "), &SmallStyle());
        // Empty conditions leave no underscore behind: property "Kill" with conditions "" and
        // "Boss" gives "(Kill_Boss)".
        Str::Add("(", propertyID);
        if (!condition01.empty()) Str::Add("_", condition01);
        if (!condition02.empty()) Str::Add("_", condition02);
        Str::Add(")");
        Gui::Label(Str::Finish(), &SmallStyle());
        if (!additionalText.empty()) Gui::Label(additionalText, &SmallStyle());
    }
    if (setProgress) {
        // The callback runs inside the pass, and only when the field returns another number than
        // it was given; the number is not held to the target here.
        if (const int32_t entered = IntField(progress); entered != progress) setProgress(std::string(id), entered);
        Gui::Label(Concat("/", target), &SmallStyle());
    } else {
        Gui::Label(Concat(progress, "/", target), &SmallStyle());
    }
    Gui::SetEnabled(isClaimable);
    // Without a callback no button is drawn at all; with one, isClaimable decides only whether it
    // can be pressed.
    const bool claimed = claimChallenge && Gui::Button("Claim", &SmallButtonStyle());
    // Set to true whatever it was before, so a caller that draws with the GUI disabled must
    // disable it again afterwards.
    Gui::SetEnabled(true);
    if (claimed) claimChallenge(std::string(id));
}

void CheatMenuPage::DrawChallenge(std::string_view id, int32_t progress, int32_t target, bool isClaimable,
                                  std::string_view propertyID, std::string_view condition01,
                                  std::string_view condition02,
                                  const std::function<void(const std::string&, int32_t)>& setProgress,
                                  const std::function<void(const std::string&)>& claimChallenge,
                                  std::string_view additionalText) {
    DrawChallenge(id, id, progress, target, isClaimable, propertyID, condition01, condition02, setProgress,
                  claimChallenge, additionalText);
}

void CheatMenuPage::RouteTransaction(const Inventory& delta) {
    // Signed amounts mean that a negative count takes items away: -3 removes three.
    CheatMessage::Route(
        CheatMessage::Type::Transaction,
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), delta));
}

void CheatMenuPage::RequestLocalLogin() {
    GameStateManager::RequestState(GameState::Login, New<SuperLoginStateTransition::Context>(false, LoginType::Local));
}

int32_t CheatMenuPage::IntField(int32_t value) {
    return Core::GUIUtil::IntField(value);
}

int32_t CheatMenuPage::IntField(std::string_view name, int32_t value, int maxLength) const {
    return Core::GUIUtil::IntField(name, value, maxLength);
}

float CheatMenuPage::FloatField(std::string_view name, float value) const {
    return Core::GUIUtil::FloatField(name, value);
}

int32_t CheatMenuPage::MinMaxIntField(int32_t value, int32_t min, int32_t max, int32_t increment,
                                      std::string_view label) const {
    return Core::GUIUtil::MinMaxIntField(value, min, max, increment, label);
}

float CheatMenuPage::MinMaxFloatField(float value, float min, float max, float increment,
                                      std::string_view label) const {
    return Core::GUIUtil::MinMaxFloatField(value, min, max, increment, label);
}

int32_t CheatMenuPage::IntSlider(int32_t value, int32_t min, int32_t max, std::string_view label) const {
    return Core::GUIUtil::IntSlider(value, min, max, label);
}

int32_t CheatMenuPage::DrawTimeBox(std::string_view name, int32_t value) const {
    return Core::GUIUtil::DrawTimeBox(name, value);
}

void CheatMenuPage::GameObjectOnOff(std::string_view name) const {
    Core::GUIUtil::GameObjectOnOff(name);
}

void CheatMenuPage::ShaderOnOff(std::string_view name) const {
    Core::GUIUtil::ShaderOnOff(name);
}

void CheatMenuTab::DrawGUI() {
    if (Gui::Button(CheatMenuPage::BulletRow(m_Active, Name()), &CheatMenuPage::RowStyle())) m_Active = !m_Active;
    // Read after the button, so a press shows or hides the content within the same pass.
    if (!m_Active) return;
    {
        const auto row = Core::GUIUtil::UsableHorizontal::Use();
        {
            // This empty column closes with its own braces before the content's column opens;
            // without them the content would be nested in it instead of beside it.
            const auto indent = Core::GUIUtil::UsableVertical::Use();
        }
        const auto content = Core::GUIUtil::UsableVertical::Use();
        DrawGUIInternal();
    }
    Gui::Space(SectionSpace);
}
