#pragma once

#include <memory>

#include "engine/base/event.h"
#include "engine/scene/behaviour.h"
#include "ui/navigation/navigatable.h"
#include "ui/widgets/closest_rect_router.h"

namespace engine {
class ScrollView;
class SceneObject;
} // namespace engine
namespace Core {
class HorizontalScroller;
}
class GameobjectItemsContainer;

/// The pages of a carousel, one of which is in its middle.
class ICarouselView : public virtual Object {
public:
    virtual void AddItem(const Ref<engine::SceneObject>& item) = 0;
    virtual void ClearItems() = 0;
    virtual void NavigateTo(int index) = 0;
    virtual Event<const NavigationChangeEventArg&>& CurrentItemChanged() = 0;
    virtual Ref<engine::SceneObject> CurrentItem() const = 0;
    virtual int CurrentItemIndex() const = 0;
    virtual int ItemsCount() const = 0;
    virtual bool Contains(const Ref<engine::SceneObject>& item) const = 0;
    virtual int GetItemIndex(const Ref<engine::SceneObject>& item) const = 0;
};

/// Pages side by side in a horizontal scroll area. The page nearest the middle is current, and once the finger lets
/// go and the scroll slows down, the view glides it into the middle.
class HorizontalCarouselView : public engine::Behaviour, public ICarouselView {
    QUOR_TYPE(HorizontalCarouselView);

public:
    void AddItem(const Ref<engine::SceneObject>& item) override;
    void ClearItems() override;
    /// Throws `OutOfRangeException` ("itemIndex") outside the pages.
    void NavigateTo(int index) override;
    Event<const NavigationChangeEventArg&>& CurrentItemChanged() override { return m_CurrentItemChanged; }
    Ref<engine::SceneObject> CurrentItem() const override { return m_CurrentItem; }
    int CurrentItemIndex() const override { return m_CurrentItemIndex; }
    int ItemsCount() const override;
    bool Contains(const Ref<engine::SceneObject>& item) const override { return GetItemIndex(item) >= 0; }
    int GetItemIndex(const Ref<engine::SceneObject>& item) const override;

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnGainedCenterFocus(const UIClosestRectRouter::Message::Data& data);

    Ref<GameobjectItemsContainer> m_ItemsContainer;
    Ref<UIClosestRectRouter> m_ClosestRectRouter;
    Ref<engine::ScrollView> m_ScrollRect;
    /// Seconds to glide to the next page.
    float m_ApproximateScrollDuration = 0.25f;
    float m_MinVelocityToSnap = 200;

    Ref<Core::HorizontalScroller> m_Scroller;
    bool m_Snapping = false;
    Ref<engine::SceneObject> m_CurrentItem;
    int m_CurrentItemIndex = -1;
    Event<const NavigationChangeEventArg&> m_CurrentItemChanged;
};

/// Drives a carousel view and passes its page changes on.
class CarouselPresenter : public engine::Behaviour, public INavigatable {
    QUOR_TYPE(CarouselPresenter);

public:
    /// Takes the view from its setting, or else from its own scene object.
    void Init(const Ref<ICarouselView>& view);
    void AddItem(const Ref<engine::SceneObject>& item);
    void ClearItems();
    /// An index outside the pages is ignored, and so is an object that is not one.
    void NavigateTo(int index) override;
    void NavigateTo(const Ref<engine::SceneObject>& item) override;
    Ref<engine::SceneObject> GetCurrentItem() const;
    int CurrentItemIndex() const override;
    int ItemsCount() const override;
    bool Contains(const Ref<engine::SceneObject>& item) const;

private:
    void Awake() override;
    void OnDestroy() override;
    void OnViewItemChanged(const NavigationChangeEventArg& change) { CurrentItemChanged(change); }
    const Ref<ICarouselView>& View();

    Ref<HorizontalCarouselView> m_HorizontalView;
    Ref<ICarouselView> m_View;
};

/// A carousel inside the store's list.
class IInStoreCarouselView : public virtual Object {
public:
    virtual void AddItem(const Ref<engine::SceneObject>& item) = 0;
    virtual void Clear() = 0;
};

class InStoreCarouselView : public engine::Behaviour, public IInStoreCarouselView {
    QUOR_TYPE(InStoreCarouselView);

public:
    void AddItem(const Ref<engine::SceneObject>& item) override;
    void Clear() override;

private:
    Ref<CarouselPresenter> m_Presenter;
};

class InStoreCarouselPresenter : public engine::Behaviour {
    QUOR_TYPE(InStoreCarouselPresenter);

public:
    void Init(const Ref<IInStoreCarouselView>& view) { m_View = view; }
    void AddItem(const Ref<engine::SceneObject>& item);
    void Clear();
    /// The store moves its carousels through their presenters, so this does nothing.
    void NavigateTo(const Ref<engine::SceneObject>&) {}

private:
    const Ref<IInStoreCarouselView>& View();

    Ref<IInStoreCarouselView> m_View;
};
