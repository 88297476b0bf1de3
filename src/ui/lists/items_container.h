#pragma once

#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/behaviour.h"

/// Keeps widgets under one parent. `T` is a component class, or the scene object itself.
template <class T>
class ItemsContainer : public engine::Behaviour {
public:
    QUOR_TEMPLATE_TYPE(ItemsContainer) { QUOR_FIELDS(m_ItemsParent); }

    Ref<T> Instantiate(const Ref<T>& itemTemplate) {
        const Ref<T> item = engine::Instantiate(itemTemplate, m_ItemsParent);
        return m_Items.emplace_back(item);
    }
    /// The item keeps its local placement.
    void Add(const Ref<T>& item) {
        item->GetTransform()->SetParent(m_ItemsParent, false);
        m_Items.push_back(item);
    }
    /// Destroys the items' objects.
    void ClearItems() {
        for (const Ref<T>& item : std::exchange(m_Items, {})) {
            if (item) Destroy(item->GetTransform()->GetSceneObject());
        }
    }

    int ItemsCount() const { return CountOf(m_Items); }
    const Ref<T>& GetItem(int index) const { return At(m_Items, index); }
    /// -1 when it is not here.
    int IndexOf(const Ref<T>& item) const { return engine::IndexOf(m_Items, item); }
    auto begin() const { return m_Items.begin(); }
    auto end() const { return m_Items.end(); }

private:
    Ref<engine::Transform> m_ItemsParent;
    std::vector<Ref<T>> m_Items;
};

class GameobjectItemsContainer : public ItemsContainer<engine::SceneObject> {};
