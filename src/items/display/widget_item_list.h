#pragma once

#include "engine/base/exception.h"
#include "engine/scene/behaviour.h"

/// What a widget of a `WidgetItemList` shows.
class IWidgetItemData : public virtual Object {};

/// A widget of a `WidgetItemList`.
class IWidgetItem : public virtual Object {
public:
    virtual Ref<engine::SceneObject> GetAttachedObject() const = 0;
    /// Throws `InvalidCastException` for a record of another widget.
    virtual void Setup(const Ref<IWidgetItemData>& data) = 0;

protected:
    template <class T>
    static Ref<T> Require(const Ref<IWidgetItemData>& data) {
        if (Ref<T> record = Cast<T>(data)) return record;
        throw engine::InvalidCastException("Expected a " + TypeOf<T>().Name());
    }
};

/// A list of small widgets, each a copy of an example that is set up with a record.
class WidgetItemList : public engine::Behaviour {
public:
    /// Adds an active copy of `exampleItem`, which must have an `IWidgetItem`.
    Ref<IWidgetItem> SetupListItem(const Ref<engine::SceneObject>& exampleItem,
                                   const Ref<IWidgetItemData>& widgetItemData);
    void DeleteListItem(Ref<IWidgetItem> widgetItem);
    void CleanUp();
    int Count() const;
    const std::vector<Ref<IWidgetItem>>& ListItems() const { return m_ListItems; }

    /// Lays the list out again over the next frames, for widgets whose size follows their text.
    void ForceLayout();

private:
    Routine RebuildLayoutLater();

    std::vector<Ref<IWidgetItem>> m_ListItems;
};
