/*
 * Declares a notice that carries a callback from the code that opens it to the moment it has
 * closed.
 */
#pragma once

#include "ui/menus/menu_kinds.h"

/// What follows the notice.
class MoreToComePopupData : public IMenuData {
public:
    explicit MoreToComePopupData(Delegate<void()> onClose) : OnClose(std::move(onClose)) {}

    Delegate<void()> OnClose;
};

/// The notice at the end of the tutorial content.
class MoreToComePopup : public PopupMenuT<MoreToComePopupData> {
    QUOR_TYPE(MoreToComePopup);

public:
    static void OpenItSelf();

    bool CloseOnBackgroundClicked() const override { return true; }

private:
    void OnInitialize() override;
    // The record is kept because OnClosed takes no argument and still has to find the callback.
    void OnOpen(const Ref<MoreToComePopupData>& menuData) override { m_Data = menuData; }
    void OnClosed() override;

    Ref<UberButton> m_ContinueButton;
    Ref<MoreToComePopupData> m_Data;
};
