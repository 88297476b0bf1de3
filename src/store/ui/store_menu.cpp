/*
 * Builds the store screen as tabs, headers, rows, carousels and item widgets from the account's
 * store data. Build drives it: it picks a scroll target, clears the old list, makes the tabs and
 * then the items, and leaves the scrolling to a routine at the end of the frame. Tabs and list
 * both come from MainGroups, so they share one order. Tabs, dividers, headers and item widgets are
 * borrowed from pools and go back through ReturnPooled, while rows and carousels are instantiated
 * here and destroyed in CleanUp. A successful refresh runs Build again.
 */
#include "store/ui/store_menu.h"

#include <algorithm>
#include <limits>

#include "content/bundles/content_abm.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/util/scene/rect_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/rect_transform.h"
#include "liveops/features/ui_feature_controller.h"
#include "network/internet_reachability_director.h"
#include "network/network_overlays.h"
#include "network/rpc/service.h"
#include "store/carousel/carousel_presenter.h"
#include "store/offers/quor_account_store.h"
#include "store/purchases/account_store.h"
#include "store/store_menu_utility.h"
#include "store/tables/store_group_data.h"
#include "store/tables/store_item_data.h"
#include "store/tables/store_item_visuals.h"
#include "store/ui/store_item_widget.h"
#include "store/ui/store_menu_parts.h"
#include "store/ui/store_menu_ui_widget.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"
#include "ui/scrolling/scroller.h"
#include "ui/tabs/scroll_tab_widget.h"
#include "ui/tabs/tab_divider_pool.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(StoreMenu) {
    // Scene references and tuning values only; the lists, caches and scrollers are runtime state,
    // made in OnInitialize and Build.
    QUOR_FIELDS(m_TabParent, m_TabLeft, m_TabMiddle, m_TabRight, m_TabSeparator, m_ItemScrollRect, m_VisibleViewport,
                m_ApproximateScrollDuration, m_MaxDelta, m_ItemParent, m_HeaderTemplate, m_ScrollDistance);
}

namespace {

// For code that cannot go on without a store: it throws instead of returning null. CanOpen asks
// the Director itself, because there a missing store is an answer and not an error.
Ref<AccountStore> Store() {
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    if (!store) throw engine::InvalidOperationException("StoreService does not exist!");
    return store;
}

bool IsOnline() {
    const Ref<RPC::Service> service = RPC::Service::Instance();
    // A reachable network is not enough; the RPC session must be active too, since a device can be
    // online before or after its session.
    return Core::InternetReachabilityDirector::IsReachable() && service && service->IsSessionActive();
}

// Null both for an item without extra visuals and for one whose visuals name no carousel, so
// callers need a single test.
Ref<StoreCarouselData> CarouselOf(const StoreItemData& item) {
    const Ref<StoreItemVisData> vis = item.ExtraVis();
    return vis ? vis->Carousel() : nullptr;
}

template <class TInstance>
void Recall(const Ref<TInstance>& instance, const Ref<engine::Transform>& holder) {
    if (!instance || !instance->IsValid()) return;
    // Stopped first, then moved under the pool's own transform, so that the instance no longer
    // hangs below a row or carousel that CleanUp is about to destroy.
    instance->Stop(true);
    instance->GetTransform()->SetParent(holder, false);
}

} // namespace

const Ref<StoreMenuData>& StoreMenuData::Empty() {
    // One shared instance, so that two openings without data compare equal in ChooseTarget.
    static const Ref<StoreMenuData> s_Empty = New<StoreMenuData>();
    return s_Empty;
}

StoreHasNoItem::StoreHasNoItem(Ref<StoreGroupData> group) : m_Group(std::move(group)) {
    // The member is tested because the parameter has already been moved from. Reason can then use
    // m_Group without a check.
    if (!m_Group) throw engine::ArgumentNullException("group");
}

std::string StoreHasNoItem::Reason() const {
    return "store has no item to display for group: " + m_Group->ID();
}

// Opening.

bool StoreMenu::CanOpen(const Ref<StoreMenuData>& data) {
    // For callers that want only the yes or no; the reason is dropped.
    Ref<MenuOpenFail> fail;
    return CanOpen(data, fail);
}

