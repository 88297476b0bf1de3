#pragma once

#include "ui/scrolling/scroller.h"

class UberButton;

/// Highlights the tab whose section of a long list is nearest. The sections are the content's children, in the tabs'
/// order.
class ScrollTabWidget : public IUpdatable {
public:
    explicit ScrollTabWidget(Ref<Core::Scroller> scroller) : m_Scroller(std::move(scroller)) {}

    void SetTabs(std::vector<Ref<UberButton>> tabs) { m_Tabs = std::move(tabs); }
    void Activate();
    /// Stops following the list; nothing to stop when it was never activated.
    void Deactivate();
    /// Leaves the tabs alone while the scroller is gliding.
    void UpdateTabs();

    void OnUpdate(double deltaTime) override;

private:
    Ref<Core::Scroller> m_Scroller;
    std::vector<Ref<UberButton>> m_Tabs;
    std::optional<Vector2> m_LastAnchoredPos;
    bool m_Active = false;
};
