#pragma once

#include "ui/animation/rizev_controller.h"
#include "ui/lists/items_container.h"
#include "ui/navigation/navigatable.h"

/// The dot that stands for one page.
class BulletNavigationItemViewBase : public engine::Behaviour {
public:
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};

/// A dot with an animation for each state.
class BulletNavigationItemView : public BulletNavigationItemViewBase, public IRizevControllerSource {
    QUOR_TYPE(BulletNavigationItemView);

public:
    void Activate() override { Switch(*m_Inactive, *m_Active); }
    void Deactivate() override { Switch(*m_Active, *m_Inactive); }
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Switch(RizevController& from, RizevController& to);

    Ref<RizevController> m_Active = New<RizevController>();
    Ref<RizevController> m_Inactive = New<RizevController>();
};

class BulletNavigationItemContainer : public ItemsContainer<BulletNavigationItemViewBase> {};

class IBulletNavigationView : public virtual Object {
public:
    virtual void ClearItems() = 0;
    /// Marks the first.
    virtual void CreateItems(int itemsCount) = 0;
    /// An index that has no dot is ignored.
    virtual void SetIndex(int itemIndex) = 0;
    virtual int ItemsCount() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

/// A row of dots, of which one is marked.
class BulletNavigationView : public engine::Behaviour, public IBulletNavigationView {
    QUOR_TYPE(BulletNavigationView);

public:
    void ClearItems() override { m_Container->ClearItems(); }
    void CreateItems(int itemsCount) override;
    void SetIndex(int itemIndex) override;
    int ItemsCount() const override { return m_Container->ItemsCount(); }
    void Show() override { m_Root->SetActive(true); }
    void Hide() override { m_Root->SetActive(false); }

private:
    Ref<engine::SceneObject> m_Root;
    Ref<BulletNavigationItemViewBase> m_ItemTemplate;
    Ref<BulletNavigationItemContainer> m_Container;
};

/// Keeps a row of dots in step with a paged view, and hides it while there is only one page.
class BulletNavigationPresenter : public engine::Behaviour {
public:
    /// Otherwise it takes the paged view on or above its object, and the dots on its object.
    void Init(const Ref<INavigatable>& navigatable, const Ref<IBulletNavigationView>& view);

private:
    void Awake() override;
    void Start() override;
    void UpdateItems(int count);
    void OnItemsChanged();
    void OnCurrentItemChanged(const NavigationChangeEventArg&) { m_View->SetIndex(m_Navigatable->CurrentItemIndex()); }

    Ref<INavigatable> m_Navigatable;
    Ref<IBulletNavigationView> m_View;
};
