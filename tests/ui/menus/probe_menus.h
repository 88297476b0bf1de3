#pragma once

#include "support/menu_test.h"
#include "ui/menus/menu_kinds.h"

/// A menu that counts its hooks, and runs what a test gives it.
template <class Kind>
class Probe : public Kind, public IMenuUpdateHandler, public IQueueableMenu {
public:
    void OnUpdate() override { ++Updates; }
    void OnDequeued() override { ++Dequeues; }

    int Opens = 0;
    int Updates = 0;
    int Dequeues = 0;
    Delegate<void()> WhenClosed;

private:
    void OnOpen(const Ref<NullMenuData>&) override { ++Opens; }
    void OnClosed() override {
        if (const auto action = std::exchange(WhenClosed, nullptr)) action();
    }
};

class ProbePopup : public Probe<PopupMenuT<NullMenuData>> {
    bool CloseOnBackgroundClicked() const override { return true; }
};

class HomeProbe : public Probe<FullscreenMenuT<NullMenuData>> {};
class ShopProbe : public Probe<FullscreenMenuT<NullMenuData>> {};
class AskProbe : public ProbePopup {};
class InfoProbe : public ProbePopup {};
class BarProbe : public Probe<OverlayMenuT<NullMenuData>> {};

/// Adds the probes, named "Home", "Shop", "Ask", "Info" and "Bar", and records the menu messages.
class ProbeMenuTest : public MenuTest {
protected:
    void SetUp() override;
    /// As in "Defocused Home, Opened Ask".
    std::string TakeMessages();
    static void PressBack();
    /// The sort order of the shared background, or -1 while it is hidden.
    static int BackgroundOrder();

private:
    std::vector<std::string> m_Messages;
};
