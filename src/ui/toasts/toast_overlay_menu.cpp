/*
 * Queues toasts and plays them one after another on widgets chosen by the toast's class.
 * Enqueueing finds the overlay through the menu manager, opens it if needed, and starts a toast at
 * once only when no widget is active or waiting hidden. After that, each widget's close callback
 * pulls the next toast from the queue.
 */
#include "ui/toasts/toast_overlay_menu.h"

#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "ui/menus/menu_manager.h"
#include "ui/toasts/toast_widget.h"

QUOR_REGISTER(ToastOverlayMenu::Widget) {
    QUOR_FIELDS(m_Type, m_Widget);
}

QUOR_REGISTER(ToastOverlayMenu) {
    QUOR_FIELDS(m_Widgets);
}

void ToastOverlayMenu::EnqueueToast(std::string_view toastDataID) {
    if (Ref<ToastData> row; ToastDB::TryGet(toastDataID, row)) EnqueueToast(row);
}

void ToastOverlayMenu::EnqueueToast(const Ref<IToastData>& data) {
    if (!data) throw engine::ArgumentNullException("data");
    Ref<ToastOverlayMenu> overlay;
    if (!MenuManager::Exists() || !MenuManager::Instance()->TryGetMenu(overlay)) return;
    if (!overlay->IsOpenOrBackgrounded()) MenuManager::Instance()->OpenMenu<ToastOverlayMenu>();
    overlay->m_Queue.push_back(data);
    // A toast that a menu hides for a moment still has its turn: the new one waits behind it, as behind one on screen.
    if (!overlay->IsShowingToast() && !overlay->HoldsHiddenToast()) overlay->ShowNextToast();
}

void ToastOverlayMenu::HideToastsIfAny(bool hide) {
    Ref<ToastOverlayMenu> overlay;
    if (MenuManager::Exists() && MenuManager::Instance()->TryGetMenu(overlay)) overlay->HideToasts(hide);
}

void ToastOverlayMenu::HideToasts(bool hide) {
    if (hide) {
        // The current widget stays recorded, so that a later call with false knows which one to
        // bring back.
        for (const Widget& entry : m_Widgets) entry.m_Widget->GetSceneObject()->SetActive(false);
    } else if (m_Current) {
        m_Current->GetSceneObject()->SetActive(true);
    }
}

bool ToastOverlayMenu::IsShowingToast() const {
    return std::ranges::any_of(m_Widgets,
                               [](const Widget& entry) { return entry.m_Widget->GetSceneObject()->ActiveSelf(); });
}

bool ToastOverlayMenu::HoldsHiddenToast() const {
    // A toast hidden during its exit does not count, so it cannot hold back a new one.
    return m_Current && !m_Current->IsLeaving() && !m_Current->GetSceneObject()->ActiveSelf();
}

void ToastOverlayMenu::ShowNextToast() {
    while (!m_Queue.empty()) {
        const Ref<IToastData> toast = std::move(m_Queue.front());
        m_Queue.pop_front();
        const auto entry = std::ranges::find(m_Widgets, &toast->GetType(), &Widget::ToastType);
        if (entry == m_Widgets.end()) {
            engine::Log::Error("Couldn't find a ToastWidget for type: " + toast->TypeName());
            // The toast is dropped and the loop goes on, so one class without a widget does not
            // stall those behind it.
            continue;
        }
        // Must come before Setup, which activates the chosen widget; the other order would hide
        // the new toast.
        HideToasts(true);
        m_Current = entry->m_Widget;
        m_Current->Setup(toast, Bind(this, &ToastOverlayMenu::OnToastClosed));
        return;
    }
}

void ToastOverlayMenu::OnToastClosed() {
    // A toast that was hidden as it left may end after a newer one has come.
    if (IsShowingToast()) return;
    // If the queue is empty nothing replaces it, and a finished widget left here would reappear on
    // HideToasts(false).
    m_Current = nullptr;
    ShowNextToast();
}
