/*
 * Opens and closes menus against a stack whose top is the menu in front. Opening finds the menu in
 * m_Menus, asks whether it can open, covers the current top, pushes an entry and shows the menu; a
 * closed menu is popped in __CloseMenuInternal, and RevealTop brings back what lay under it. Both
 * paths show menus through OpenMenuInternal, so the update slots, the shared background and the
 * banner ad state follow the menu shown. Menus and message handlers run in the middle of these
 * steps and may open or close others, which is why tops and states are read again.
 */
#include "ui/menus/menu_manager.h"

#include "engine/input/input.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "ui/menus/menu_kinds.h"
#include "ui/menus/menu_log.h"
#include "ui/menus/tutorial_menu.h"

using State = GameMenu::State;

QUOR_ENUM(MenuMessage::Type, Opened, Closed, Backgrounded, Defocused, Refocused, SystemOpened, SystemClosed);

QUOR_REGISTER(MenuManager) {
    QUOR_FIELDS(m_MainCanvas, m_Blackground, m_BlackgroundButton);
}

namespace {

bool UsesBackground(const GameMenu& menu) {
    const auto* withBackground = dynamic_cast<const IMenuWithBlackground*>(&menu);
    return withBackground && withBackground->UseBackground();
}

void Defocus(const Ref<GameMenu>& menu) {
    menu->_MenuManagerDefocused();
    MenuMessage::Route(MenuMessage::Type::Defocused, menu);
}

} // namespace

Ref<GameMenu> MenuManager::OpenMenu(const engine::Type& menuType, const Ref<IMenuData>& menuData) {
    Ref<MenuOpenFail> fail;
    return OpenMenu(menuType, menuData, fail);
}

// An open menu takes the new record through Reopen, without being asked CanOpen and without a
// change to the stack. An unknown type returns null with `fail` null as well, so a null `fail`
// alone does not mean success.
Ref<GameMenu> MenuManager::OpenMenu(const engine::Type& menuType, const Ref<IMenuData>& menuData,
                                    Ref<MenuOpenFail>& fail) {
    fail = nullptr;
    const Ref<GameMenu> menu = FindToOpen(menuType);
    if (!menu) return nullptr;
    if (menu->IsOpen()) {
        menu->Reopen(menuData);
        return menu;
    }
    // The record may be a field that the closing of the top menu overwrites.
    const Ref<IMenuData> data = menuData;
    // Asked before anything is covered, so a refusal leaves the current top and the stack as they
    // were.
    if (!menu->CanOpen(data, fail)) return nullptr;
    MakeRoomFor(*menu);
    OpenMenuInternal(menu, m_MenuStack.PushToStack(*menu, data), false);
    return menu;
}

// Stricter than OpenMenu: for a menu that is already open this answers false with AlreadyOpen,
// where OpenMenu would reopen it and return it.
bool MenuManager::CanOpenMenu(const engine::Type& menuType, const Ref<IMenuData>& menuData, Ref<MenuOpenFail>& fail) {
    fail = nullptr;
    const Ref<GameMenu> menu = FindToOpen(menuType);
    if (!menu) return false;
    if (!menu->IsOpen()) return menu->CanOpen(menuData, fail);
    fail = New<AlreadyOpen>();
    return false;
}

void MenuManager::CloseMenu(const engine::Type& menuType) {
    if (const auto menu = m_Menus.Find(menuType)) {
        menu->CloseMenu();
    } else {
        MenuLog::Warning("Tried Closing a menu that doesn't exist. Type: " + menuType.Name());
    }
}

bool MenuManager::TryGetMenu(const engine::Type& menuType, Ref<GameMenu>& menu) const {
    menu = m_Menus.Find(menuType);
    return menu != nullptr;
}

bool MenuManager::TryGetOpenMenu(const engine::Type& menuType, Ref<GameMenu>& menu) const {
    menu = nullptr;
    return IsMenuOpen(menuType) && TryGetMenu(menuType, menu);
}

bool MenuManager::IsMenuOpen(const engine::Type& menuType) const {
    const auto menu = m_Menus.Find(menuType);
    return menu && menu->IsOpen();
}

bool MenuManager::IsMenuOpenOrClosing(const engine::Type& menuType) const {
    const auto menu = m_Menus.Find(menuType);
    return menu && MenuStateExtentions::IsOpenOrClosing(menu->MenuState());
}

