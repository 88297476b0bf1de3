#pragma once

#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"

/// One row of a `FillableList`.
template <class TInfo>
class FillableListItem : public engine::Behaviour {
public:
    const Ref<TInfo>& Info() const { return m_ItemInfo; }
    virtual void SetInfo(const Ref<TInfo>& info) { m_ItemInfo = info; }

private:
    Ref<TInfo> m_ItemInfo;
};

/// A list that makes a row for each info that is added, and destroys it at once when it is removed.
template <class TInfo>
class FillableList : public engine::Behaviour {
public:
    using Row = FillableListItem<TInfo>;

    QUOR_TEMPLATE_TYPE(FillableList) { QUOR_FIELDS(m_Container, m_ItemTemplate); }

    const std::vector<Ref<Row>>& GridItems() const { return m_ItemInstances; }

    /// Never clears the list, whatever the flag says.
    virtual void AddItems(const std::vector<Ref<TInfo>>& infos, bool clearList) {
        for (const Ref<TInfo>& info : infos) AddItem(info, -1);
    }
    /// A negative index means the end.
    virtual void AddItem(const Ref<TInfo>& info, int siblingIndex) {
        if (!info) return;
        const Ref<Row> row = Instantiate(m_ItemTemplate, m_Container)->template GetComponent<Row>();
        row->SetInfo(info);
        const int count = CountOf(m_ItemInstances);
        m_ItemInstances.insert(m_ItemInstances.begin() + (siblingIndex < 0 ? count : std::min(siblingIndex, count)),
                               row);
        if (siblingIndex >= 0) row->GetTransform()->SetSiblingIndex(siblingIndex);
    }
    /// Removes the last row with that info.
    virtual void RemoveItem(const Ref<TInfo>& info) {
        const auto found = std::ranges::find(m_ItemInstances.rbegin(), m_ItemInstances.rend(), info, &Row::Info);
        if (found != m_ItemInstances.rend()) RemoveItem(*found);
    }
    virtual void RemoveItem(int index) {
        if (index >= 0 && index < CountOf(m_ItemInstances)) RemoveItem(m_ItemInstances[index]);
    }
    virtual void RemoveItem(Ref<Row> row) {
        RemoveFirst(m_ItemInstances, row);
        DestroyImmediate(row->GetSceneObject());
    }
    virtual void ClearList() {
        for (const Ref<Row>& row : std::exchange(m_ItemInstances, {})) DestroyImmediate(row->GetSceneObject());
    }

private:
    Ref<engine::RectTransform> m_Container;
    Ref<engine::SceneObject> m_ItemTemplate;
    std::vector<Ref<Row>> m_ItemInstances;
};
