/*
 * Moves a paged view one page at a time from two arrow buttons. A press raises the presenter's
 * event and then goes to the policy, which works out the target from the view's current index and
 * calls NavigateTo. The policies hold no state, so the view alone knows the current page.
 */
#include "ui/navigation/navigation_presenter.h"

#include "engine/reflect/register.h"
#include "ui/buttons/uber_button.h"

void LinearNavigationPolicy::OnNavigateNext(INavigatable& navigatable) {
    const int next = navigatable.CurrentItemIndex() + 1;
    // Of 3 pages the last has index 2, so next is 3 there and nothing happens.
    if (next != navigatable.ItemsCount()) navigatable.NavigateTo(next);
}

void LinearNavigationPolicy::OnNavigatePrevious(INavigatable& navigatable) {
    if (const int current = navigatable.CurrentItemIndex(); current != 0) navigatable.NavigateTo(current - 1);
}

void CircularNavigationPresenter::OnNavigateNext(INavigatable& navigatable) {
    const int next = navigatable.CurrentItemIndex() + 1;
    // On page 2 of 3 pages next is 3, which becomes 0.
    navigatable.NavigateTo(next == navigatable.ItemsCount() ? 0 : next);
}

void CircularNavigationPresenter::OnNavigatePrevious(INavigatable& navigatable) {
    const int current = navigatable.CurrentItemIndex();
    // On page 0 the count stands in for the index: with 3 pages, 3 - 1 leads to page 2. An empty
    // view at index 0 gives -1, which NavigateTo ignores by its contract.
    navigatable.NavigateTo((current == 0 ? navigatable.ItemsCount() : current) - 1);
}

void NavigationPresenter::Awake() {
    if (!Navigatable) Navigatable = GetComponentInParent<INavigatable>();
    Navigatable->ItemsChanged += Bind(this, &NavigationPresenter::UpdateButtonsDisplay);
    m_PreviousButton->RegisterOnActivePressed(Bind(this, &NavigationPresenter::OnPreviousButtonPressed));
    m_NextButton->RegisterOnActivePressed(Bind(this, &NavigationPresenter::OnNextButtonPressed));
}

void NavigationPresenter::UpdateButtonsDisplay() {
    for (const Ref<UberButton>& button : {m_PreviousButton, m_NextButton}) {
        if (m_ShowButtons) {
            button->SetActive(true);
        } else {
            // Set both ways each time, so the arrows come back when a second page is added.
            button->GetSceneObject()->SetActive(Navigatable->ItemsCount() > 1);
        }
    }
}

void NavigationPresenter::OnNextButtonPressed() {
    // Listeners that read CurrentItemIndex here still get the page being left.
    NextButtonClicked();
    m_NavigationPolicy->OnNavigateNext(*Navigatable);
}

void NavigationPresenter::OnPreviousButtonPressed() {
    PreviousButtonClicked();
    m_NavigationPolicy->OnNavigatePrevious(*Navigatable);
}

QUOR_REGISTER(LinearNavigationPolicy) {}
QUOR_REGISTER(CircularNavigationPresenter) {}

QUOR_REGISTER(NavigationPresenter) {
    QUOR_FIELDS(m_ShowButtons, m_PreviousButton, m_NextButton, m_NavigationPolicy);
}
