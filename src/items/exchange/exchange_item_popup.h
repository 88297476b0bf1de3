#pragma once

#include "items/exchange/cost_button.h"
#include "items/exchange/exchange_item_data.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class Text;
} // namespace engine

struct StorePurchaseResult;

/// The record of the one-click exchange: how many of the out item the player lacks, and the cost button's way back to
/// its feature.
class ExchangeItemPopUpData : public AnalyticsMenuData {
    QUOR_TYPE(ExchangeItemPopUpData);

public:
    ExchangeItemPopUpData() = default;
    ExchangeItemPopUpData(Ref<ExchangeItemData> exchangeItem, int32_t neededOutQuantity,
                          Ref<CostButton::ExchangeContext> exchangeContext)
        : ExchangeItem(std::move(exchangeItem)),
          NeededOutQuantity(neededOutQuantity),
          ExchangeContext(std::move(exchangeContext)) {}

    Ref<ExchangeItemData> ExchangeItem;
    int32_t NeededOutQuantity = 0;
    Ref<CostButton::ExchangeContext> ExchangeContext;
};

/// Offers the items that a cost button lacks for hard currency, then hands the exchange back to the cost button's
/// feature.
class ExchangeItemPopUp : public PopupMenuT<ExchangeItemPopUpData>, public IAnalyticsGameMenu {
    QUOR_TYPE(ExchangeItemPopUp);

public:
    /// Reports a purchase under its own category and the feature's source otherwise.
    class AnalyticsContext : public IResourceAnalyticsContext {
    public:
        AnalyticsContext(std::string category, Ref<IResourceAnalyticsContext> source)
            : m_Category(std::move(category)), m_Source(std::move(source)) {}

        const std::string& ID() const override { return m_Source->ID(); }
        std::string Context() const override { return m_Source->Context(); }
        std::string Category() const override { return m_Category; }
        std::string DispenserID() const override { return m_Source->DispenserID(); }
        Ref<ItemSourceData> GetData() const override { return m_Source->GetData(); }

    private:
        std::string m_Category;
        Ref<IResourceAnalyticsContext> m_Source;
    };

    bool CloseOnBackgroundClicked() const override { return true; }
    std::string ID() const override { return m_AnalyticsID; }
    std::string UUID() const override { return m_UUID; }
    std::string Language() const override;
    std::string ActionDone() const override { return m_ActionDone; }
    void SetAction(std::string action) { m_ActionDone = std::move(action); }

    bool IsProcessing() const { return m_IsProcessing; }
    int32_t NeededInQuantity() const { return m_NeededInQuantity; }
    /// What the store's one-click purchase of hard currency calls once it has been paid.
    void OnOneClickExchange(const Ref<StorePurchaseResult>& purchase);

private:
    void Awake() override;
    void OnOpen(const Ref<ExchangeItemPopUpData>& data) override;
    void OnAvailableExchangeClicked();
    void OnUnavailableExchangeClicked();
    Routine ExchangeAfterPurchase(std::string overrideTransactionID);
    void Exchange(std::string overrideTransactionID);
    void OnExchanged(const Ref<ItemExchangeResult>& result);

    Ref<CostButton> m_ExchangeButton;
    Ref<engine::Text> m_ItemExchangeTitle;
    Ref<engine::Image> m_ItemOutIcon;
    Ref<engine::Text> m_ItemOutText;
    Ref<engine::Image> m_ItemOutFooterIcon;
    Ref<engine::Text> m_ItemOutQuantityFooterText;
    std::string m_ItemExchangeTitleLoc = "UI_PopUp_ItemExchange_Title";
    std::string m_ItemOutTextLoc = "UI_PopUp_ItemExchange_Description";

    Ref<ExchangeItemData> m_ExchangeItemData;
    CostButton::ExchangeContext::Callback m_OnSuccess;
    int32_t m_NeededInQuantity = 0;
    bool m_IsProcessing = false;
    std::string m_AnalyticsID;
    std::string m_UUID;
    std::string m_ActionDone;
};
