/*
 * Hosts sub-pages found through the type table and draws the one picked in a grid. OnInitialize
 * creates and sorts them once and subscribes to event phase and game state messages, whose
 * handlers merely raise a flag. The next IsAvailable call made in game consumes that flag and
 * rebuilds the offered pages, their names and the selected index. DrawGUI works from these cached
 * lists, so IsAvailable must run first for a change to show.
 */
#include "debug/cheatmenu/pages/events/cheat_menu_events.h"

#include <algorithm>

#include "app/states/game_state_manager.h"
#include "core/states/game_state_message.h"
#include "core/util/gui_util.h"
#include "debug/cheatmenu/cheat_menu.h"
#include "engine/gui/gui.h"
#include "engine/reflect/register.h"
#include "liveops/events/account_events.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"

QUOR_REGISTER(CheatMenuEvents) {}
QUOR_REGISTER(CheatMenuEvents::CheatMenuEventsPage) {
    type.Mark(CheatMenu::IgnorePageAttribute{});
}

using engine::Gui;

namespace {

constexpr float LabelFontSize = 10;

} // namespace

void CheatMenuEvents::OnInitialize(Tabs tabs) {
    CheatMenuPage::OnInitialize(std::move(tabs));
    for (const engine::Type* type : engine::TypeTable::All()) {
        // A creatable type derived from the page base joins by being registered, with no list to
        // extend here. CanCreate leaves out types that can't be instantiated.
        if (type->IsA<CheatMenuEventsPage>() && type->CanCreate())
            m_Pages.push_back(Cast<CheatMenuEventsPage>(type->Create()));
    }
    // Higher priorities come first: 1000, then 0, then -1000. Exchanges and Piggy Bank share
    // -2000, and the stable sort keeps such ties in type table order.
    std::ranges::stable_sort(m_Pages, [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
    // The handlers do no work themselves, so a burst of messages costs one rebuild at the next
    // IsAvailable call.
    for (const EventMessage::Type kind : {EventMessage::Type::OnPrePhase, EventMessage::Type::OnMainPhase,
                                          EventMessage::Type::OnPostPhase, EventMessage::Type::OnEnded})
        EventMessage::RegisterAction(kind, engine::Bind(this, &CheatMenuEvents::DoUpdateAvailable));
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                     engine::Bind(this, &CheatMenuEvents::DoUpdateAvailableOnState));
}

bool CheatMenuEvents::IsAvailable() const {
    if (!GameStateManager::IsInGame() || !Director::Exists<AccountEvents>()) return false;
    // The flag is read and cleared in one step. The guard above returns before this, so a flag
    // raised outside the game stays set until the page can use it.
    if (std::exchange(m_DoUpdateAvialable, false)) UpdateAvailablePages();
    return !m_AvailablePages.empty();
}

Ref<CheatMenuEvents::CheatMenuEventsPage> CheatMenuEvents::SelectedPage() const {
    // This also covers an empty list, where index 0 is not below size 0 and the result is null.
    if (m_PageIndex < 0 || m_PageIndex >= static_cast<int>(m_AvailablePages.size())) return nullptr;
    return m_AvailablePages[static_cast<size_t>(m_PageIndex)];
}

void CheatMenuEvents::UpdateAvailablePages() const {
    // Must be read before the list is cleared, because m_PageIndex refers to the old list.
    const Ref<CheatMenuEventsPage> selected = SelectedPage();
    m_AvailablePages.clear();
    // A page's IsAvailable may also fetch what it draws, as the piggy bank's does, so this pass
    // prepares pages as well as filtering them.
    std::ranges::copy_if(m_Pages, std::back_inserter(m_AvailablePages),
                         [](const Ref<CheatMenuEventsPage>& page) { return page->IsAvailable(); });
    // The old names and index remain, but SelectedPage gives null for an empty list. When pages
    // return, the first one is therefore chosen afresh.
    if (m_AvailablePages.empty()) return;
    m_PageNames.resize(m_AvailablePages.size());
    std::ranges::transform(m_AvailablePages, m_PageNames.begin(), [](const auto& page) { return page->Name(); });
    // The selection follows the page, not the position. If the page at 0 drops out while the one
    // at 2 is selected, the index becomes 1 and OnBecameActive is not called, so whatever was
    // entered there survives.
    const auto kept = std::ranges::find(m_AvailablePages, selected);
    if (selected && kept != m_AvailablePages.end()) {
        m_PageIndex = static_cast<int>(kept - m_AvailablePages.begin());
        return;
    }
    m_PageIndex = 0;
    m_AvailablePages.front()->OnBecameActive();
}

void CheatMenuEvents::DrawGUI() {
    if (!Director::Exists<AccountEvents>()) return Gui::Label("Can't find the EventDirector!");
    if (m_Pages.empty()) return Gui::Label("No CheatMenuEventsPage(s) found");
    if (m_AvailablePages.empty()) return Gui::Label("No Available CheatMenuEventsPage(s)");
    CheatMenuPage::DrawGUI();
    {
        // The inner scope ends the box before the sub-page draws, which keeps the page's content
        // outside the grid's frame.
        const auto box = Core::GUIUtil::UsableVertical::Use(&Gui::Skin().Box);
        const int picked = Core::GUIUtil::SelectionGrid(m_PageIndex, m_PageNames, SubPagesPerRow);
        if (picked != m_PageIndex) {
            m_PageIndex = picked;
            m_AvailablePages[static_cast<size_t>(picked)]->OnBecameActive();
        }
    }
    const Ref<CheatMenuEventsPage> page = SelectedPage();
    if (!page) return;
    page->DrawGUI();
    // The sub-page's request to close is cleared as it is read, so it closes the menu once and is
    // not still set at the next opening.
    if (std::exchange(page->CloseMenu, false)) Close();
}

bool CheatMenuEvents::CheatMenuEventsPage::IsAvailable() const {
    return GameStateManager::GetGameState() == GameState::MainMenu;
}

const engine::GuiStyle& CheatMenuEvents::CheatMenuEventsPage::TitleStyle() {
    // The GUI's one typeface has no bold face; a title shows brighter.
    static const engine::GuiStyle style = [] {
        engine::GuiStyle title = Gui::Skin().Label;
        title.TextColor = Color::Yellow;
        return title;
    }();
    return style;
}

// Built on the first call from the skin as it is then, and shared by later calls.
const engine::GuiStyle& CheatMenuEvents::CheatMenuEventsPage::LabelStyle() {
    static const engine::GuiStyle style = [] {
        engine::GuiStyle label = Gui::Skin().Label;
        label.Alignment = engine::TextAnchor::MiddleLeft;
        label.FontSize = LabelFontSize;
        return label;
    }();
    return style;
}
