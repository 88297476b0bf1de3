#pragma once

#include <deque>

#include "core/util/assets/serialized_type.h"
#include "ui/menus/menu_kinds.h"
#include "ui/toasts/toast_data.h"

class ToastWidgetBase;

/// Shows toasts one at a time, in the order they came, each on the widget of its exact class.
class ToastOverlayMenu : public OverlayMenuT<NullMenuData> {
    QUOR_TYPE(ToastOverlayMenu);

public:
    /// The widget of one class of toast.
    struct Widget {
        SerializedType m_Type;
        Ref<ToastWidgetBase> m_Widget;

        const engine::Type* ToastType() const { return m_Type.Value(); }
    };

    /// An ID that the table lacks does nothing.
    static void EnqueueToast(std::string_view toastDataID);
    /// While no overlay is registered the toast is dropped.
    static void EnqueueToast(const Ref<IToastData>& data);

    /// Takes the toast on screen away, or brings it back for the time it had left, unless a newer one has replaced it.
    void HideToasts(bool hide);
    /// `HideToasts` on the overlay, when there is one.
    static void HideToastsIfAny(bool hide);

private:
    void OnInitialize() override { HideToasts(true); }
    void OnOpen(const Ref<NullMenuData>&) override {}

    bool IsShowingToast() const;
    /// Whether the current toast is hidden with time left, and so will come back when the toasts are shown again.
    bool HoldsHiddenToast() const;
    void ShowNextToast();
    void OnToastClosed();

    std::vector<Widget> m_Widgets;
    std::deque<Ref<IToastData>> m_Queue;
    /// The widget whose toast has not left yet, hidden or not.
    Ref<ToastWidgetBase> m_Current;
};
