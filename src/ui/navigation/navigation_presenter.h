#pragma once

#include "engine/scene/behaviour.h"
#include "ui/navigation/navigatable.h"

class UberButton;

/// Says what the arrows of a paged view do.
class NavigationPolicy : public engine::Behaviour {
public:
    virtual void OnNavigateNext(INavigatable& navigatable) = 0;
    virtual void OnNavigatePrevious(INavigatable& navigatable) = 0;
};

/// Stops at the ends.
class LinearNavigationPolicy : public NavigationPolicy {
public:
    void OnNavigateNext(INavigatable& navigatable) override;
    void OnNavigatePrevious(INavigatable& navigatable) override;
};

/// Wraps around.
class CircularNavigationPresenter : public NavigationPolicy {
public:
    void OnNavigateNext(INavigatable& navigatable) override;
    void OnNavigatePrevious(INavigatable& navigatable) override;
};

/// Drives a paged view from two arrow buttons. Unless it is given one, it takes the view on or above its object.
class NavigationPresenter : public engine::Behaviour {
    QUOR_TYPE(NavigationPresenter);

public:
    void Init(const Ref<INavigatable>& view) { Navigatable = view; }

    Ref<INavigatable> Navigatable;
    /// Raised before the policy acts.
    Event<> NextButtonClicked;
    Event<> PreviousButtonClicked;

private:
    void Awake() override;
    void Start() override { UpdateButtonsDisplay(); }
    void UpdateButtonsDisplay();
    void OnNextButtonPressed();
    void OnPreviousButtonPressed();

    /// Off hides the arrows while there is only one page.
    bool m_ShowButtons = false;
    Ref<UberButton> m_PreviousButton;
    Ref<UberButton> m_NextButton;
    Ref<NavigationPolicy> m_NavigationPolicy;
};