bool StoreMenu::CanOpen(const Ref<StoreMenuData>& data, Ref<MenuOpenFail>& fail) {
    // Cleared first, so a reason left from an earlier call cannot outlive a successful one. The
    // checks then run in order and the first that fails gives the reason: feature lock,
    // connection, store, empty group.
    fail = nullptr;
    if (const auto gate = GetComponent<UIFeatureController>(); gate && gate->IsLocked()) {
        // May still be null after the call; the lock is reported either way.
        Ref<TooltipData> tooltip;
        gate->TryGetLockedTooltipData(tooltip);
        fail = New<FeatureNotUnlocked>(gate->Key(), tooltip);
        return false;
    }
    if (!IsOnline()) {
        fail = New<NoInternet>();
        return false;
    }
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    if (!store || !store->IsAvailable()) {
        fail = New<StoreNotAvailable>();
        return false;
    }
    // Only a group given as Tab is checked for items. Data that carries just an item ID passes
    // here, and its group is looked up later in ChooseTarget.
    if (data && data->Tab) {
        // Shows reads m_Store, and this question can be asked before OnInitialize has made it.
        if (!m_Store) m_Store = New<QuorAccountStore>();
        const auto items = store->GetAllItemsByStoreGroup(*data->Tab);
        if (std::ranges::none_of(items, [&](const Ref<StoreItemData>& item) { return Shows(item); })) {
            fail = New<StoreHasNoItem>(data->Tab);
            return false;
        }
    }
    return true;
}

void StoreMenu::OnInitialize() {
    // Without a scroll view both scroll helpers stay null, which is why the rest of the class
    // tests them before use.
    if (m_ItemScrollRect) {
        m_Scroller = New<Core::VerticalScroller>(m_ItemScrollRect, m_ApproximateScrollDuration, m_MaxDelta);
        m_ScrollTabWidget = New<ScrollTabWidget>(m_Scroller);
        m_ItemScrollRect->Scrolled += Bind(this, &StoreMenu::OnScrolled);
        // A viewport set in the scene wins; the scroll view's own is the fallback for the
        // visibility test.
        if (!m_VisibleViewport) m_VisibleViewport = m_ItemScrollRect->Viewport();
    }
    m_Store = New<QuorAccountStore>();
    m_LastMenuData = StoreMenuData::Empty();
    StoreMessage::RegisterAction(StoreMessage::Type::RefreshStart, Bind(this, &StoreMenu::OnRefreshStart));
    StoreMessage::RegisterAction(StoreMessage::Type::RefreshComplete, Bind(this, &StoreMenu::OnRefreshComplete));
}

void StoreMenu::OnDestroy() {
    // Must mirror the registrations in OnInitialize: a handler added there and not removed here
    // would stay registered after the menu is gone.
    StoreMessage::DeregisterAction(StoreMessage::Type::RefreshStart, Bind(this, &StoreMenu::OnRefreshStart));
    StoreMessage::DeregisterAction(StoreMessage::Type::RefreshComplete, Bind(this, &StoreMenu::OnRefreshComplete));
    if (m_Scroller) m_Scroller->Stop();
    if (m_ScrollTabWidget) m_ScrollTabWidget->Deactivate();
}

void StoreMenu::OnOpen(const Ref<StoreMenuData>& data) {
    Build(data);
}

void StoreMenu::OnReopen(const Ref<StoreMenuData>& data) {
    // Nothing is rebuilt here; a reopening only works out where to scroll.
    ScrollAfterBuild(ChooseTarget(data));
}

void StoreMenu::OnBackgrounded() {
    // Gives the borrowed widgets back while another menu covers this one. Rows, carousels and the
    // prefab caches stay until CleanUp.
    ReturnPooled();
    if (m_ScrollTabWidget) m_ScrollTabWidget->Deactivate();
}

void StoreMenu::OnClosed() {
    CleanUp();
    if (m_ScrollTabWidget) m_ScrollTabWidget->Deactivate();
}

// Building.