bool MenuManager::IsMenuTypeOpen(const engine::Type& type) const {
    return std::ranges::any_of(m_Menus.Values(),
                               [&](const auto& menu) { return menu->IsOpen() && menu->GetType().IsA(type); });
}

bool MenuManager::IsMenuTypeOpenOrCovered(const engine::Type& type) const {
    return std::ranges::any_of(m_Menus.Values(), [&](const auto& menu) {
        const GameMenu::State state = menu->MenuState();
        return state != GameMenu::State::Closed && state != GameMenu::State::Closing && menu->GetType().IsA(type);
    });
}

// Compares the registered type by address, so a base class or an interface never matches here,
// unlike in IsMenuTypeOpen, which uses IsA.
bool MenuManager::IsMenuInStack(const engine::Type& menuType) const {
    return std::ranges::any_of(m_MenuStack.SortedStack(),
                               [&](const StackObject& entry) { return entry.StackType == &menuType; });
}

bool MenuManager::IsMenuOnTopOfStack(const engine::Type& menuType) const {
    const auto top = m_MenuStack.Peek();
    return top && top->StackType == &menuType;
}

Ref<GameMenu> MenuManager::TopMenu() const {
    const auto top = m_MenuStack.Peek();
    return top ? m_Menus.Find(*top->StackType) : nullptr;
}

Ref<engine::Camera> MenuManager::GetUiCamera() const {
    return m_MainCanvas ? m_MainCanvas->WorldCamera() : nullptr;
}

void MenuManager::HideBackground() {
    if (m_Blackground) m_Blackground->GetSceneObject()->SetActive(false);
}

bool MenuManager::RegisterMenu(const Ref<GameMenu>& menu, RegisterCanvasConflictResolution registerConflictResolution) {
    return m_Menus.Register(menu, registerConflictResolution);
}

void MenuManager::ResetMenus() {
    // Closes are completed first, and reveal nothing, so that none of them can show a menu that was already reset.
    const auto menus = m_Menus.Values();
    for (const auto& menu : menus) {
        if (menu && menu->MenuState() == State::Closing) menu->ChangeToClosed(false);
    }
    for (const auto& menu : menus) {
        if (menu) menu->_MenuManagerReset();
    }
    ClearQueue();
    m_MenuStack.Clear();
    HideBackground();
    m_QueueRefCount.clear();
    m_FullscreenUpdater = m_PopupUpdater = m_TutorialUpdater = nullptr;
}

void MenuManager::ClearList() {
    m_Menus.DestroyAll();
    ResetMenus();
}

std::string MenuManager::GetDebugString() const {
    const auto& root = m_MainCanvas->GetTransform();
    std::string text = Concat("[MenuManager] Debug output:\nCanvas: ", m_MainCanvas->GetRenderMode(),
                              ", pos: ", root->Position(), ", rot: ", root->EulerAngles(), "\n");
    const auto print = [](const Rect& r) { return Format("({0}, {1}, {2}, {3})", r.x, r.y, r.width, r.height); };
    int number = 0;
    for (const StackObject& entry : m_MenuStack.SortedStack()) {
        const auto canvas = m_Menus.Find(*entry.StackType)->GetCanvas();
        const auto& rect = canvas->GetRectTransform();
        text += Format(
            "[Stack {0} ({1}:{2})]: pos: {3}, scale: {4}, rot: {5}, rect: {6}, anchorMin: {7}, "
            "anchorMax: {8}, local rect: {9}\n",
            number++, entry.StackType, entry.SortOrder, rect->LocalPosition(), rect->LocalScale(),
            rect->LocalEulerAngles(), print(canvas->PixelRect()), rect->AnchorMin(), rect->AnchorMax(),
            print(rect->GetRect()));
    }
    return text;
}

