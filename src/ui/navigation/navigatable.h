#pragma once

#include "engine/base/event.h"

namespace engine {
class SceneObject;
}

/// The page that was current, and the one that is now; either may be none.
struct NavigationChangeEventArg {
    Ref<engine::SceneObject> Previous;
    Ref<engine::SceneObject> Current;
};

using NavigationChange = Delegate<void(const NavigationChangeEventArg&)>;

/// A view of pages, of which one is current.
class INavigatable : public virtual Object {
public:
    virtual int CurrentItemIndex() const = 0;
    virtual int ItemsCount() const = 0;
    /// An index that has no item is ignored.
    virtual void NavigateTo(int index) = 0;
    virtual void NavigateTo(const Ref<engine::SceneObject>& item) = 0;

    Event<> ItemsChanged;
    Event<const NavigationChangeEventArg&> CurrentItemChanged;
};