void StoreMenu::Build(const Ref<StoreMenuData>& data) {
    Core::DebugUtil::Log(Concat("[", GetType().Name(), "] Refreshing store stocks"));
    // Called for its exception alone: if the store is missing, it throws before anything of the
    // present list is torn down.
    Store();
    const Ref<StoreGroupData> target = ChooseTarget(data);
    // Ends a scroll under way before CleanUp takes away the header or widget it is heading for.
    if (m_Scroller) m_Scroller->Stop();
    CleanUp();
    CreateTabs();
    CreateHeadersAndItems();
    if (m_ScrollTabWidget) {
        std::vector<Ref<UberButton>> buttons;
        // The buttons go over in the order of m_Tabs, which is the order of the groups, and only
        // once all tabs exist.
        for (const auto& tab : GetTabs()) buttons.push_back(tab->Button());
        m_ScrollTabWidget->SetTabs(std::move(buttons));
        m_ScrollTabWidget->Activate();
    }
    ScrollAfterBuild(target);
    // Runs after the layout has been rebuilt in CreateHeadersAndItems, so the widgets already in
    // view are reported without waiting for a first scroll.
    UpdateVisibility();
}

// Returns a group only when the data differs from the last data seen. A refresh passes the same
// data again, gets null and so causes no jump to a tab; null data stands for the shared empty
// data.
Ref<StoreGroupData> StoreMenu::ChooseTarget(const Ref<StoreMenuData>& data) {
    Ref<StoreGroupData> target;
    const Ref<StoreMenuData> given = data ? data : StoreMenuData::Empty();
    if (given != m_LastMenuData) {
        target = given->Tab;
        // Looked up after Tab is taken, so the group that lists the item replaces Tab when both
        // are given.
        if (!given->m_ItemID.empty()) Store()->TryGetGroupForStoreItem(given->m_ItemID, target);
    }
    // Remembered even when no target came out, so each data object steers the scroll at most once
    // in a row.
    m_LastMenuData = given;
    return target;
}

void StoreMenu::ScrollAfterBuild(const Ref<StoreGroupData>& target) {
    // A purchased item wins over the target group. The exchange empties the member as it hands the
    // item on, so the list returns to it once and later rebuilds leave the scroll alone.
    if (m_PendingPurchasedItem) {
        StartRoutine(ScrollToItemAtEndOfFrame(std::exchange(m_PendingPurchasedItem, nullptr)));
    } else if (target) {
        StartRoutine(ScrollToTabAtEndOfFrame(target));
    }
}

// The item is taken by value because the routine goes on after its caller has returned; a
// reference parameter could dangle past the wait.
Routine StoreMenu::ScrollToItemAtEndOfFrame(Ref<StoreItemData> item) {
    co_await EndOfFrame();
    ScrollToItem(item);
}

Routine StoreMenu::ScrollToTabAtEndOfFrame(Ref<StoreGroupData> group) {
    // Lets the frame finish first, so that the scroll measures the header where the new layout has
    // put it. ScrollToTab looks the header up again afterwards and does nothing if it has gone by
    // then.
    co_await EndOfFrame();
    ScrollToTab(group);
}

// Hands every borrowed instance back to its pool and forgets it. A pool that no longer exists is
// skipped, and its instances are merely dropped from the lists.
void StoreMenu::ReturnPooled() {
    if (StoreMenuStoreItemWidgetPool::Exists()) {
        const auto holder = StoreMenuStoreItemWidgetPool::Instance()->GetTransform();
        for (const auto& [group, widgets] : m_Items) {
            for (const auto& widget : widgets) Recall(widget, holder);
        }
    }
    if (StoreMenuTabItemWidgetPool::Exists()) {
        const auto holder = StoreMenuTabItemWidgetPool::Instance()->GetTransform();
        for (const auto& tab : m_Tabs) Recall(tab, holder);
    }
    if (TabDividerWidgetPool::Exists()) {
        const auto holder = TabDividerWidgetPool::Instance()->GetTransform();
        for (const auto& divider : m_Dividers) Recall(divider, holder);
    }
    if (StoreMenuHeaderWidgetPool::Exists()) {
        const auto holder = StoreMenuHeaderWidgetPool::Instance()->GetTransform();
        for (const auto& [group, header] : m_Headers) Recall(header, holder);
    }
    m_Items.clear();
    m_Tabs.clear();
    m_Dividers.clear();
    m_Headers.clear();
    // Emptied without OnBecameInvisible calls, so the next UpdateVisibility reports each widget in
    // view as newly visible.
    m_VisibleWidgets.clear();
}

