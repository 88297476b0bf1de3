/*
 * Runs a development overlay that lists pages of cheats and draws the chosen one with an
 * immediate-mode GUI. Install() creates the menu, and Awake() makes the pages and hands them their
 * tabs. Update() then handles the opening gesture, the scale and pages that have become
 * unavailable, while Draw() is registered only as long as the menu is open. m_Shown decides
 * between the list and a page, and SetOpen() changes the open state, the input blocker and the
 * draw handler together.
 */
#include "debug/cheatmenu/cheat_menu.h"

#include <algorithm>

#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/util/gui_util.h"
#include "core/util/util.h"
#include "debug/cheatmenu/cheat_menu_page.h"
#include "debug/cheatmenu/pages/cheat_menu_debug_options_page.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/gfx/screen.h"
#include "engine/gui/gui.h"
#include "engine/host/host.h"
#include "engine/input/input.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"

QUOR_REGISTER(CheatMenu) {
    // The development build makes the one panel.
    type.Mark(engine::MadeByCode{});
    QUOR_FIELDS(m_InputBlocker);
}

using engine::Gui;
using engine::Input;

namespace {

constexpr int OpeningFingers = 3;
/// Above every menu and popup.
constexpr int BlockerSortOrder = 30000;
constexpr Color BlockerShade{0.0f, 0.0f, 0.0f, 0.35f};
/// Around the panel, in GUI units.
constexpr float Margin = 8;
constexpr float HeaderHeight = 28;
constexpr const char* ListTitle = "Cheat Menu";
/// Opaque, so that the game beneath does not get in the way of reading.
constexpr engine::GuiStyle PanelStyle{.Background{0.07f, 0.08f, 0.13f, 0.96f}, .Padding = 6.0f};

Ref<engine::SceneObject> MakeInputBlocker(const Ref<engine::Transform>& parent) {
    const Ref<engine::SceneObject> blocker =
        engine::SceneObject::Create("InputBlocker", TypeOf<engine::RectTransform>());
    blocker->GetTransform()->SetParent(parent);
    const Ref<engine::Canvas> canvas = blocker->AddComponent<engine::Canvas>();
    // Without its own sorting the canvas would not use the order set next.
    canvas->SetOverrideSorting(true);
    canvas->SetSortOrder(BlockerSortOrder);
    const Ref<engine::RectTransform> shade =
        engine::SceneObject::Create("Shade", blocker->GetTransform())->GetComponent<engine::RectTransform>();
    // Anchors in opposite corners with zero offsets stretch the shade over its whole parent,
    // whatever the size.
    shade->SetAnchors({0, 0}, {1, 1});
    shade->SetOffsets({0, 0}, {0, 0});
    shade->GetSceneObject()->AddComponent<engine::Image>()->SetColor(BlockerShade);
    blocker->SetActive(false);
    return blocker;
}

std::vector<Ref<CheatMenuTab>> MakeTabs() {
    std::vector<Ref<CheatMenuTab>> tabs;
    // Tabs are found through the type table, so a new tab type needs no entry here.
    for (const engine::Type* type : engine::TypeTable::All()) {
        if (type->IsA<CheatMenuTab>() && type->CanCreate()) tabs.push_back(Cast<CheatMenuTab>(type->Create()));
    }
    return tabs;
}

bool IsListed(const engine::Type& type) {
    // The mark is inherited, so putting it on a page type also hides the types derived from it.
    return type.IsA<CheatMenuPage>() && type.CanCreate() && !type.FindInheritedMark<CheatMenu::IgnorePageAttribute>();
}

} // namespace

void CheatMenu::Install() {
    if (Core::Util::IsRelease() || Exists()) return;
    const Ref<CheatMenu> menu = engine::SceneObject::Create("CheatMenu")->AddComponent<CheatMenu>();
    // A scenario opens the menu with its own commands, so that its taps reach the game.
    if (QuorDebugOptions::OpenCheatMenuOnBoot.IsSet() && !engine::Host::IsScripted()) menu->Open();
}

