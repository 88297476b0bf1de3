#pragma once

#include "engine/base/containers.h"
#include "engine/scene/behaviour.h"

namespace engine {
class RectTransform;
}

/// Keeps the widgets of a list, by class, and reuses them when the list is refilled. Every element has a widget of its
/// own, and a reused widget keeps its state, so the action must set all that it shows.
///
/// An action takes `(Widget&, element)` or `(Widget&, element, int index)`.
class ScrollItemCache : public engine::Behaviour {
    QUOR_TYPE(ScrollItemCache);

public:
    /// Refills the widgets of one class, and leaves the others alone.
    template <class Widget, class Elements, class Action>
    void SetItems(const Elements& elements, Action action) {
        if (!Resize(TypeOf<Widget>(), std::size(elements))) return;
        int index = 0;
        for (const auto& element : elements) {
            Show(*Cast<Widget>(PlaceItem(TypeOf<Widget>(), index)), element, index, action);
            ++index;
        }
    }

    /// Between these two, widgets of any class are added in the order they are to be shown. The rest are destroyed.
    void BeginItemsUpdate();
    void EndItemsUpdate();

    template <class Widget, class Elements, class Action>
    void AddItems(const Elements& elements, Action action) {
        if (!CheckRegistered(itemsUpdateDic, TypeOf<Widget>())) return;
        int index = 0;
        for (const auto& element : elements) Show(*Cast<Widget>(NextItem(TypeOf<Widget>())), element, index++, action);
    }
    template <class Widget, class Action>
    void AddItem(Action action) {
        if (CheckRegistered(itemsUpdateDic, TypeOf<Widget>())) action(*Cast<Widget>(NextItem(TypeOf<Widget>())));
    }

    void Clear();

    template <class Widget>
    std::vector<Ref<Widget>> GetList() const {
        std::vector<Ref<Widget>> widgets;
        if (const Items* kept = FindValue(items, &TypeOf<Widget>())) {
            for (const Ref<engine::Component>& widget : *kept) widgets.push_back(Cast<Widget>(widget));
        }
        return widgets;
    }

private:
    struct TemplateItem {
        Ref<engine::SceneObject> Object;
        /// False for a child of the target.
        bool IsAsset = false;
    };
    using Items = std::vector<Ref<engine::Component>>;

    template <class Widget, class Element, class Action>
    static void Show(Widget& widget, const Element& element, int index, Action& action) {
        if constexpr (std::is_invocable_v<Action&, Widget&, const Element&, int>) {
            action(widget, element, index);
        } else {
            action(widget, element);
        }
    }

    template <class Map>
    bool CheckRegistered(const Map& map, const engine::Type& type) const {
        if (!map.contains(&type)) ReportUnregistered(type);
        return map.contains(&type);
    }

    void Awake() override;
    void InitializeWithTemplate(const Ref<engine::SceneObject>& itemTemplate, bool isAsset);
    void ReportUnregistered(const engine::Type& type) const;
    void Grow(const engine::Type& type);
    void Shrink(const engine::Type& type, size_t count);
    bool Resize(const engine::Type& type, size_t count);
    Ref<engine::Component> PlaceItem(const engine::Type& type, int index);
    Ref<engine::Component> NextItem(const engine::Type& type);

    /// Its children are templates too; those of `Templates` win over them.
    Ref<engine::RectTransform> target;
    std::vector<Ref<engine::SceneObject>> Templates;

    OrderedMap<const engine::Type*, TemplateItem> registeredTemplates;
    OrderedMap<const engine::Type*, Items> items;
    int itemsUpdateCounter = 0;
    /// During a mixed refill, how many widgets of each class are in use so far.
    OrderedMap<const engine::Type*, size_t> itemsUpdateDic;
};
