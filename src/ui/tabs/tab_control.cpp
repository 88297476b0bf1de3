/*
 * Pairs headers with pages by index and switches between the pairs. A press on a header's button
 * raises its Clicked event, which leads to the same switch that Select makes. The switch hides the
 * old pair, shows the new one, stores the index and only then notifies the derived class, so a
 * listener already reads the new page.
 */
#include "ui/tabs/tab_control.h"

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "ui/buttons/uber_button.h"

void TabHeaderView::TryInitalize() {
    if (m_Button) return;
    m_Button = GetComponentInChildren<UberButton>();
    m_Button->RegisterOnActivePressed(Bind(this, &TabHeaderView::OnPressed));
    m_Button->RegisterOnInactivePressed(Bind(this, &TabHeaderView::OnPressed));
}

void TabHeaderView::SetSelected(bool selected) {
    TryInitalize();
    m_Button->SetActive(selected);
    m_IsActive = selected;
}

void StaticTabControlBase::Init() {
    // Both Awake and Select come through here; a filled header list marks the work as done and
    // keeps clicks from being wired twice.
    if (!m_Headers.empty()) return;
    m_Headers = m_TabHeadersParent->GetComponentsInChildren<TabHeaderView>();
    m_Pages = m_TabPagesParent->GetComponentsInChildren<TabPageView>();
    // Pages of another class are dropped before any index is used, so indices count only the
    // wanted ones.
    std::erase_if(m_Pages, [this](const Ref<TabPageView>& page) { return !IsPage(*page); });
    DeactivateAllTabs();
    for (int i = 0; i < TabsCount(); ++i) m_Headers[i]->Clicked += Bind(this, [this, i] { OnTabSelected(i); });
}

void StaticTabControlBase::Select(int tabIndex) {
    Init();
    if (tabIndex < 0 || tabIndex >= CountOf(m_Pages)) throw engine::OutOfRangeException("tabIndex");
    OnTabSelected(tabIndex);
}

Ref<TabPageView> StaticTabControlBase::SelectedPage() const {
    return m_SelectedTabIndex < 0 ? nullptr : At(m_Pages, m_SelectedTabIndex);
}

void StaticTabControlBase::DeactivateAllTabs() {
    for (const Ref<TabPageView>& page : m_Pages) page->GetSceneObject()->SetActive(false);
    for (const Ref<TabHeaderView>& header : m_Headers) header->Deactivate();
}

void StaticTabControlBase::SetTabShown(int index, bool shown) {
    TabHeaderView& header = *At(m_Headers, index);
    shown ? header.Activate() : header.Deactivate();
    At(m_Pages, index)->GetSceneObject()->SetActive(shown);
}

void StaticTabControlBase::OnTabSelected(int tabIndex) {
    // Pressing the selected tab again raises no event.
    if (tabIndex == m_SelectedTabIndex) return;
    if (m_SelectedTabIndex >= 0) SetTabShown(m_SelectedTabIndex, false);
    SetTabShown(tabIndex, true);
    m_SelectedTabIndex = tabIndex;
    RaiseSelectionChanged();
}

QUOR_REGISTER(TabPageView) {}
QUOR_REGISTER(TabHeaderView) {}

QUOR_REGISTER(StaticTabControlBase) {
    QUOR_FIELDS(m_TabHeadersParent, m_TabPagesParent);
}
