#pragma once

#include <string>
#include <vector>

#include "core/pools/pool_director.h"
#include "core/pools/pool_instance.h"
#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine

class StoreGroupData;
class StoreMenuStoreItemWidget;
class StoreRowLayoutData;
class UberButton;

/// One tab of the store: it names a group, and a press reports it.
class StoreMenuTab : public engine::Behaviour {
    QUOR_TYPE(StoreMenuTab);

public:
    using ClickDelegate = Delegate<void(const Ref<StoreGroupData>&)>;

    void Setup(const Ref<StoreGroupData>& group, const ClickDelegate& onClick);
    const Ref<StoreGroupData>& Data() const { return m_Data; }
    const Ref<UberButton>& Button() const { return m_Button; }

private:
    void Awake() override;
    void OnPressed();

    Ref<UberButton> m_Button;
    std::vector<Ref<engine::Text>> m_NameTexts;
    Ref<StoreGroupData> m_Data;
    ClickDelegate m_OnClick;
};

/// The title of a group in the store's list; the group's items, rows and carousels go under its content.
class StoreMenuHeader : public engine::Behaviour {
    QUOR_TYPE(StoreMenuHeader);

public:
    void Setup(const Ref<StoreGroupData>& group);
    const Ref<StoreGroupData>& Data() const { return m_Data; }
    Ref<engine::RectTransform> Content() const;

private:
    std::vector<Ref<engine::Text>> m_NameTexts;
    Ref<engine::RectTransform> m_Content;
    Ref<StoreGroupData> m_Data;
};

/// A row of item widgets of one row layout, up to its maximum.
class StoreMenuRowLayout : public engine::Behaviour {
    QUOR_TYPE(StoreMenuRowLayout);

public:
    void SetData(const Ref<StoreRowLayoutData>& data) { m_Data = data; }
    const Ref<StoreRowLayoutData>& Data() const { return m_Data; }
    int CurrentItemCount() const { return m_CurrentItemCount; }
    /// Whether an item of this layout still fits.
    bool CanAdd(const StoreRowLayoutData& layout) const;
    Ref<engine::RectTransform> Parent() const;
    void Added() { ++m_CurrentItemCount; }

private:
    Ref<engine::RectTransform> m_Parent;
    Ref<StoreRowLayoutData> m_Data;
    int m_CurrentItemCount = 0;
};

/// While it is shown, the cost button around it cannot be pressed.
class StoreCheckmark : public engine::Behaviour {
    QUOR_TYPE(StoreCheckmark);

private:
    void OnEnable() override { SetButtonInput(false); }
    void OnDisable() override { SetButtonInput(true); }
    void SetButtonInput(bool on) const;
};

/// The pool record of a store part, which finds its component on first use.
template <class T>
class StoreMenuWidgetInstance : public PoolInstance {
public:
    const Ref<T>& Widget() {
        if (!m_Widget && IsValid()) m_Widget = m_Transform->GetSceneObject()->template GetComponent<T>();
        return m_Widget;
    }

private:
    bool IsActiveInternal() override { return true; }
    void OnInitialize(const Ref<engine::SceneObject>&) override {}
    void OnStart() override {}
    void OnStop(bool) override {}

    Ref<T> m_Widget;
};

class StoreMenuTabInstance : public StoreMenuWidgetInstance<StoreMenuTab> {};
class StoreMenuHeaderInstance : public StoreMenuWidgetInstance<StoreMenuHeader> {};
class StoreMenuStoreItemWidgetInstance : public StoreMenuWidgetInstance<StoreMenuStoreItemWidget> {};

class StoreMenuTabItemWidgetPool : public PoolDirector<StoreMenuTabInstance, StoreMenuTabItemWidgetPool> {};
class StoreMenuHeaderWidgetPool : public PoolDirector<StoreMenuHeaderInstance, StoreMenuHeaderWidgetPool> {};
class StoreMenuStoreItemWidgetPool
    : public PoolDirector<StoreMenuStoreItemWidgetInstance, StoreMenuStoreItemWidgetPool> {};
