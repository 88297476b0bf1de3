/*
 * Runs a menu's life as a state machine around three animation controllers. Opening and refocusing
 * both start in `BeginOpening` and end in `OnOpenFinished`. The close animation serves closing and
 * backgrounding alike, so `OnCloseFinished` decides by the state. Hooks and stopped animations can
 * call back into the menu, which is why `CloseMenu` and `ChangeToClosed` check the state again
 * after them. `OnRegistered` has to come before any open, as it creates the display handler and
 * wires the ends of the animations.
 */
#include "ui/menus/game_menu.h"

#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/ui/canvas.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/canvas_managers.h"
#include "ui/menus/display_handlers.h"
#include "ui/menus/menu_manager.h"
#include "ui/menus/menu_util.h"

QUOR_ENUM(GameMenu::State, Closed, Closing, Open, Opening, Background, Defocused);

QUOR_REGISTER(GameMenu) {
    QUOR_FIELDS(m_SafeAreaTransform, m_CloseButton, m_Open, m_Close, m_Refocus);
}

QUOR_REGISTER(MenuAnimation) {
    QUOR_FIELDS(m_OpenTriggered, m_CloseTriggered, m_OpenComplete, m_CloseComplete);
}

bool GameMenu::IsOpen() const {
    return MenuStateExtentions::IsOpen(m_MenuState);
}

bool GameMenu::IsOpenOrBackgrounded() const {
    return MenuStateExtentions::IsOpenOrBackgrounded(m_MenuState);
}

void GameMenu::CloseMenu() {
    const auto isOnItsWayOut = [this] { return m_MenuState == State::Closed || m_MenuState == State::Closing; };
    if (isOnItsWayOut()) return;
    m_Open->Stop();
    m_Refocus->Stop();
    // The stops run `OnFinishedOpening`, which may have closed it.
    if (isOnItsWayOut()) return;
    m_MenuState = State::Closing;
    OnClosing();
    // `OnClosing` may have completed the close through `ChangeToClosed`, or opened the menu again;
    // neither should start the animation.
    if (m_MenuState == State::Closing) m_Close->Play();
}

void GameMenu::ChangeToClosed(bool openNext) {
    // Set before the stop, whose end action is `OnCloseFinished`: it finds neither Closing nor
    // Background, so the close is not completed twice.
    m_MenuState = State::Closed;
    m_Close->Stop();
    MenuManager::Instance()->__CloseMenuInternal(this, openNext);
    OnClosed();
    // A subscriber or the hook may have opened it again.
    if (m_MenuState == State::Closed) m_DisplayHandler->Close();
    Closed();
}

void GameMenu::SetupSafeArea(bool forceSetup) {
    if (!m_SafeAreaTransform) {
        engine::Log::Warning(Format("[GameMenu] No Safe Area detected on GameMenu of type {0}!", TypeName()));
        return;
    }
    const Rect safeArea = MenuScreenUtil::GetSafeArea();
    // Each open and refocus comes through here unforced, so the layout is applied again only when
    // the area has changed.
    if (safeArea == m_LastSafeArea && !forceSetup) return;
    m_LastSafeArea = safeArea;
    MenuScreenUtil::ApplySafeArea(m_SafeAreaTransform);
}

std::string GameMenu::ToString() const {
    return Concat("[GameMenu] Type: ", GetType().FullName(), "\nName: ", Name());
}

bool GameMenu::CanOpen(const Ref<IMenuData>&, Ref<MenuOpenFail>& fail) {
    fail = nullptr;
    return true;
}

Ref<engine::Canvas> GameMenu::GetCanvas() const {
    if (!m_Canvas) m_Canvas = GetComponent<engine::Canvas>();
    return m_Canvas;
}

void GameMenu::OnRegistered() {
    if (!m_DisplayHandler) m_DisplayHandler = GetDisplayHandler();
    for (const auto& controller : {m_Open, m_Close, m_Refocus}) controller->Initialize(GetSceneObject());
    m_Open->RegisterActionOnEnd(Bind(this, &GameMenu::OnOpenFinished));
    m_Close->RegisterActionOnEnd(Bind(this, &GameMenu::OnCloseFinished));
    m_Refocus->RegisterActionOnEnd(Bind(this, &GameMenu::OnOpenFinished));
    OnInitialize();
    // Hides the menu directly, after `OnInitialize` has run. The state is still Closed, and no
    // `Closed` event is raised.
    m_DisplayHandler->Close();
}