// Overlays and other unstacked menus only send Closed. A stacked menu must be the top entry;
// otherwise an error is logged, the stack stays as it is and no message goes out. The pop comes
// before the message, so handlers already see the stack without the menu.
void MenuManager::__CloseMenuInternal(const Ref<GameMenu>& menu, bool openNext) {
    MenuLog::Info(Format("Closing menu: {0}", menu));
    if (UsesBackground(*menu)) HideBackground();
    if (!IsStacked(menu->GetSortOrder())) {
        MenuMessage::Route(MenuMessage::Type::Closed, menu);
        return;
    }

    const auto top = m_MenuStack.Peek();
    if (!top) return;
    if (top->StackType != &menu->GetTypeToRegisterAs()) {
        MenuLog::Error(Format("Tried closing a GameMenu but it is not on the top of the stack: {0}, top: {1}",
                              menu->GetTypeToRegisterAs().Name(), top->StackType));
        return;
    }
    m_MenuStack.PopFromStack(*menu);
    if (auto* updater = UpdaterOf(*menu); updater && Is<IMenuUpdateHandler>(menu)) *updater = nullptr;
    const int remaining = m_MenuStack.Count();
    // Handlers may open menus here, which the count detects: if the pop left 2 entries and a
    // handler pushes one, 3 > 2 and nothing is revealed, since the new menu is now on top.
    MenuMessage::Route(MenuMessage::Type::Closed, menu);
    // A menu that a subscriber has just opened is not to be opened a second time.
    if (openNext && m_MenuStack.Count() <= remaining) RevealTop(*menu);
}

void MenuManager::Awake() {
    StaticManager::Awake();
    if (m_BlackgroundButton) m_BlackgroundButton->Clicked += Bind(this, &MenuManager::OnBlackgroundClicked);
}

void MenuManager::Update() {
    if (engine::Input::WasBackPressed()) {
        if (const auto top = TopMenu()) top->_MenuManagerHandleEscape();
    }
    if (m_MenuStack.Count() == 0) HideBackground();
    // Each slot is read only when its turn comes, so a handler that an earlier OnUpdate has
    // removed is not called. The local Ref keeps the current one alive if it closes itself and
    // clears its slot.
    for (const auto* slot : {&m_FullscreenUpdater, &m_PopupUpdater, &m_TutorialUpdater}) {
        if (const Ref<IMenuUpdateHandler> updater = *slot) updater->OnUpdate();
    }
}

// The queue's coroutine runs in the TaskManager and uses this manager, so it has to be stopped
// along with it.
void MenuManager::OnDestroy() {
    StaticManager::OnDestroy();
    ClearQueue();
}

Ref<GameMenu> MenuManager::FindToOpen(const engine::Type& menuType) const {
    Ref<GameMenu> menu = m_Menus.Find(menuType);
    if (!menu) MenuLog::Error("MenuManager.OpenMenu() Unknown menu type " + menuType.FullName());
    return menu;
}

// Must run before the new entry is pushed, while TopMenu is still the menu to be covered. Overlays
// and tutorial menus leave it as it is; a menu of no known kind throws.
void MenuManager::MakeRoomFor(const GameMenu& menu) {
    const Ref<GameMenu> top = TopMenu();
    if (!top) return;
    if (Is<FullscreenMenu>(&menu)) {
        top->_MenuManagerBackgrounded(true);
        MenuMessage::Route(MenuMessage::Type::Backgrounded, top);
    } else if (Is<PopupMenu>(&menu)) {
        DefocusTop();
    } else if (!Is<OverlayMenu>(&menu) && !Is<TutorialMenu>(&menu)) {
        throw engine::Exception("Unhandled MenuType: " + menu.GetTypeToRegisterAs().Name());
    }
}

// Example: popup B opens while popup A is still closing over a fullscreen menu. A is closed at
// once without a reveal, the new top is the fullscreen menu, already Defocused, and no second
// Defocused message is sent. Had the closing menu been fullscreen, the one below would first be
// revealed and then defocused.
void MenuManager::DefocusTop() {
    Ref<GameMenu> top = TopMenu();
    if (top->MenuState() == State::Closing) {
        // It leaves now, while it is still on top. What a popup covered is visible and defocused already.
        top->ChangeToClosed(!Is<PopupMenu>(top));
        top = TopMenu();
        if (!top || top->MenuState() == State::Defocused) return;
    }
    Defocus(top);
}

