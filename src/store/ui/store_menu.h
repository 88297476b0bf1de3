/*
 * Holds the store menu, the data it opens with and two of the reasons it can give for not opening.
 * CanOpen answers first; the protected hooks then drive building, covering and closing, and the
 * private methods do the work in the order that Build sets. The members fall into scene
 * references, the objects of the present list, and state that outlives a rebuild, such as the last
 * data and the pending purchase.
 */
#pragma once

#include <string>
#include <vector>

#include "store/purchases/store_message.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class RectTransform;
class ScrollView;
} // namespace engine

namespace Core {
class VerticalScroller;
}

// Names suffice here because the members hold these types through Ref; the source file includes
// the full definitions.
class CarouselPresenter;
class IQuorStore;
class StoreCarouselData;
struct NavigationChangeEventArg;
class ScrollTabWidget;
class StoreGroupData;
class StoreItemData;
class StoreMenuHeader;
class StoreMenuHeaderInstance;
class StoreMenuRowLayout;
class StoreMenuStoreItemWidget;
class StoreMenuStoreItemWidgetInstance;
class StoreMenuTab;
class StoreMenuTabInstance;
class PoolInstance;

/// What the store opens at: a group, or the group that lists an item.
class StoreMenuData : public IMenuData {
public:
    StoreMenuData() = default;
    explicit StoreMenuData(Ref<StoreGroupData> tab, std::string itemID = {})
        : Tab(std::move(tab)), m_ItemID(std::move(itemID)) {}

    /// Opens at the top.
    static const Ref<StoreMenuData>& Empty();

    // Null means no particular group. CanOpen refuses a group with nothing to show.
    Ref<StoreGroupData> Tab;
    // When not empty, the group that lists this item takes the place of Tab.
    std::string m_ItemID;
};

class StoreNotAvailable : public MenuOpenFail {
public:
    std::string Reason() const override { return "store is not available"; }
};

/// A group none of whose items the account may see.
class StoreHasNoItem : public MenuOpenFail {
public:
    // Throws on a null group.
    explicit StoreHasNoItem(Ref<StoreGroupData> group);
    std::string Reason() const override;
    const Ref<StoreGroupData>& Group() const { return m_Group; }

private:
    Ref<StoreGroupData> m_Group;
};

/// The whole store. It is built from the tables as the account sees them at each opening and after each refresh: a
/// tab per main group with something to sell, and one list of each group's header and items, in rows.
class StoreMenu : public FullscreenMenuT<StoreMenuData> {
    QUOR_TYPE(StoreMenu);

public:
    bool CloseOnEscapeButton() const override { return false; }
    bool CanOpen(const Ref<StoreMenuData>& data, Ref<MenuOpenFail>& fail) override;
    bool CanOpen(const Ref<StoreMenuData>& data);

    // Does nothing for a group without a header in the present list.
    void ScrollToTab(const Ref<StoreGroupData>& group);
    // Does nothing if the item is null or has no widget in the present list.
    void ScrollToItem(const Ref<StoreItemData>& item);
    void ToggleScrollRect(bool enabled);

    /// The widgets of a group, in the order they were made.
    std::vector<Ref<StoreMenuStoreItemWidget>> GetItemWidgets(const Ref<StoreGroupData>& group) const;
    std::vector<Ref<StoreMenuTab>> GetTabs() const;
    // Null if the group has no rows. The pointer leads into m_Rows, so it must not be kept across
    // a rebuild or a close, which empty that map.
    const std::vector<Ref<StoreMenuRowLayout>>* GetRows(const Ref<StoreGroupData>& group) const;
    // False for a group none of whose items were shown in the last build.
    bool HasHeader(const Ref<StoreGroupData>& group) const { return m_Headers.contains(group); }
    // As of the last scroll or build, not measured afresh.
    bool IsWidgetVisible(const Ref<StoreMenuStoreItemWidget>& widget) const;
    /// The items of a group in the list's order: carousel items first, then by priority, highest first.
    static std::vector<Ref<StoreItemData>> OrderItems(std::vector<Ref<StoreItemData>> items);

protected:
    void OnInitialize() override;
    void OnDestroy() override;
    void OnOpen(const Ref<StoreMenuData>& data) override;
    void OnReopen(const Ref<StoreMenuData>& data) override;
    void OnBackgrounded() override;
    void OnClosed() override;

private:
    void Build(const Ref<StoreMenuData>& data);
    // Not a mere query: it stores the data as the last seen, so a second call with the same data
    // returns null.
    Ref<StoreGroupData> ChooseTarget(const Ref<StoreMenuData>& data);
    void ScrollAfterBuild(const Ref<StoreGroupData>& target);
    // Both routines take their argument by value, since they outlive the call that starts them.
    Routine ScrollToItemAtEndOfFrame(Ref<StoreItemData> item);
    Routine ScrollToTabAtEndOfFrame(Ref<StoreGroupData> group);
    // Returns only what came from pools; CleanUp calls it first and then destroys the rest.
    void ReturnPooled();
    void CleanUp();
    std::vector<Ref<StoreGroupData>> MainGroups() const;
    bool HasShownItem(const StoreGroupData& group) const;
    bool Shows(const Ref<StoreItemData>& item) const;