void CheatMenu::Awake() {
    StaticManager::Awake();
    // A menu that is not the instance gets neither blocker nor pages.
    if (Instance() != this) return;
    if (!m_InputBlocker) m_InputBlocker = MakeInputBlocker(GetTransform());
    MakePages();
}

void CheatMenu::OnDestroy() {
    // Left registered, the handler would outlive the menu that it is bound to.
    if (m_IsOpen) Gui::Drawing() -= engine::Bind(this, &CheatMenu::Draw);
    StaticManager::OnDestroy();
}

void CheatMenu::OnApplicationQuit() {
    CheatMenuDebugLog::OnApplicationQuit();
}

void CheatMenu::MakePages() {
    const std::vector<Ref<CheatMenuTab>> tabs = MakeTabs();
    for (const engine::Type* type : engine::TypeTable::All()) {
        if (!IsListed(*type)) continue;
        const Ref<CheatMenuPage> page = Cast<CheatMenuPage>(type->Create());
        CheatMenuPage::Tabs own;
        std::ranges::copy_if(tabs, std::back_inserter(own),
                             [&](const Ref<CheatMenuTab>& tab) { return &tab->CheatMenuPage() == type; });
        page->OnInitialize(std::move(own));
        m_Pages.push_back(page);
    }
}

std::vector<Ref<CheatMenuPage>> CheatMenu::AvailablePages() const {
    std::vector<Ref<CheatMenuPage>> listed;
    std::ranges::copy_if(m_Pages, std::back_inserter(listed),
                         [](const Ref<CheatMenuPage>& page) { return page->IsAvailable(); });
    // Lower priorities come first and names break ties: "Zones" with priority 0 stands before
    // "Army" with priority 1.
    std::ranges::stable_sort(listed, [](const Ref<CheatMenuPage>& a, const Ref<CheatMenuPage>& b) {
        if (a->Priority() != b->Priority()) return a->Priority() < b->Priority();
        return a->Name() < b->Name();
    });
    return listed;
}

void CheatMenu::Open() {
    SetOpen(true);
}

void CheatMenu::Close() {
    SetOpen(false);
}

// Finds only pages that are available now; on false the menu is left as it was. Asking for the
// page already shown keeps its scroll position and does not call OnBecameActive() again.
bool CheatMenu::ShowPage(std::string_view name) {
    for (const Ref<CheatMenuPage>& page : AvailablePages()) {
        if (page->Name() != name) continue;
        Open();
        if (m_Shown != page) Show(page);
        return true;
    }
    return false;
}

void CheatMenu::ShowList() {
    m_Shown = nullptr;
}

void CheatMenu::Show(const Ref<CheatMenuPage>& page) {
    m_Shown = page;
    m_PageScroll = {};
    page->OnBecameActive();
}

void CheatMenu::SetOpen(bool open) {
    // Keeps the handler registered once at most: a second Open() would otherwise add Draw() again.
    if (open == m_IsOpen) return;
    m_IsOpen = open;
    m_InputBlocker->SetActive(open);
    if (open) {
        m_OpenedAt = engine::Time::RealtimeSinceStartup();
        Gui::Drawing() += engine::Bind(this, &CheatMenu::Draw);
        return;
    }
    Gui::Drawing() -= engine::Bind(this, &CheatMenu::Draw);
    // m_Shown is kept, so the next opening returns to this page, without another OnBecameActive().
    if (m_Shown) m_Shown->OnPostClose();
}

bool CheatMenu::WasOpeningGesture() const {
    if (Input::WasKeyPressed(engine::Key::F1)) return true;
    int down = 0;
    bool landed = false;
    for (const engine::Touch& touch : Input::Touches()) {
        if (touch.IsDown()) ++down;
        landed |= touch.Phase == engine::TouchPhase::Began;
    }
    // Needs a finger to land in this frame and exactly three to be down. Three fingers held still
    // therefore do not toggle the menu again, and a fourth one landing does not either.
    return landed && down == OpeningFingers;
}

