#pragma once

#include "ui/menus/game_menu.h"

/// Covers the screen; the menu under it is backgrounded.
class FullscreenMenu : public GameMenu {
public:
    SortOrder GetSortOrder() const override { return SortOrder::Stack; }
};

/// A dialog over the shared dimming background; the menu under it is defocused, and stays visible.
class PopupMenu : public GameMenu, public IMenuWithBlackground {
public:
    SortOrder GetSortOrder() const override { return SortOrder::PopupStack; }
    bool UseBackground() const override { return true; }
    virtual bool CloseOnBackgroundClicked() const = 0;
    void BackgroundClick();

protected:
    bool HidesCloseButtonWhenDefocused() const override { return true; }
};

/// A layer at a fixed draw order, outside the stack.
class OverlayMenu : public GameMenu, public IMenuWithBlackground {
public:
    SortOrder GetSortOrder() const override { return SortOrder::Overlay; }
    bool UseBackground() const override { return false; }
};

/// Gives a kind of menu its typed record. A record of another type arrives as none.
template <class TKind, class T>
class TypedMenu : public TKind, public IGameMenuT<T> {
public:
    const Ref<T>& MenuData() const override { return m_MenuData; }

protected:
    virtual void OnOpen(const Ref<T>& menuData) = 0;

    void InternalOpen(const Ref<IMenuData>& menuData) override {
        const Ref<T> typed = Cast<T>(menuData);
        m_MenuData = typed;
        OnOpen(typed);
    }

    Ref<T> m_MenuData;
};

/// The base of a feature's fullscreen menu.
template <class T>
class FullscreenMenuT : public TypedMenu<FullscreenMenu, T> {
public:
    void Reopen(const Ref<IMenuData>& data) override { OnReopen(Cast<T>(data)); }
    bool CanOpen(const Ref<IMenuData>& data, Ref<MenuOpenFail>& fail) override { return CanOpen(Cast<T>(data), fail); }

protected:
    /// `MenuData` stays as it was.
    virtual void OnReopen(const Ref<T>& menuData) {}
    virtual bool CanOpen(const Ref<T>& menuData, Ref<MenuOpenFail>& fail) { return GameMenu::CanOpen(menuData, fail); }
};

/// The base of a feature's popup.
template <class T, class TPopup = PopupMenu>
class PopupMenuT : public TypedMenu<TPopup, T> {
public:
    /// Stores the record, even if the typed form then refuses it.
    bool CanOpen(const Ref<IMenuData>& data, Ref<MenuOpenFail>& fail) override {
        const Ref<T> typed = Cast<T>(data);
        this->m_MenuData = typed;
        return CanOpen(typed, fail);
    }

protected:
    virtual bool CanOpen(const Ref<T>& menuData, Ref<MenuOpenFail>& fail) { return GameMenu::CanOpen(menuData, fail); }
};

/// The base of a feature's overlay.
template <class T>
class OverlayMenuT : public TypedMenu<OverlayMenu, T> {
public:
    bool CloseOnEscapeButton() const override { return false; }
};