void StoreMenu::CleanUp() {
    // Must come before the rows and carousels are destroyed: pooled widgets sit inside them and
    // would otherwise be destroyed along with their parents, leaving the pool with dead instances.
    ReturnPooled();
    for (const auto& [group, rows] : m_Rows) {
        for (const auto& row : rows) {
            if (row) engine::Destroy(row->GetSceneObject());
        }
    }
    m_Rows.clear();
    for (const auto& [id, carousel] : m_Carousels) {
        if (carousel) engine::Destroy(carousel->GetSceneObject());
    }
    m_Carousels.clear();
    // Prefabs are cached for one build only; the next build loads them anew.
    m_ItemPrefabs.clear();
    m_RowPrefabs.clear();
}

// The enabled main groups, highest priority first. The sort is stable, so equal priorities keep
// the store's order: A 5, B 10, C 5 becomes B, A, C. CreateTabs and CreateHeadersAndItems both
// depend on this one order.
std::vector<Ref<StoreGroupData>> StoreMenu::MainGroups() const {
    std::vector<Ref<StoreGroupData>> groups;
    Store()->GetGroup(StoreGroupData::MainGroupID, groups);
    std::ranges::stable_sort(groups, [](const Ref<StoreGroupData>& a, const Ref<StoreGroupData>& b) {
        return a->Priority() > b->Priority();
    });
    std::erase_if(groups, [](const Ref<StoreGroupData>& group) { return !group->Enabled(); });
    return groups;
}

// The offer wall item is listed without asking whether it can be bought; all others must be
// purchasable. m_Store must exist before this is called.
bool StoreMenu::Shows(const Ref<StoreItemData>& item) const {
    return item->ID() == StoreMenuUiWidget::OfferWallItemID || m_Store->IsItemPurchasable(item);
}

bool StoreMenu::HasShownItem(const StoreGroupData& group) const {
    const auto items = Store()->GetAllItemsByStoreGroup(group);
    return std::ranges::any_of(items, [&](const Ref<StoreItemData>& item) { return m_Store->IsItemPurchasable(item); });
}

// Tabs.

void StoreMenu::CreateTabs() {
    // The templates are switched on while they are copied and off again below, so that the copies
    // start active and the templates themselves stay hidden.
    const std::vector<Ref<engine::SceneObject>> templates{m_TabLeft, m_TabMiddle, m_TabRight, m_TabSeparator};
    for (const auto& prefab : templates) {
        if (prefab) prefab->SetActive(true);
    }
    const auto groups = MainGroups();
    if (groups.size() == 1) {
        // A lone tab has no neighbours, so it takes the middle shape and no divider.
        CreateTab(groups.front(), m_TabMiddle);
    } else {
        for (size_t i = 0; i < groups.size(); ++i) {
            if (!HasShownItem(*groups[i])) continue;
            const bool last = i + 1 == groups.size();
            // The first group gets the left shape, the last the right and those between the middle
            // one. Groups A, B and C, all with items, give left A, divider, middle B, divider,
            // right C.
            CreateTab(groups[i], i == 0 ? m_TabLeft : last ? m_TabRight : m_TabMiddle);
            if (!last) AddDivider();
        }
    }
    for (const auto& prefab : templates) {
        if (prefab) prefab->SetActive(false);
    }
    if (m_Tabs.empty()) Core::DebugUtil::Warning("No active tabs found!");
}