    void CreateTabs();
    void CreateTab(const Ref<StoreGroupData>& group, const Ref<engine::SceneObject>& prefab);
    void AddDivider();
    void CreateHeadersAndItems();
    Ref<StoreMenuHeader> GetOrCreateHeader(const Ref<StoreGroupData>& group);
    // Throws if a prefab is missing or lacks its component, which ends the build partway.
    void CreateItem(const Ref<StoreItemData>& item, const Ref<StoreMenuHeader>& header);
    Ref<engine::SceneObject> LoadItemPrefab(const std::string& name);
    Ref<StoreMenuRowLayout> GetOrCreateRow(const Ref<StoreItemData>& item, const Ref<StoreMenuHeader>& header);
    Ref<CarouselPresenter> GetOrCreateCarousel(const StoreCarouselData& carousel, const Ref<StoreMenuHeader>& header);
    void OnCarouselPageChanged(const NavigationChangeEventArg& change);
    Ref<StoreMenuStoreItemWidget> SpawnItem(const Ref<StoreItemData>& item, const Ref<engine::RectTransform>& parent);

    void UpdateVisibility();
    void OnScrolled(Vector2);
    void OnTabPressed(const Ref<StoreGroupData>& group);
    void OnPurchasePressed(const Ref<StoreMenuStoreItemWidget>& widget);
    void OnRefreshStart(const StoreMessage::Refresh& refresh);
    void OnRefreshComplete(const StoreMessage::Refresh& refresh);

    Ref<engine::RectTransform> m_TabParent;
    Ref<engine::SceneObject> m_TabLeft;
    Ref<engine::SceneObject> m_TabMiddle;
    Ref<engine::SceneObject> m_TabRight;
    Ref<engine::SceneObject> m_TabSeparator;
    Ref<engine::ScrollView> m_ItemScrollRect;
    Ref<engine::RectTransform> m_VisibleViewport;
    float m_ApproximateScrollDuration = 0.35f;
    float m_MaxDelta = 10;
    Ref<engine::RectTransform> m_ItemParent;
    Ref<engine::SceneObject> m_HeaderTemplate;
    float m_ScrollDistance = 0;

    // The pooled parts of the present list. They are lent, not owned: ReturnPooled stops them and
    // hands them back.
    std::vector<Ref<StoreMenuTabInstance>> m_Tabs;
    std::vector<Ref<PoolInstance>> m_Dividers;
    OrderedMap<Ref<StoreGroupData>, Ref<StoreMenuHeaderInstance>> m_Headers;
    OrderedMap<Ref<StoreGroupData>, std::vector<Ref<StoreMenuStoreItemWidgetInstance>>> m_Items;
    // Instantiated by this menu and destroyed by it in CleanUp, as are the carousels; neither goes
    // to a pool.
    OrderedMap<Ref<StoreGroupData>, std::vector<Ref<StoreMenuRowLayout>>> m_Rows;
    // Prefabs by name, already checked for their component, kept until the next CleanUp.
    OrderedMap<std::string, Ref<engine::SceneObject>> m_ItemPrefabs;
    OrderedMap<std::string, Ref<engine::SceneObject>> m_RowPrefabs;
    /// By store carousel row ID.
    OrderedMap<std::string, Ref<CarouselPresenter>> m_Carousels;
    // What the last UpdateVisibility found in the viewport; the next call compares against it.
    std::vector<Ref<StoreMenuStoreItemWidget>> m_VisibleWidgets;
    // Null, like the tab widget below, when the scene gives no scroll view.
    Ref<Core::VerticalScroller> m_Scroller;
    Ref<ScrollTabWidget> m_ScrollTabWidget;
    // Set by a purchase press and used up by the next ScrollAfterBuild, where it comes before any
    // target group.
    Ref<StoreItemData> m_PendingPurchasedItem;
    // Compared with the data of each opening, so that the same data does not scroll the list
    // twice.
    Ref<StoreMenuData> m_LastMenuData;
    // Decides which items are listed. CanOpen makes it if it is asked before OnInitialize.
    Ref<IQuorStore> m_Store;
};
