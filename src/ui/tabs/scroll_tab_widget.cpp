/*
 * Polls the scroller on each clock tick while activated and, once the content has moved, activates
 * the tab whose index matches the closest child.
 */
#include "ui/tabs/scroll_tab_widget.h"

#include "core/time/chrono.h"
#include "engine/base/containers.h"
#include "ui/buttons/uber_button.h"

void ScrollTabWidget::Activate() {
    Chrono::Register(this);
    m_Active = true;
}

void ScrollTabWidget::Deactivate() {
    if (m_Active) Chrono::Deregister(this);
    m_Active = false;
    // Forgetting the position makes the first tick after reactivation look again even if nothing
    // moved.
    m_LastAnchoredPos.reset();
}

void ScrollTabWidget::OnUpdate(double) {
    if (!m_Scroller || m_Tabs.empty()) return;
    if (!m_LastAnchoredPos || !engine::Approximately(*m_LastAnchoredPos, m_Scroller->AnchoredPos())) UpdateTabs();
}

void ScrollTabWidget::UpdateTabs() {
    // Returns before the position is recorded, so a tick after the glide still sees the change.
    if (m_Scroller->IsScrolling()) return;
    m_LastAnchoredPos = m_Scroller->AnchoredPos();
    const int closest = m_Scroller->FindClosest();
    for (int i = 0; i < CountOf(m_Tabs); ++i) m_Tabs[i]->SetActive(i == closest);
}
