#pragma once

#include "core/messaging/messaging.h"
#include "engine/base/event.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_data.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/sorted_canvas_stack.h"

namespace engine {
class RectTransform;
}

class IGameMenuDisplayHandler;
class UberButton;

/// The base of every menu: a component beside a canvas that is registered with the manager once, and from then on only
/// shown and hidden. Features derive from one of the kinds in menu_kinds.h.
class GameMenu : public engine::Behaviour,
                 public virtual IGameMenu,
                 public IMessageData,
                 public IRizevControllerSource,
                 public ISortableStack {
    QUOR_TYPE(GameMenu);

public:
    enum class State { Closed, Closing, Open, Opening, Background, Defocused };

    State MenuState() const { return m_MenuState; }
    bool IsOpen() const;
    bool IsOpenOrBackgrounded() const;

    /// Starts closing, unless it is closed or closing already.
    void CloseMenu();
    /// Completes a close. With `openNext` the menu underneath is revealed, before this one's `OnClosed`.
    void ChangeToClosed(bool openNext);
    void SetupSafeArea(bool forceSetup);

    virtual std::string ToString() const;
    virtual SortOrder GetSortOrder() const = 0;
    virtual bool CloseOnEscapeButton() const { return true; }
    /// It was asked to open while it is open.
    virtual void Reopen(const Ref<IMenuData>& data) {}
    virtual bool CanOpen(const Ref<IMenuData>& data, Ref<MenuOpenFail>& fail);
    virtual void CloseClicked() { CloseMenu(); }

    SortOrder StackSortOrder() const override { return GetSortOrder(); }
    Ref<engine::Canvas> GetCanvas() const override;
    Ref<engine::SceneObject> CanvasObject() const override { return GetSceneObject(); }
    const engine::Type& GetTypeToRegisterAs() const override { return GetType(); }
    void OnRegistered() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    /// These are for the manager alone.
    bool _MenuManagerOpen(const Ref<IMenuData>& data);
    void _MenuManagerRefocused(const Ref<IMenuData>& data);
    void _MenuManagerBackgrounded(bool animate);
    void _MenuManagerDefocused();
    void _MenuManagerHandleEscape();
    void _MenuManagerReset();

    /// After an open and after a refocus.
    Event<> Opened;
    /// Once it is hidden, by a close or by a backgrounding.
    Event<> Closed;

protected:
    /// An override calls this one, which wires the close button.
    void Awake() override;

    /// Whether another stacked menu lies over it. A press that began before that one opened should then be dropped, as
    /// only the top menu can close.
    bool IsCovered() const;
    void OnCloseButtonPressed();

    virtual void InternalOpen(const Ref<IMenuData>& menuData) = 0;
    virtual Ref<IGameMenuDisplayHandler> GetDisplayHandler();
    /// Once, at registration.
    virtual void OnInitialize() {}
    /// When the open or refocus animation ends, or is cut short.
    virtual void OnFinishedOpening() {}
    virtual void OnClosing() {}
    virtual void OnClosed() {}
    virtual void OnBackgrounded() {}
    virtual void OnRefocused() {}
    virtual void OnDefocused() {}
    virtual void OnCloseOnEscapeButton() { CloseMenu(); }
    /// Whether the close button is hidden while another menu lies over this one; it is shown again at the next open or
    /// refocus.
    virtual bool HidesCloseButtonWhenDefocused() const { return false; }

    Ref<engine::RectTransform> m_SafeAreaTransform;
    Ref<UberButton> m_CloseButton;
    Ref<RizevController> m_Open = New<RizevController>();
    Ref<RizevController> m_Close = New<RizevController>();
    Ref<RizevController> m_Refocus = New<RizevController>();
    /// The record of the last open or refocus.
    Ref<IMenuData> m_Data;

private:
    void BeginOpening(const Ref<IMenuData>& data);
    void OnOpenFinished();
    void OnCloseFinished();
    void Hide();

    mutable Ref<engine::Canvas> m_Canvas;
    Rect m_LastSafeArea;
    State m_MenuState = State::Closed;
    Ref<IGameMenuDisplayHandler> m_DisplayHandler;
};

/// None of these counts a defocused menu.
namespace MenuStateExtentions {

constexpr bool IsOpen(GameMenu::State state) {
    return state == GameMenu::State::Open || state == GameMenu::State::Opening;
}

constexpr bool IsOpenOrBackgrounded(GameMenu::State state) {
    return IsOpen(state) || state == GameMenu::State::Background;
}

constexpr bool IsOpenOrClosing(GameMenu::State state) {
    return IsOpenOrBackgrounded(state) || state == GameMenu::State::Closing;
}

} // namespace MenuStateExtentions

/// A component that older content puts beside its menus. It does nothing: the menu's controllers animate it.
class MenuAnimation : public engine::Behaviour {
    QUOR_TYPE(MenuAnimation);

public:
    void PlayOpen(const Delegate<void()>& openCompleteAction) {}
    void PlayClose(const Delegate<void()>& closeCompleteAction) {}

private:
    bool m_OpenTriggered = false;
    bool m_CloseTriggered = false;
    bool m_OpenComplete = false;
    bool m_CloseComplete = false;
};