void StoreMenu::CreateTab(const Ref<StoreGroupData>& group, const Ref<engine::SceneObject>& prefab) {
    if (!group || !prefab) return;
    // A tab goes with its group's header, which stays while it shows anything: a group whose gifts are all claimed
    // for the day still lists them, greyed, and the tabs keep the order of the headers that they scroll to.
    if (!HasShownItem(*group)) return;
    const auto instance = StoreMenuTabItemWidgetPool::Spawn(prefab, m_TabParent, Vector3(), Quaternion(), false);
    if (!instance || !instance->Widget()) return;
    // A reused instance may land anywhere among its siblings; moving it to the end makes the order
    // on screen follow the order of creation.
    instance->GetTransform()->SetAsLastSibling();
    instance->GetTransform()->GetSceneObject()->SetName(group->ID());
    // Reached only by instances that have a widget, so GetTabs returns no null tab and its callers
    // can use Button without a test.
    m_Tabs.push_back(instance);
    instance->Widget()->Setup(group, Bind(this, &StoreMenu::OnTabPressed));
}

void StoreMenu::AddDivider() {
    if (!m_TabSeparator) return;
    const auto divider = TabDividerWidgetPool::Spawn(m_TabSeparator, m_TabParent, Vector3(), Quaternion(), false);
    if (!divider) return;
    divider->GetTransform()->SetAsLastSibling();
    m_Dividers.push_back(divider);
}

// Left to right, as created. The vector is a copy, but the tabs in it go back to the pool at the
// next rebuild.
std::vector<Ref<StoreMenuTab>> StoreMenu::GetTabs() const {
    std::vector<Ref<StoreMenuTab>> tabs;
    for (const auto& instance : m_Tabs) tabs.push_back(instance->Widget());
    return tabs;
}

// Headers and items.

std::vector<Ref<StoreItemData>> StoreMenu::OrderItems(std::vector<Ref<StoreItemData>> items) {
    const auto carouselOrder = [](const Ref<StoreItemData>& item) {
        const Ref<StoreCarouselData> carousel = CarouselOf(*item);
        // Items outside a carousel get the largest int and so sort behind the carousel items.
        return carousel ? StoreCarouselDB::IndexOf(carousel) : std::numeric_limits<int>::max();
    };
    // Carousel position decides first, then falling priority, then the order given. With a
    // (priority 9), b (carousel 1), c (carousel 0) and d (priority 20) the result is c, b, d, a.
    std::ranges::stable_sort(items, [&](const Ref<StoreItemData>& a, const Ref<StoreItemData>& b) {
        const int left = carouselOrder(a);
        const int right = carouselOrder(b);
        if (left != right) return left < right;
        return a->ItemGroupPriority() > b->ItemGroupPriority();
    });
    return items;
}

void StoreMenu::CreateHeadersAndItems() {
    if (m_HeaderTemplate) m_HeaderTemplate->SetActive(true);
    for (const Ref<StoreGroupData>& group : MainGroups()) {
        for (const Ref<StoreItemData>& item : OrderItems(Store()->GetAllItemsByStoreGroup(*group))) {
            if (Shows(item)) {
                Core::DebugUtil::Log(Concat("Creating item: ", item->ID()));
                // The header is asked for only once an item is shown, so a group with nothing to
                // show gets none.
                CreateItem(item, GetOrCreateHeader(group));
            } else {
                Core::DebugUtil::Log(Concat("Can not create item: ", item->ID()));
            }
        }
    }
    if (m_HeaderTemplate) m_HeaderTemplate->SetActive(false);
    // Positions are settled now and not at the next layout pass, because Build tests visibility
    // right after this.
    if (m_ItemParent) engine::Layout::RebuildNow(*m_ItemParent);
}

Ref<StoreMenuHeader> StoreMenu::GetOrCreateHeader(const Ref<StoreGroupData>& group) {
    // One header per group: the first shown item makes it and the later ones find it here.
    if (const auto found = m_Headers.find(group); found != m_Headers.end()) return found->second->Widget();
    const auto instance =
        StoreMenuHeaderWidgetPool::Spawn(m_HeaderTemplate, m_ItemParent, Vector3(), Quaternion(), false);
    instance->GetTransform()->SetAsLastSibling();
    m_Headers[group] = instance;
    instance->Widget()->Setup(group);
    return instance->Widget();
}