void GameMenu::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_Open, m_Close, m_Refocus});
}

bool GameMenu::_MenuManagerOpen(const Ref<IMenuData>& data) {
    Ref<MenuOpenFail> fail;
    // A refusal leaves the menu untouched, as nothing has been changed or shown yet. Past this
    // point, `InternalOpen` runs with the menu already shown and its state set to Opening.
    if (!CanOpen(data, fail)) return false;
    BeginOpening(data);
    InternalOpen(data);
    m_Open->Play();
    Opened();
    return true;
}

void GameMenu::_MenuManagerRefocused(const Ref<IMenuData>& data) {
    BeginOpening(data);
    OnRefocused();
    m_Refocus->Play();
    Opened();
}

void GameMenu::_MenuManagerBackgrounded(bool animate) {
    if (m_MenuState == State::Closed) return;
    if (m_MenuState == State::Closing) {
        // A menu caught in mid-close completes it now rather than going to the background, and
        // does not reveal the one underneath.
        ChangeToClosed(false);
        return;
    }
    m_MenuState = State::Background;
    if (animate) {
        // Here hiding waits for `OnCloseFinished`, so `OnBackgrounded` can run while the menu is
        // still visible.
        m_Close->Play();
    } else {
        Hide();
    }
    OnBackgrounded();
}

void GameMenu::_MenuManagerDefocused() {
    // A closing menu keeps its state, as `OnCloseFinished` would not complete the close of a
    // Defocused one.
    if (m_MenuState == State::Closing) return;
    m_MenuState = State::Defocused;
    // A popup under another popup shows through the shared background; its close button would read as a second one.
    if (m_CloseButton && HidesCloseButtonWhenDefocused()) m_CloseButton->GetSceneObject()->SetActive(false);
    OnDefocused();
}

void GameMenu::_MenuManagerHandleEscape() {
    // A tutorial's layer over the menus holds the back button.
    const bool underCanvas = CanvasManagers::IsAnyOpen();
    if (CloseOnEscapeButton() && !underCanvas) OnCloseOnEscapeButton();
}

void GameMenu::_MenuManagerReset() {
    for (const auto& controller : {m_Open, m_Close, m_Refocus}) controller->Stop();
    m_DisplayHandler->Reset();
    m_MenuState = State::Closed;
}

void GameMenu::Awake() {
    if (m_CloseButton) m_CloseButton->RegisterOnActivePressed(Bind(this, &GameMenu::OnCloseButtonPressed));
}

bool GameMenu::IsCovered() const {
    const bool unfocused = m_MenuState == State::Defocused || m_MenuState == State::Background;
    // The state alone does not decide: a defocused menu that is on top of the stack is not
    // covered, and its close button still works.
    return unfocused && !MenuManager::Instance()->IsMenuOnTopOfStack(GetTypeToRegisterAs());
}

void GameMenu::OnCloseButtonPressed() {
    if (!IsCovered()) CloseClicked();
}

Ref<IGameMenuDisplayHandler> GameMenu::GetDisplayHandler() {
    return New<GameObjectDisplayHandler>(*this);
}

void GameMenu::BeginOpening(const Ref<IMenuData>& data) {
    m_Data = data;
    if (m_CloseButton) m_CloseButton->GetSceneObject()->SetActive(true);
    m_DisplayHandler->Open();
    SetupSafeArea(false);
    // Set before the stop below: if the state were still Background, `OnCloseFinished` would hide
    // the menu that was just shown.
    m_MenuState = State::Opening;
    // A close animation that went on would fade the open menu out.
    m_Close->Stop();
}

void GameMenu::OnOpenFinished() {
    // Only Opening moves on to Open. A menu defocused during its animation stays Defocused when
    // that ends, though the hook still runs.
    if (m_MenuState == State::Opening) m_MenuState = State::Open;
    OnFinishedOpening();
}

void GameMenu::OnCloseFinished() {
    // In other states nothing happens, as when a reopening cuts the close animation short and the
    // state is already Opening.
    if (m_MenuState == State::Background) {
        Hide();
    } else if (m_MenuState == State::Closing) {
        ChangeToClosed(true);
    }
}

void GameMenu::Hide() {
    m_DisplayHandler->Close();
    Closed();
}