// Shows a menu that already has its stack entry. With `refocus` it only returns to the front;
// otherwise it goes through a full open with the record kept in the entry. The order is placed
// afterwards, and the messages come last, when slots and background are settled.
void MenuManager::OpenMenuInternal(const Ref<GameMenu>& menu, const StackObject& entry, bool refocus) {
    MenuLog::Info(Format("Opening menu: {0}", menu));
    bool closedItself = false;
    if (refocus) {
        menu->_MenuManagerRefocused(entry.Data);
    } else {
        closedItself = menu->_MenuManagerOpen(entry.Data) && menu->MenuState() == State::Closed;
    }
    menu->PlaceAt(entry.SortOrder);

    // A menu that closed inside its own open has handed these back to the one underneath.
    if (!closedItself) {
        // A menu that is no update handler stores null, which pauses a covered menu of the same
        // kind: popup A stops updating while such a popup B is over it, and gets the slot back
        // when it is revealed.
        if (auto* updater = UpdaterOf(*menu)) *updater = Cast<IMenuUpdateHandler>(menu);
        // A popup that it has just opened keeps the background.
        if (menu->MenuState() != State::Defocused) {
            // Hiding comes first, so that a fullscreen menu which itself uses the background can
            // still turn it on.
            if (Is<FullscreenMenu>(menu)) HideBackground();
            ShowBackgroundFor(*menu, entry);
        }
    }
    m_AdController = Cast<IMenuAdController>(menu);
    if (m_AdController) m_AdController->SetBannerAdState();

    if (refocus) MenuMessage::Route(MenuMessage::Type::Refocused, menu);
    MenuMessage::Route(MenuMessage::Type::Opened, menu);
}

// Only a popup closing over a fullscreen menu or another popup leads to a refocus; a menu that lay
// under a fullscreen one is opened again in full. One that is still Open, as under a tutorial
// menu, is not shown again.
void MenuManager::RevealTop(const GameMenu& closed) {
    const Ref<GameMenu> revealed = TopMenu();
    if (!revealed) return;
    // Copied, because the opening below can change the stack, and the sort order is needed once
    // more at the end.
    const StackObject entry = *m_MenuStack.Peek();
    if (revealed->MenuState() != State::Open) {
        const bool refocus = Is<PopupMenu>(&closed) && (Is<FullscreenMenu>(revealed) || Is<PopupMenu>(revealed));
        OpenMenuInternal(revealed, entry, refocus);
    }
    if (!Is<PopupMenu>(revealed)) return;
    RevealFullscreenUnderPopup(closed);
    // Showing a fullscreen menu hides the background, which the popup still needs.
    if (TopMenu() == revealed) ShowBackgroundFor(*revealed, entry);
}

// A popup does not hide what is under it, so the first fullscreen entry has to be shown too, and
// is then defocused because the popup stays in front. If a popup closed over this one, a Defocused
// fullscreen menu is still visible and is left alone; if a fullscreen menu closed, it is opened
// again.
void MenuManager::RevealFullscreenUnderPopup(const GameMenu& closed) {
    const auto entries = m_MenuStack.SortedStack();
    const auto entry =
        std::ranges::find_if(entries, [](const StackObject& each) { return each.StackType->IsA<FullscreenMenu>(); });
    const Ref<GameMenu> menu = entry == entries.end() ? nullptr : m_Menus.Find(*entry->StackType);
    if (!menu) return;
    const State state = menu->MenuState();
    if (state == State::Background || (state == State::Defocused && Is<FullscreenMenu>(&closed))) {
        OpenMenuInternal(menu, *entry, false);
        Defocus(menu);
    }
}

// The shade goes one step behind its menu: for an entry at order 20 it is drawn at 19.
void MenuManager::ShowBackgroundFor(const GameMenu& menu, const StackObject& entry) {
    if (!UsesBackground(menu)) return;
    m_Blackground->GetSceneObject()->SetActive(true);
    m_Blackground->SetOverrideSorting(true);
    m_Blackground->SetSortOrder(entry.SortOrder - 1);
}

void MenuManager::OnBlackgroundClicked() {
    if (const auto popup = Cast<PopupMenu>(TopMenu())) popup->BackgroundClick();
}

// Separate slots let a fullscreen menu and the popup over it both update in the same frame.
Ref<IMenuUpdateHandler>* MenuManager::UpdaterOf(const GameMenu& menu) {
    if (Is<FullscreenMenu>(&menu)) return &m_FullscreenUpdater;
    if (Is<PopupMenu>(&menu)) return &m_PopupUpdater;
    return Is<TutorialMenu>(&menu) ? &m_TutorialUpdater : nullptr;
}
