#pragma once

#include "engine/base/event.h"
#include "engine/scene/behaviour.h"

class UberButton;

/// The base of the pages of a tab control.
class TabPageView : public engine::Behaviour {};

/// One tab. Its button looks active while it is selected, and takes taps either way.
class TabHeaderView : public engine::Behaviour {
public:
    bool IsActive() const { return m_IsActive; }
    void Activate() { SetSelected(true); }
    void Deactivate() { SetSelected(false); }

    Event<> Clicked;

private:
    void TryInitalize();
    void SetSelected(bool selected);
    void OnPressed() { Clicked(); }

    Ref<UberButton> m_Button;
    bool m_IsActive = false;
};

/// Shows one of a fixed set of pages. Headers and pages are those that are active at set-up, paired in order. Nothing
/// is selected until its owner selects a tab.
class StaticTabControlBase : public engine::Behaviour {
    QUOR_TYPE(StaticTabControlBase);

public:
    void Init();
    /// Throws for an index that has no page.
    void Select(int tabIndex);
    int TabsCount() const { return static_cast<int>(m_Headers.size()); }
    /// -1 before the first selection.
    int SelectedTabIndex() const { return m_SelectedTabIndex; }

protected:
    void Awake() override { Init(); }
    Ref<TabPageView> SelectedPage() const;

private:
    virtual bool IsPage(const TabPageView& page) const = 0;
    virtual void RaiseSelectionChanged() = 0;
    void DeactivateAllTabs();
    void SetTabShown(int index, bool shown);
    void OnTabSelected(int tabIndex);

    Ref<engine::Transform> m_TabHeadersParent;
    Ref<engine::Transform> m_TabPagesParent;
    int m_SelectedTabIndex = -1;
    std::vector<Ref<TabHeaderView>> m_Headers;
    std::vector<Ref<TabPageView>> m_Pages;
};

template <class TPage>
class StaticTabControlHorizontalView : public StaticTabControlBase {
public:
    Ref<TPage> Selected() const { return Cast<TPage>(SelectedPage()); }

    Event<Ref<TPage>> TabSelectionChanged;

private:
    bool IsPage(const TabPageView& page) const final { return Is<TPage>(&page); }
    void RaiseSelectionChanged() final { TabSelectionChanged(Selected()); }
};
