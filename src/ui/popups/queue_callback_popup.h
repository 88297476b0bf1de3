#pragma once

#include "ui/menus/menu_kinds.h"

/// An action that waits for its turn in the menu queue.
class QueueCallbackPopupData : public IMenuData {
public:
    QueueCallbackPopupData(Delegate<void()> popupAction, bool autoClose)
        : PopupAction(std::move(popupAction)), AutoClose(autoClose) {}

    Delegate<void()> PopupAction;
    /// Without it, the queue waits until someone closes the popup.
    bool AutoClose;
};

/// An invisible popup that runs an action when the queue reaches it.
class QueueCallbackPopup : public PopupMenuT<QueueCallbackPopupData>, public IQueueableMenu {
public:
    bool UseBackground() const override { return false; }
    bool CloseOnBackgroundClicked() const override;
    void OnDequeued() override {}

private:
    void OnOpen(const Ref<QueueCallbackPopupData>& menuData) override;
};