// An entry reaches the cache only after both checks, so a cached prefab is known to exist and to
// carry the item widget. A failed check throws and ends the whole build.
Ref<engine::SceneObject> StoreMenu::LoadItemPrefab(const std::string& name) {
    if (const auto found = m_ItemPrefabs.find(name); found != m_ItemPrefabs.end()) return found->second;
    const auto prefab = ContentABM::Instance()->LoadAsset<engine::SceneObject>(name);
    if (!prefab) throw engine::InvalidOperationException("Couldn't find Prefab named " + name + ".");
    if (!prefab->GetComponent<StoreMenuStoreItemWidget>())
        throw engine::InvalidOperationException("Prefab named " + name +
                                                " does not have a StoreMenuItemWidget attached.");
    m_ItemPrefabs[name] = prefab;
    return prefab;
}

Ref<StoreMenuStoreItemWidget> StoreMenu::SpawnItem(const Ref<StoreItemData>& item,
                                                   const Ref<engine::RectTransform>& parent) {
    const auto instance =
        StoreMenuStoreItemWidgetPool::Spawn(LoadItemPrefab(item->ItemLayout()), parent, Vector3(), Quaternion(), false);
    instance->GetTransform()->SetAsLastSibling();
    const Ref<StoreMenuStoreItemWidget> widget = instance->Widget();
    // Named for its item, so that a list can be read and driven by name.
    widget->GetSceneObject()->SetName(item->ID());
    widget->Setup(item, nullptr, Bind(this, &StoreMenu::OnPurchasePressed), nullptr);
    // Keyed by the item's own group, the key that ScrollToItem searches by. The pool instance is
    // kept, not the widget, because ReturnPooled has to stop it.
    m_Items[item->StoreGroup()].push_back(instance);
    return widget;
}

// Places an item in one of three ways: in its carousel, straight under the header, or in a row. A
// carousel comes first, so the row layout of a carousel item is ignored.
void StoreMenu::CreateItem(const Ref<StoreItemData>& item, const Ref<StoreMenuHeader>& header) {
    const Ref<StoreRowLayoutData> layout = item->RowLayout();
    if (const Ref<StoreCarouselData> carousel = CarouselOf(*item)) {
        const Ref<StoreMenuStoreItemWidget> widget = SpawnItem(item, header->Content());
        const Ref<CarouselPresenter> presenter = GetOrCreateCarousel(*carousel, header);
        presenter->AddItem(widget->GetSceneObject());
        // Repeated after each added page, so that the carousel rests on its first item however
        // many follow.
        presenter->NavigateTo(0);
        return;
    }
    if (!layout) {
        SpawnItem(item, header->Content());
        return;
    }
    const Ref<StoreMenuRowLayout> row = GetOrCreateRow(item, header);
    // A fresh row is empty and has this very layout, so this can fail only if the layout's maximum
    // is zero or less.
    if (!row->CanAdd(*layout))
        throw engine::InvalidOperationException("Couldn't add StoreItem " + item->ID() + " to Layout: " + row->Name());
    SpawnItem(item, row->Parent());
    // Must follow each item put into the row: this count is what closes the row when it is full.
    row->Added();
}

Ref<CarouselPresenter> StoreMenu::GetOrCreateCarousel(const StoreCarouselData& carousel,
                                                      const Ref<StoreMenuHeader>& header) {
    // Keyed by carousel ID, not by group. If two groups list items of one carousel, all of them
    // land in the one made first, under that group's header.
    if (const auto found = m_Carousels.find(carousel.ID()); found != m_Carousels.end()) return found->second;
    const auto prefab = ContentABM::Instance()->LoadAsset<engine::SceneObject>(carousel.PrefabName());
    if (!prefab) throw engine::InvalidOperationException("could not find carousel prefab!");
    const Ref<engine::SceneObject> instance = engine::Instantiate(prefab, header->Content());
    const auto presenter = instance->GetComponent<CarouselPresenter>();
    if (!presenter) throw engine::KeyNotFoundException("CarouselPresenter was not found on " + carousel.PrefabName());
    instance->GetTransform()->SetAsLastSibling();
    presenter->CurrentItemChanged += Bind(this, &StoreMenu::OnCarouselPageChanged);
    m_Carousels[carousel.ID()] = presenter;
    return presenter;
}