void CheatMenu::Update() {
    if (WasOpeningGesture()) SetOpen(!m_IsOpen);
    // The panel is as wide as a phone's screen allows, whatever its pixels.
    if (m_IsOpen) Gui::SetScale(static_cast<float>(engine::Screen::Width()) / (Width() + 2 * Margin));
    // A page that the new game state does not list goes back to the list.
    if (m_Shown && !m_Shown->IsAvailable()) ShowList();
}

Rect CheatMenu::Panel() const {
    // The panel slides in from the left.
    const double opening = std::clamp((engine::Time::RealtimeSinceStartup() - m_OpenedAt) / OPEN_TIME, 0.0, 1.0);
    // At the start the left edge is at -Width(), just out of sight; halfway through, half of the
    // width and margin is still hidden; at the end it rests at Margin.
    const float hidden = static_cast<float>(1.0 - opening) * (Width() + Margin);
    return {Margin - hidden, Margin, Width(), Height()};
}

void CheatMenu::Draw() {
    {
        // The inner scope ends the panel's area before FinishPass() may close the menu.
        const auto panel = Core::GUIUtil::UsableArea::Use(Panel(), &PanelStyle);
        DrawHeader();
        Gui::Space(SPACE_SIZE);
        if (m_Shown) {
            DrawShownPage();
        } else {
            DrawList();
        }
    }
    FinishPass();
}

void CheatMenu::DrawHeader() {
    const auto row = Core::GUIUtil::UsableHorizontal::Use(engine::GuiLayout{.Height = HeaderHeight});
    if (m_Shown && Gui::Button("< Pages", nullptr, {.Width = Width() / BUTTONS_PER_PAGE})) ShowList();
    // Reads m_Shown after the back button, so a press shows the list's title in the same pass.
    Gui::Label(m_Shown ? m_Shown->Name() : ListTitle);
    if (Gui::Button("Close", nullptr, {.Width = Width() / BUTTONS_PER_PAGE})) Close();
}

void CheatMenu::DrawList() {
    const std::vector<Ref<CheatMenuPage>> pages = AvailablePages();
    const auto scroll = Core::GUIUtil::UsableScrollRect::Use(m_ListScroll);
    // Sets aside one space for each button in a row: 380 units with four buttons and a space of 5
    // leave 90 for each.
    const float buttonWidth = (Width() - SPACE_SIZE * BUTTONS_PER_PAGE) / BUTTONS_PER_PAGE;
    for (size_t first = 0; first < pages.size(); first += BUTTONS_PER_PAGE) {
        const auto row = Core::GUIUtil::UsableHorizontal::Use();
        // The last row may be short: six pages at four to a row give rows of four and two.
        for (size_t i = first; i < std::min(first + BUTTONS_PER_PAGE, pages.size()); ++i) {
            if (Gui::Button(pages[i]->Name(), nullptr, {.Width = buttonWidth})) Show(pages[i]);
        }
    }
}

void CheatMenu::DrawShownPage() {
    // A reference of its own, so that the call keeps its page even if the page's code changes
    // m_Shown.
    const Ref<CheatMenuPage> page = m_Shown;
    const auto scroll = Core::GUIUtil::UsableScrollRect::Use(m_PageScroll);
    // A page that fails is told in the log, and the rest of the menu is still drawn.
    try {
        page->DrawGUI();
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
}

void CheatMenu::FinishPass() {
    if (!m_Shown || !m_Shown->CloseMenu) return;
    // A page asks to be closed through this flag. It is cleared first, or the menu would close
    // again on the first pass after its next opening.
    m_Shown->CloseMenu = false;
    Close();
}
