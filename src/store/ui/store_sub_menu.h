#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/localization/loc_util.h"
#include "store/store_menu_utility.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class LayoutGroup;
class RectTransform;
class Text;
} // namespace engine

class CurrencyData;
class IQuorStore;
class IResourceAnalyticsContext;
class StoreGroupData;
class StoreItemData;
class StoreMenuStoreItemWidget;

/// What the sub-store sells, and whether it does so for a purchase that ran short.
class StoreSubMenuData : public IMenuData {
public:
    static Ref<StoreSubMenuData> CreateSubStore(Ref<CurrencyData> currency, int32_t amountNeeded,
                                                bool closeOnPurchaseSuccess,
                                                Ref<IResourceAnalyticsContext> analyticsOverride = nullptr);
    /// A missing callback is a developer error; the record is made all the same.
    static Ref<StoreSubMenuData> CreateOneClickExchange(StoreMenuUtility::PurchaseCompleteDelegate onPurchase,
                                                        Ref<CurrencyData> currency, int32_t amountNeeded,
                                                        bool closeOnPurchaseSuccess,
                                                        Ref<IResourceAnalyticsContext> analyticsOverride = nullptr);

    Ref<CurrencyData> CurrencyType;
    StoreMenuUtility::PurchaseCompleteDelegate OneClickExchangeDelegate;
    int32_t AmountNeeded = 0;
    bool CloseOnPurchaseSuccess = false;
    Ref<IResourceAnalyticsContext> OverrideTransactionAnalyticsContext;
};

/// The sub-store had nothing to offer for the currency.
class SubStoreHasNoItem : public MenuOpenFail {
public:
    explicit SubStoreHasNoItem(Ref<CurrencyData> currency);
    std::string Reason() const override;

private:
    Ref<CurrencyData> m_Currency;
};

/// Sells one currency: the packs of its store group, or, when an amount is missing, the one pack that best covers it.
/// Opened for a purchase that ran short, it calls that purchase back once it has sold.
class StoreSubMenu : public PopupMenuT<StoreSubMenuData> {
    QUOR_TYPE(StoreSubMenu);

public:
    using ContextProvider = Delegate<Ref<StorePurchaseContext>(const Ref<StoreItemData>&)>;

    bool CloseOnBackgroundClicked() const override { return true; }
    bool CanOpen(const Ref<StoreSubMenuData>& data, Ref<MenuOpenFail>& fail) override;
    /// Shows new content for new data while open or closing; the data that the menu holds stays.
    void ReopenMenu(const Ref<StoreSubMenuData>& data);
    void CloseClicked() override;

    /// Gives the context of a purchase; the last one added answers.
    void AddPurchaseButtonClicked(const ContextProvider& provider) { m_PurchaseButtonClicked.push_back(provider); }
    void RemovePurchaseButtonClicked(const ContextProvider& provider) { std::erase(m_PurchaseButtonClicked, provider); }
    const std::string& ActionDone() const { return m_ActionDone; }
    /// The context of a purchase started here, with this context UUID (none when empty).
    Ref<StorePurchaseContext> PurchaseContextFor(const Ref<StoreItemData>& item, const std::string& contextUUID) const;
    std::vector<Ref<StoreMenuStoreItemWidget>> GetItemWidgets() const;

protected:
    void OnInitialize() override;
    void OnOpen(const Ref<StoreSubMenuData>& data) override;
    void OnClosed() override;

private:
    void BuildList(const StoreSubMenuData& data);
    void CleanUp();
    void CreateQueuedItems();
    void SetTexts(const StoreSubMenuData& data);
    Ref<engine::SceneObject> GetItemPrefab(const StoreItemData& item);
    void OnPurchaseClicked(const Ref<StoreMenuStoreItemWidget>& widget);
    void OnPurchaseSuccess(const Ref<StorePurchaseResult>& result);

    Ref<engine::RectTransform> m_ItemParent;
    Ref<engine::LayoutGroup> m_ItemLayoutGroup;
    int32_t m_PaddingWithDescription = 200;
    int32_t m_PaddingWithoutDescription = 110;
    Ref<engine::Text> m_TitleText;
    LocString m_TitleOORLoc = "TXT_SubStore_OORTitle";
    LocString m_TitleLoc = "TXT_SubStore_Title";
    Ref<engine::SceneObject> m_Description;
    Ref<engine::Text> m_DescriptionText;
    LocString m_DescriptionLocDefault = "TXT_SubStore_OORDescription";
    LocString m_DescriptionLocNoneFound = "TXT_SubStore_OORDescriptionNoneFound";
    Ref<engine::SceneObject> m_EventTicketsWarning;

    LocString m_DescriptionLoc;
    OrderedMap<Ref<StoreGroupData>, std::vector<Ref<StoreMenuStoreItemWidget>>> m_ItemInstances;
    OrderedMap<std::string, Ref<engine::SceneObject>> m_ItemPrefabs;
    std::string m_StoreGroupID;
    Ref<IQuorStore> m_Store;
    std::deque<std::pair<Ref<engine::SceneObject>, Ref<StoreItemData>>> m_ItemCreationQueue;
    std::vector<ContextProvider> m_PurchaseButtonClicked;
    std::string m_ActionDone;
};