// The item in the page that comes to the middle counts as seen; the one that leaves it does no more.
void StoreMenu::OnCarouselPageChanged(const NavigationChangeEventArg& change) {
    // Either side of a page change may be empty, or an object without an item widget. These calls
    // leave m_VisibleWidgets alone; that list follows the viewport only.
    if (change.Current) {
        if (const auto widget = change.Current->GetComponent<StoreMenuStoreItemWidget>()) widget->OnBecameVisible();
    }
    if (change.Previous) {
        if (const auto widget = change.Previous->GetComponent<StoreMenuStoreItemWidget>()) widget->OnBecameInvisible();
    }
}

Ref<StoreMenuRowLayout> StoreMenu::GetOrCreateRow(const Ref<StoreItemData>& item, const Ref<StoreMenuHeader>& header) {
    const Ref<StoreRowLayoutData> layout = item->RowLayout();
    auto& rows = m_Rows[item->StoreGroup()];
    // The oldest row with room is used, even if other rows came after it. With a maximum of 2,
    // items A1, B1, A2 of layouts A and B put A2 beside A1, above B1; five items of one layout
    // make rows of 2, 2 and 1.
    for (const auto& row : rows) {
        if (row->CanAdd(*layout)) return row;
    }
    const std::string& name = layout->Prefab();
    Ref<engine::SceneObject> prefab;
    if (const auto found = m_RowPrefabs.find(name); found != m_RowPrefabs.end()) {
        prefab = found->second;
    } else {
        prefab = ContentABM::Instance()->LoadAsset<engine::SceneObject>(name);
        if (!prefab) throw engine::InvalidOperationException("Couldn't find Prefab named " + name + ".");
        if (!prefab->GetComponent<StoreMenuRowLayout>())
            throw engine::InvalidOperationException("Prefab named " + name +
                                                    " does not have a StoreMenuRowLayout attached.");
        m_RowPrefabs[name] = prefab;
    }
    const auto row = engine::Instantiate(prefab, header->Content())->GetComponent<StoreMenuRowLayout>();
    if (!row)
        throw engine::InvalidOperationException("Couldn't find a StoreMenuRowLayout prefab for StoreItem: " +
                                                item->ID());
    // Without its layout a row refuses every item, so this must precede the CanAdd test in
    // CreateItem.
    row->SetData(layout);
    rows.push_back(row);
    return row;
}

std::vector<Ref<StoreMenuStoreItemWidget>> StoreMenu::GetItemWidgets(const Ref<StoreGroupData>& group) const {
    std::vector<Ref<StoreMenuStoreItemWidget>> widgets;
    if (const auto found = m_Items.find(group); found != m_Items.end()) {
        for (const auto& instance : found->second) widgets.push_back(instance->Widget());
    }
    return widgets;
}

const std::vector<Ref<StoreMenuRowLayout>>* StoreMenu::GetRows(const Ref<StoreGroupData>& group) const {
    const auto found = m_Rows.find(group);
    return found == m_Rows.end() ? nullptr : &found->second;
}

// Visibility and scrolling.

bool StoreMenu::IsWidgetVisible(const Ref<StoreMenuStoreItemWidget>& widget) const {
    return std::ranges::find(m_VisibleWidgets, widget) != m_VisibleWidgets.end();
}

void StoreMenu::OnScrolled(Vector2) {
    UpdateVisibility();
}

// Compares the widgets now in the viewport with those of the last call and reports only the
// changes. From A, B to B, C, A is told it became invisible, C that it became visible, and B hears
// nothing.
void StoreMenu::UpdateVisibility() {
    if (!m_VisibleViewport) return;
    const RectUtil::UtilRect viewport = RectUtil::GetWorldRect(m_VisibleViewport);
    std::vector<Ref<StoreMenuStoreItemWidget>> visible;
    for (const auto& [group, widgets] : m_Items) {
        for (const auto& instance : widgets) {
            const Ref<StoreMenuStoreItemWidget> widget = instance->Widget();
            if (widget && RectUtil::RectContains(viewport, widget->GetComponent<engine::RectTransform>()))
                visible.push_back(widget);
        }
    }
    for (const auto& widget : m_VisibleWidgets) {
        if (widget && std::ranges::find(visible, widget) == visible.end()) widget->OnBecameInvisible();
    }
    for (const auto& widget : visible) {
        if (!IsWidgetVisible(widget)) widget->OnBecameVisible();
    }
    // Replaced last, since both loops above still need the old list, the second through
    // IsWidgetVisible.
    m_VisibleWidgets = std::move(visible);
}

