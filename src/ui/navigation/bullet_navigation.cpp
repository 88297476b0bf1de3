/*
 * Shows a row of dots for the pages of a paged view. The presenter listens to two events: a change
 * of the items rebuilds the whole row, while a change of the current page only moves the mark. To
 * move it, the row deactivates every dot and then activates one, and each dot swaps between two
 * animations.
 */
#include "ui/navigation/bullet_navigation.h"

void BulletNavigationItemView::Switch(RizevController& from, RizevController& to) {
    // Stopped first, so that the two animations don't play on the dot together.
    from.Stop();
    to.Initialize(GetSceneObject());
    to.Play();
}

void BulletNavigationItemView::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_Active, m_Inactive});
}

void BulletNavigationView::CreateItems(int itemsCount) {
    for (int i = 0; i < itemsCount; ++i) {
        const Ref<BulletNavigationItemViewBase> bullet = m_Container->Instantiate(m_ItemTemplate);
        // Lets the template itself stay inactive in the scene while its copies show.
        bullet->GetSceneObject()->SetActive(true);
        bullet->Deactivate();
    }
    SetIndex(0);
}

void BulletNavigationView::SetIndex(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= ItemsCount()) return;
    for (const Ref<BulletNavigationItemViewBase>& bullet : *m_Container) bullet->Deactivate();
    m_Container->GetItem(itemIndex)->Activate();
}

void BulletNavigationPresenter::Init(const Ref<INavigatable>& navigatable, const Ref<IBulletNavigationView>& view) {
    m_Navigatable = navigatable;
    m_View = view;
}

void BulletNavigationPresenter::Awake() {
    // Init has to come before this, because the events are bound here to whichever view is known
    // by now.
    if (!m_Navigatable) m_Navigatable = GetComponentInParent<INavigatable>();
    if (!m_View) m_View = GetComponent<IBulletNavigationView>();
    m_Navigatable->ItemsChanged += Bind(this, &BulletNavigationPresenter::OnItemsChanged);
    m_Navigatable->CurrentItemChanged += Bind(this, &BulletNavigationPresenter::OnCurrentItemChanged);
}

void BulletNavigationPresenter::Start() {
    UpdateItems(m_Navigatable->ItemsCount());
    // Has to follow UpdateItems, which leaves the first dot marked.
    m_View->SetIndex(m_Navigatable->CurrentItemIndex());
}

void BulletNavigationPresenter::UpdateItems(int count) {
    // CreateItems only adds dots, so the old ones must go first.
    m_View->ClearItems();
    m_View->CreateItems(count);
}

void BulletNavigationPresenter::OnItemsChanged() {
    const int count = m_Navigatable->ItemsCount();
    count > 1 ? m_View->Show() : m_View->Hide();
    UpdateItems(count);
}

QUOR_REGISTER(BulletNavigationItemView) {
    QUOR_FIELDS(m_Active, m_Inactive);
}

QUOR_REGISTER(BulletNavigationView) {
    QUOR_FIELDS(m_Root, m_ItemTemplate, m_Container);
}

QUOR_REGISTER(BulletNavigationItemContainer) {}
QUOR_REGISTER(BulletNavigationPresenter) {}