void StoreMenu::ScrollToTab(const Ref<StoreGroupData>& group) {
    const auto header = m_Headers.find(group);
    if (!m_Scroller || header == m_Headers.end()) return;
    // Marks the group's tab as active and all others as inactive. A group without a header has
    // returned above, so the old marking stays.
    for (const auto& tab : GetTabs()) tab->Button()->SetActive(tab->Data() == group);
    m_Scroller->ScrollTo(header->second->Widget()->GetComponent<engine::RectTransform>(),
                         Core::Scroller::Alignment::Top, m_ScrollDistance);
}

void StoreMenu::ScrollToItem(const Ref<StoreItemData>& item) {
    if (!item || !m_Scroller) return;
    for (const auto& widget : GetItemWidgets(item->StoreGroup())) {
        if (widget->Data() != item) continue;
        // A carousel item is brought up by turning its carousel to it; the list itself does not
        // move.
        if (const Ref<StoreCarouselData> carousel = CarouselOf(*item)) {
            if (const auto found = m_Carousels.find(carousel->ID()); found != m_Carousels.end())
                found->second->NavigateTo(widget->GetSceneObject());
            return;
        }
        m_Scroller->ScrollTo(widget->GetComponent<engine::RectTransform>(), Core::Scroller::Alignment::Middle);
        return;
    }
}

void StoreMenu::ToggleScrollRect(bool enabled) {
    if (!m_ItemScrollRect) return;
    m_ItemScrollRect->SetEnabled(enabled);
    // Ends movement still under way, so that the list does not drift on while input is off.
    if (!enabled) m_ItemScrollRect->StopMovement();
}

// Presses and refreshes.

void StoreMenu::OnTabPressed(const Ref<StoreGroupData>& group) {
    ScrollToTab(group);
}

void StoreMenu::OnPurchasePressed(const Ref<StoreMenuStoreItemWidget>& widget) {
    if (!IsOnline()) {
        TooltipData::TryOpenMenu(TooltipData::Offline(), GetTransform(), false);
        return;
    }
    const Ref<StoreItemData> item = widget->Data();
    const Ref<AccountStore> store = Store();
    if (store->IsItemPurchasable(*item)) {
        // Set before the purchase starts, so a refresh that follows it already finds the item and
        // scrolls back to it. Only ScrollAfterBuild clears it.
        m_PendingPurchasedItem = item;
        StoreMenuUtility::HandleShopPurchaseButtonClick(item);
        return;
    }
    const auto data = New<ErrorConfirmationData>();
    data->LocalizedTitle = LocUtil::Localize("Menu_Shop_IAP_Error_Title");
    data->LocalizedMessage = LocUtil::Localize("Menu_Shop_IAP_Error_Message");
    data->LocalizedAcceptText = LocUtil::Localize("Menu_Okay");
    data->ShowAcceptButton = true;
    data->OnAcceptClicked = Bind(this, [] {
        // The store is fetched again because the button is pressed later, when the one used above
        // may no longer be registered.
        if (const auto current = Director::Get<AccountStore>()) current->TryRefresh(nullptr);
    });
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(data);
}

void StoreMenu::OnRefreshStart(const StoreMessage::Refresh&) {
    const auto menus = MenuManager::Instance();
    // Opened only over an open store, and not a second time if the overlay is already up.
    if (IsOpen() && !menus->IsMenuOpen<NetworkOverlayMenu>()) menus->OpenMenu<NetworkOverlayMenu>();
}

void StoreMenu::OnRefreshComplete(const StoreMessage::Refresh& refresh) {
    if (!IsOpen()) return;
    const auto menus = MenuManager::Instance();
    if (menus->IsMenuOpen<NetworkOverlayMenu>()) menus->CloseMenu<NetworkOverlayMenu>();
    // A failed refresh leaves the present list as it is. The menu's own data is passed again, so
    // ChooseTarget names no new target.
    if (refresh.Success) Build(MenuData());
}
